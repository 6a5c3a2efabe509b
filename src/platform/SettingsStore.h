#pragma once
// The per-user settings store: application name, section and key to a text value.

#include <QString>

#include <filesystem>

namespace kartotex {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QString Read(const QString& application, const QString& section, const QString& key,
                         const QString& defaultValue) const = 0;
    virtual void Write(const QString& application, const QString& section, const QString& key,
                       const QString& value) = 0;
};

// The application name of every setting but one (the tip window's, kept under the
// executable's name).
inline const QString kSettingsApplication = QStringLiteral("Kartotex");

// "Show Tips at Startup" of the tip window, under the executable's name: missing means show.
bool ShowTipsAtStartup(const SettingsStore& settings, const QString& executableName);
void SetShowTipsAtStartup(SettingsStore& settings, const QString& executableName, bool show);

// The folder of the settings files, which an export never writes into.
std::filesystem::path SettingsFolder();

// INI files in the user's config folder, one per application name.
class IniSettingsStore final : public SettingsStore {
  public:
    QString Read(const QString& application, const QString& section, const QString& key,
                 const QString& defaultValue) const override;
    void Write(const QString& application, const QString& section, const QString& key,
               const QString& value) override;
};

} // namespace kartotex
