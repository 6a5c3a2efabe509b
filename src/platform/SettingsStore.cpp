/*
 * Every Read and Write opens a fresh QSettings in INI format and user scope, with
 * kSettingsApplication as organization and the given name as application, so each application name
 * has its own file. A key is stored as "section/key", which INI format writes as a [section]
 * group. The tip setting is the one that lives under the executable's name.
 */
#include "platform/SettingsStore.h"

#include "platform/LocalPath.h"

#include <QFileInfo>
#include <QSettings>

namespace kartotex {
namespace {

QString Path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

const QString kTipSection = QStringLiteral("Options");
const QString kShowTipsKey = QStringLiteral("Show Tips at Startup");

} // namespace

bool ShowTipsAtStartup(const SettingsStore& settings, const QString& executableName) {
    // Anything but exactly "0", including a missing or garbled value, means show.
    return settings.Read(executableName, kTipSection, kShowTipsKey, QStringLiteral("1")) !=
           QStringLiteral("0");
}

void SetShowTipsAtStartup(SettingsStore& settings, const QString& executableName, bool show) {
    settings.Write(executableName, kTipSection, kShowTipsKey,
                   show ? QStringLiteral("1") : QStringLiteral("0"));
}

std::filesystem::path SettingsFolder() {
    // Only the path Qt would use for the Kartotex file is needed; its folder is returned.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, kSettingsApplication,
                             kSettingsApplication);
    return LocalPath(QFileInfo(settings.fileName()).absolutePath());
}

QString IniSettingsStore::Read(const QString& application, const QString& section,
                               const QString& key, const QString& defaultValue) const {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, kSettingsApplication,
                             application);
    return settings.value(Path(section, key), defaultValue).toString();
}

void IniSettingsStore::Write(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, kSettingsApplication,
                       application);
    // QSettings writes the value out when it is destroyed at the end of this call.
    settings.setValue(Path(section, key), value);
}

} // namespace kartotex
