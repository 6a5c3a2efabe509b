#include "core/medium/MediumReader.h"

#include "core/base/Files.h"
#include "core/medium/DiskLinks.h"
#include "core/medium/MountTable.h"
#include "core/medium/VolumeProbe.h"

#include <sys/statvfs.h>

#include <optional>
#include <system_error>

namespace kartotex {
namespace {

void ReadSpace(const std::filesystem::path& place, MediumIdentity& identity) {
    struct statvfs space {};
    if (::statvfs(place.c_str(), &space) != 0) {
        return;
    }
    identity.totalBytes = std::uint64_t{space.f_blocks} * space.f_frsize;
    // What a user may still write, as df's "Avail" shows it.
    identity.freeBytes = std::uint64_t{space.f_bavail} * space.f_frsize;
}

void ReadNames(const MediumSources& sources, MediumIdentity& identity) {
    if (const std::optional<ProbedVolume> probed = ProbeVolume(identity.device)) {
        identity.label = probed->label;
        identity.uuid = probed->uuid;
        // A file system mounted through FUSE is "fuseblk" in mountinfo; its superblock names it.
        if (!probed->fileSystem.empty()) {
            identity.fileSystem = probed->fileSystem;
        }
        return;
    }
    identity.uuid = NameOfLinkTo(sources.diskLinks / "by-uuid", identity.device);
    identity.label = NameOfLinkTo(sources.diskLinks / "by-label", identity.device);
}

} // namespace

MediumIdentity ReadMediumIdentity(const std::filesystem::path& place, std::int64_t scanMoment,
                                  const MediumSources& sources) {
    MediumIdentity identity;
    identity.scanMoment = scanMoment;
    std::error_code error;
    const std::filesystem::path realPlace = std::filesystem::canonical(place, error);
    if (error) {
        return identity;
    }
    ReadSpace(realPlace, identity);
    const FileContent mountInfo = ReadWholeFile(sources.mountInfo);
    const std::optional<Mount> mount =
        mountInfo.read() ? FindMountHolding(mountInfo.bytes, realPlace.native()) : std::nullopt;
    if (!mount) {
        return identity;
    }
    identity.mountPoint = mount->mountPoint;
    identity.device = mount->device;
    identity.fileSystem = mount->fileSystem;
    // Only a device node names a volume: "tmpfs" or "server:/share" has no superblock to read.
    if (identity.device.starts_with('/')) {
        ReadNames(sources, identity);
    }
    return identity;
}

} // namespace kartotex
