#pragma once
// What the windows share: where the files are and the services they ask the user through.

#include "core/app/DataHomeFiles.h"
#include "platform/LocalPath.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"

#include <QString>

namespace kartotex {

struct AppContext {
    Prompt& prompt;
    SettingsStore& settings;
    QString dataHome;       // AppPath: always ends with "/"
    QString executableName; // the application name of the tip window's setting
    int splashMilliseconds = 2000;

    DataHomeFiles Files() const { return DataHomeFilesIn(LocalPath(dataHome)); }
};

} // namespace kartotex
