// The medium's readers: any mountinfo text yields only mounts whose point holds the path asked
// for, and libblkid's probe takes any file as a would-be volume without fault.

#include "FuzzSupport.h"

#include "core/medium/MountTable.h"
#include "core/medium/VolumeProbe.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

using namespace kartotex;
using kartotex::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    for (const std::string_view path : {"/", "/media/x/DISK/photos", "/home"}) {
        const std::optional<Mount> mount = FindMountHolding(bytes, path);
        if (mount) {
            Require(path.starts_with(mount->mountPoint), "the mount point holds the path");
            Require(mount->mountPoint.size() <= bytes.size(), "escapes only shorten a field");
        }
    }

    const std::filesystem::path image = fuzz::ScratchFolder() / "volume.img";
    fuzz::WriteFile(image, bytes);
    if (const std::optional<ProbedVolume> probed = ProbeVolume(image)) {
        Require(!probed->fileSystem.empty(), "a volume found has a type");
    }
    return 0;
}
