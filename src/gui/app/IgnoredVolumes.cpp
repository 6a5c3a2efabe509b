#include "gui/app/IgnoredVolumes.h"

#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QStringList>

namespace kartotex {
namespace {

const QString kSection = QStringLiteral("Volumes");
const QString kKey = QStringLiteral("Ignored");

} // namespace

// A label may hold any byte, a blank or a line break too: each key is kept percent-encoded, the
// keys separated by blanks.
std::vector<std::string> ReadIgnoredVolumes(const SettingsStore& settings) {
    const QString stored = settings.Read(kSettingsApplication, kSection, kKey, QString());
    std::vector<std::string> keys;
    for (const QString& encoded : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        keys.push_back(QByteArray::fromPercentEncoding(encoded.toLatin1()).toStdString());
    }
    return keys;
}

void WriteIgnoredVolumes(SettingsStore& settings, const std::vector<std::string>& keys) {
    QStringList encoded;
    for (const std::string& key : keys) {
        encoded.append(QString::fromLatin1(QByteArray::fromStdString(key).toPercentEncoding()));
    }
    settings.Write(kSettingsApplication, kSection, kKey, encoded.join(QLatin1Char(' ')));
}

} // namespace kartotex
