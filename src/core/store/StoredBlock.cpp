/*
 * Records a block's offset and length together with the open file's device, inode, size and
 * modification time, so a later save can tell whether the data file is still that same file.
 */
#include "core/store/StoredBlock.h"

#include <sys/stat.h>

namespace kartotex {

std::optional<StoredBlock> BlockInFile(const FileDescriptor& file, std::uint64_t offset,
                                       std::uint64_t length) {
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0) {
        return std::nullopt;
    }
    StoredBlock block;
    block.device = static_cast<std::uint64_t>(status.st_dev);
    block.inode = static_cast<std::uint64_t>(status.st_ino);
    block.fileSize = static_cast<std::uint64_t>(status.st_size);
    // Seconds and nanoseconds combined into one count: 2 s and 500 ns give 2,000,000,500.
    block.modifiedNanoseconds =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    block.offset = offset;
    block.length = length;
    return block;
}

} // namespace kartotex
