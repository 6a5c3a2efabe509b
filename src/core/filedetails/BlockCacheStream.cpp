/*
 * Implements a read-only TagLib stream over a caller's file. readBlock answers reads of up to two
 * blocks by copying from cached 4096-byte blocks, and sends larger reads straight to the file with
 * one pread loop. BlockAt finds a kept block by its index, or else refills the slot next in
 * round-robin order, so the four slots hold the last four blocks read. seek only moves position_,
 * and every read starts from it.
 */
#include "core/filedetails/BlockCacheStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace kartotex {
namespace {

// Reads up to `count` bytes at `offset`; returns how many came before the end or a failure.
std::size_t ReadUpTo(int fd, char* out, std::size_t count, std::uint64_t offset) {
    // pread may return fewer bytes than asked, so it loops: EINTR retries, while zero (end of
    // file) or an error stops with the count so far.
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace

BlockCacheStream::BlockCacheStream(int fd, std::uint64_t length)
    : fd_(fd), length_(static_cast<long>(std::min<std::uint64_t>(length, LONG_MAX))) {}

const BlockCacheStream::Block* BlockCacheStream::BlockAt(std::uint64_t index) {
    for (const Block& block : blocks_) {
        if (block.index == index) {
            return &block;
        }
    }
    Block& block = blocks_[nextToReuse_];
    nextToReuse_ = (nextToReuse_ + 1) % blocks_.size();
    block.size = ReadUpTo(fd_, block.bytes.data(), kBlockSize, index * kBlockSize);
    // A read that got nothing marks the slot empty, so a later lookup of the same index reads the
    // file again instead of matching a block with no bytes.
    block.index = block.size == 0 ? kNoBlock : index;
    return block.size == 0 ? nullptr : &block;
}

std::size_t BlockCacheStream::CopyThroughBlocks(char* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = static_cast<std::uint64_t>(position_) + done;
        const Block* block = BlockAt(at / kBlockSize);
        const std::size_t within = at % kBlockSize;
        // A short final block ends the copy; e.g. position 5000 gives block 1 at offset 904, and
        // stops there if that block holds only 800 bytes.
        if (block == nullptr || block->size <= within) {
            break;
        }
        const std::size_t piece = std::min(count - done, block->size - within);
        std::memcpy(out + done, block->bytes.data() + within, piece);
        done += piece;
    }
    return done;
}

TagLib::ByteVector BlockCacheStream::readBlock(unsigned long length) {
    // At or past the end nothing is read and an empty vector is returned.
    if (position_ >= length_) {
        return {};
    }
    // A ByteVector holds at most UINT_MAX bytes.
    const auto count =
        static_cast<std::size_t>(std::min({length, static_cast<unsigned long>(length_ - position_),
                                           static_cast<unsigned long>(UINT_MAX)}));
    // The count never passes the bytes left; e.g. length 10000, position 9000 and 4096 asked gives
    // 1000.
    TagLib::ByteVector bytes(static_cast<unsigned int>(count));
    // A tag's body or a cover picture is read once, in one piece, past the blocks.
    const std::size_t read =
        count > 2 * kBlockSize
            ? ReadUpTo(fd_, bytes.data(), count, static_cast<std::uint64_t>(position_))
            : CopyThroughBlocks(bytes.data(), count);
    // A short or failed read shrinks the vector, and the position advances only by the bytes that
    // came.
    bytes.resize(static_cast<unsigned int>(read));
    position_ += static_cast<long>(read);
    return bytes;
}

void BlockCacheStream::seek(long offset, Position from) {
    const long base = from == Beginning ? 0 : from == Current ? position_ : length_;
    // A seek that would overflow long or land before the start is ignored and leaves the position
    // as it was; a position past the end is kept, and readBlock then returns nothing.
    if ((offset > 0 && base > LONG_MAX - offset) || base + offset < 0) {
        return;
    }
    position_ = base + offset;
}

} // namespace kartotex
