#pragma once
// What the windows share: where the files are and the services they ask the user through.

#include "core/app/DataHomeFiles.h"
#include "core/medium/MediumReader.h"
#include "gui/shared/Prompt.h"
#include "platform/LocalPath.h"
#include "platform/SettingsStore.h"
#include "platform/VolumeWatch.h"
#include "platform/Volumes.h"

#include <QString>

#include <functional>
#include <vector>

namespace kartotex {

struct AppContext {
    Prompt& prompt;
    SettingsStore& settings;
    QString dataHome;       // AppPath: always ends with "/"
    QString executableName; // the application name of the tip window's setting
    int splashMilliseconds = 2000;
    // The volumes a drive scan can choose from, as they are mounted at the moment of asking.
    std::function<std::vector<Volume>()> mountedVolumes = MountedVolumes;
    // Tells the window of volumes mounted while it is open; none tells nothing.
    VolumeWatch* volumeWatch = nullptr;
    // What the volume mounted at a mount point is.
    std::function<MediumIdentity(const QString&)> volumeIdentity = VolumeIdentity;
    // Where the volume holding a place is read from, to tell whether it is a record's medium.
    MediumSources mediumSources = {};
    // Whether the window brings the search index up to date on a worker after each change; the
    // tests of other windows leave it off, so no write of theirs comes from that worker.
    bool keepSearchIndex = true;

    DataHomeFiles Files() const { return DataHomeFilesIn(LocalPath(dataHome)); }
};

} // namespace kartotex
