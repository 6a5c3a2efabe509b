#pragma once
// A read-only TagLib stream over an open file that reads it in whole blocks and keeps the last
// few. Tag readers ask for a few bytes at a time, seeking between the head and the tail of a
// file; each of those small reads is then answered from memory instead of costing a seek and a
// read of the file, and a file is read only where its tags are. Large reads go to the file.

#include <taglib/tiostream.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace kartotex {

class BlockCacheStream final : public TagLib::IOStream {
  public:
    // Reads `fd`, which stays the caller's, as a file of `length` bytes.
    BlockCacheStream(int fd, std::uint64_t length);

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from) override;
    long tell() const override { return position_; }
    long length() override { return length_; }
    void truncate(long) override {}

  private:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::uint64_t kNoBlock = UINT64_MAX;

    struct Block {
        std::uint64_t index = kNoBlock;
        std::size_t size = 0; // short at the end of the file, or where a read fell short
        std::array<char, kBlockSize> bytes;
    };

    // The block with this index, read when not kept; null when nothing could be read.
    const Block* BlockAt(std::uint64_t index);
    // Copies up to `count` bytes at the position into `out`, block by block; returns the count
    // copied, short where the file ended or failed.
    std::size_t CopyThroughBlocks(char* out, std::size_t count);

    int fd_;
    long length_;
    long position_ = 0;
    std::array<Block, 4> blocks_;
    std::size_t nextToReuse_ = 0;
};

} // namespace kartotex
