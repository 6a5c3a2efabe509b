#pragma once
// A settings store in memory, so window tests never touch the user's settings.

#include "platform/SettingsStore.h"

#include <QMap>

namespace kartotex {

class MemorySettings final : public SettingsStore {
  public:
    QMap<QString, QString> values; // "application/section/key" → value

    QString Read(const QString& application, const QString& section, const QString& key,
                 const QString& defaultValue) const override {
        return values.value(Path(application, section, key), defaultValue);
    }
    void Write(const QString& application, const QString& section, const QString& key,
               const QString& value) override {
        values.insert(Path(application, section, key), value);
    }
    static QString Path(const QString& application, const QString& section, const QString& key) {
        return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
    }
};

} // namespace kartotex
