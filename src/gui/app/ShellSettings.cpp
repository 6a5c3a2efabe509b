#include "gui/app/ShellSettings.h"

#include "core/base/TextRules.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kartotex {
namespace {

const QString kGlobal = QStringLiteral("Global");
const QString kPreference = QStringLiteral("Preference");

// The largest stored window size taken as it is (about 8 m); a larger number, 1e30 say, stands
// for this. It keeps the conversion to pixels within int at any screen resolution.
constexpr std::int64_t kLargestWindowTwips = 500000;

QString Read(const SettingsStore& settings, const QString& section, const char* key) {
    return settings.Read(kSettingsApplication, section, QString::fromLatin1(key), QString());
}

void Write(SettingsStore& settings, const QString& section, const char* key, const QString& value) {
    settings.Write(kSettingsApplication, section, QString::fromLatin1(key), value);
}

// The store has a value for the key, empty or not: a missing key reads as either default.
bool IsStored(const SettingsStore& settings, const QString& section, const char* key) {
    const QString name = QString::fromLatin1(key);
    return settings.Read(kSettingsApplication, section, name, QStringLiteral("0")) !=
               QStringLiteral("0") ||
           settings.Read(kSettingsApplication, section, name, QStringLiteral("1")) !=
               QStringLiteral("1");
}

// A whole number and nothing else, blanks around it allowed.
std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A whole number within first..last, else the default.
int NumberWithin(const QString& text, int first, int last, int fallback) {
    const std::optional<int> value = WholeNumber(text);
    return value && *value >= first && *value <= last ? *value : fallback;
}

// "True", "False" or a number (any but 0 true), else the default.
bool Truth(const QString& text, bool fallback) {
    const QString word = text.trimmed();
    if (word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (word.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    const std::optional<int> value = WholeNumber(word);
    return value ? *value != 0 : fallback;
}

QString Word(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Digit(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A stored size, read as the number its text begins with: text or a negative number gives 0.
int Twips(const QString& text) {
    return static_cast<int>(
        std::min(ClampedWholeNumber(LeadingNumber(text.toStdString())), kLargestWindowTwips));
}

} // namespace

GlobalSettings ReadGlobalSettings(const SettingsStore& settings) {
    GlobalSettings global;
    global.saveSetting = NumberWithin(Read(settings, kGlobal, "SaveSetting"), 0, 1, 1) == 1;
    global.tempDir = Read(settings, kGlobal, "TempDir");
    return global;
}

void WriteGlobalSettings(SettingsStore& settings, const GlobalSettings& global) {
    Write(settings, kGlobal, "SaveSetting", Digit(global.saveSetting));
    Write(settings, kGlobal, "TempDir", global.tempDir);
}

WindowSettings ReadWindowSettings(const SettingsStore& settings) {
    WindowSettings window;
    window.tool1 = Truth(Read(settings, kPreference, "Tool1"), window.tool1);
    window.tool2 = Truth(Read(settings, kPreference, "Tool2"), window.tool2);
    window.tool3 = Truth(Read(settings, kPreference, "Tool3"), window.tool3);
    window.quickInfo = Truth(Read(settings, kPreference, "QuickInfo"), window.quickInfo);
    window.layout = static_cast<ViewMode>(
        NumberWithin(Read(settings, kPreference, "Layout"), static_cast<int>(ViewMode::None),
                     static_cast<int>(ViewMode::Details), static_cast<int>(window.layout)));
    window.state = static_cast<WindowState>(
        NumberWithin(Read(settings, kPreference, "WState"), static_cast<int>(WindowState::Normal),
                     static_cast<int>(WindowState::Maximised), static_cast<int>(window.state)));
    window.widthTwips = Twips(Read(settings, kPreference, "Form1Width"));
    window.heightTwips = Twips(Read(settings, kPreference, "Form1Height"));
    window.sizeStored = IsStored(settings, kPreference, "Form1Width") ||
                        IsStored(settings, kPreference, "Form1Height");
    return window;
}

void WriteWindowSettings(SettingsStore& settings, const WindowSettings& window) {
    Write(settings, kPreference, "Tool1", Word(window.tool1));
    Write(settings, kPreference, "Tool2", Word(window.tool2));
    Write(settings, kPreference, "Tool3", Word(window.tool3));
    Write(settings, kPreference, "QuickInfo", Digit(window.quickInfo));
    Write(settings, kPreference, "Layout", QString::number(static_cast<int>(window.layout)));
    if (window.state == WindowState::Normal) {
        Write(settings, kPreference, "Form1Width", QString::number(window.widthTwips));
        Write(settings, kPreference, "Form1Height", QString::number(window.heightTwips));
    }
    Write(settings, kPreference, "WState", QString::number(static_cast<int>(window.state)));
}

} // namespace kartotex
