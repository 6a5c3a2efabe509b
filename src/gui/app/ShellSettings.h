#pragma once
// The settings of the program's shell in the per-user store: the two global settings that the
// options dialog edits ("Global") and the main window's own ("Preference"). Every key of these
// sections is read and written here only; a missing value or one that cannot be used reads as
// its default.

#include "gui/shared/ViewMode.h"

#include <QString>

namespace kartotex {

class SettingsStore;

struct GlobalSettings {
    // Restore the window settings at start-up and store them at shutdown.
    bool saveSetting = true;
    // The send-to folder; empty when not set.
    QString tempDir;
};

GlobalSettings ReadGlobalSettings(const SettingsStore& settings);
void WriteGlobalSettings(SettingsStore& settings, const GlobalSettings& global);

// The numbers are those "WState" stores.
enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

struct WindowSettings {
    bool tool1 = true; // the toolbars shown
    bool tool2 = true;
    bool tool3 = true;
    bool quickInfo = true; // the information panel shown
    ViewMode layout = ViewMode::Tree;
    WindowState state = WindowState::Normal;
    // The outer size of the normal window in 1/1440 inch; 0 when not stored, which the window
    // raises to its minimum.
    int widthTwips = 0;
    int heightTwips = 0;
    // Either size was stored at all (whatever its text): false only before the first exit.
    bool sizeStored = false;
};

WindowSettings ReadWindowSettings(const SettingsStore& settings);
// The size is stored only for a normal window: a minimised or maximised one leaves the stored
// size as it was.
void WriteWindowSettings(SettingsStore& settings, const WindowSettings& window);

} // namespace kartotex
