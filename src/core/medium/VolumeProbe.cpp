/*
 * Reads a volume's label, UUID and type with libblkid, only from a block device or a regular file.
 * The probe handle is held in a unique_ptr whose deleter frees it on every return path after it is
 * created.
 */
#include "core/medium/VolumeProbe.h"

#include <blkid.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace kartotex {
namespace {

struct ProbeDeleter {
    void operator()(blkid_struct_probe* probe) const { blkid_free_probe(probe); }
};
using ProbeHandle = std::unique_ptr<blkid_struct_probe, ProbeDeleter>;

std::string ProbedValue(blkid_probe probe, const char* name) {
    const char* data = nullptr;
    std::size_t length = 0;
    // A value the probe did not find, such as a volume without a label, gives an empty string.
    if (blkid_probe_lookup_value(probe, name, &data, &length) != 0 || data == nullptr) {
        return {};
    }
    // The length may count the terminating zero.
    return std::string(data, ::strnlen(data, length));
}

} // namespace

std::optional<ProbedVolume> ProbeVolume(const std::filesystem::path& deviceOrImage) {
    // Opening a pipe or a character device could hang or have effects; a volume is neither.
    struct stat status {};
    if (::stat(deviceOrImage.c_str(), &status) != 0 ||
        !(S_ISBLK(status.st_mode) || S_ISREG(status.st_mode))) {
        return std::nullopt;
    }
    // A null handle, for example when the file cannot be opened, gives nothing.
    const ProbeHandle probe(blkid_new_probe_from_filename(deviceOrImage.c_str()));
    if (!probe) {
        return std::nullopt;
    }
    blkid_probe_enable_superblocks(probe.get(), 1);
    // Only the label, UUID and type values are asked of the superblock chain.
    blkid_probe_set_superblocks_flags(probe.get(),
                                      BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    // Any nonzero result gives nothing: no file system found, an ambiguous result, or an error.
    if (blkid_do_safeprobe(probe.get()) != 0) {
        return std::nullopt;
    }
    return ProbedVolume{ProbedValue(probe.get(), "LABEL"), ProbedValue(probe.get(), "UUID"),
                        ProbedValue(probe.get(), "TYPE")};
}

} // namespace kartotex
