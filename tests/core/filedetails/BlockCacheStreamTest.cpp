#include "core/filedetails/BlockCacheStream.h"
#include "core/base/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdint>
#include <random>
#include <string>

namespace kartotex {
namespace {

using Position = TagLib::IOStream::Position;

// A file of three and a half blocks of bytes that differ from their neighbours, open for reading.
class BlockCacheStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::minstd_rand numbers(7);
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            bytes_[i] = static_cast<char>(numbers());
        }
        test::WriteFile(folder_ / "file", bytes_);
        fd_ = FileDescriptor(::open((folder_ / "file").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd_.valid());
    }

    std::string Read(BlockCacheStream& stream, unsigned long count) {
        const TagLib::ByteVector read = stream.readBlock(count);
        return {read.data(), read.size()};
    }

    long length() const { return static_cast<long>(bytes_.size()); }

    test::TempFolder folder_;
    std::string bytes_ = std::string(4096 * 3 + 2048, '\0');
    FileDescriptor fd_;
};

TEST_F(BlockCacheStreamTest, ReadsAndSeeksAsTheFileDoes) {
    const struct {
        long offset;
        Position from;
        unsigned long count;
        long expectedAt; // where the read starts; the file's bytes from there are expected
        std::size_t expectedCount;
    } cases[] = {
        {0, Position::Beginning, 10, 0, 10},
        {4090, Position::Beginning, 20, 4090, 20},   // across two blocks
        {100, Position::Beginning, 9000, 100, 9000}, // larger than the blocks kept
        {-128, Position::End, 128, length() - 128, 128},
        {-5, Position::End, 100, length() - 5, 5}, // the file ends first
        {10, Position::End, 4, length() + 10, 0},  // past the end
        {-200, Position::Current, 50, length() - 190, 50},
        {-1, Position::Beginning, 3, length() - 140, 3}, // before the start: the position stays
        {0, Position::Beginning, 0, 0, 0},
    };
    BlockCacheStream stream(fd_.get(), bytes_.size());
    EXPECT_EQ(stream.length(), length());
    for (const auto& c : cases) {
        stream.seek(c.offset, c.from);
        const std::string read = Read(stream, c.count);
        const std::string expected =
            c.expectedCount == 0 ? std::string() : bytes_.substr(c.expectedAt, c.expectedCount);
        EXPECT_EQ(read, expected) << c.offset << " " << c.from << " " << c.count;
        EXPECT_EQ(stream.tell(), c.expectedAt + static_cast<long>(c.expectedCount))
            << c.offset << " " << c.from << " " << c.count;
    }
}

TEST_F(BlockCacheStreamTest, ReadsAnywhereGiveTheFilesBytesWhicheverBlocksAreKept) {
    BlockCacheStream stream(fd_.get(), bytes_.size());
    std::minstd_rand numbers(11);
    for (int i = 0; i < 2000; ++i) {
        const auto at = static_cast<long>(numbers() % bytes_.size());
        const unsigned long count = numbers() % (i % 10 == 0 ? 9000 : 300);
        stream.seek(at, Position::Beginning);
        ASSERT_EQ(Read(stream, count), bytes_.substr(at, count)) << at << " " << count;
    }
}

TEST_F(BlockCacheStreamTest, AFileShorterThanToldEndsWhereItEnds) {
    // A file that shrank since it was looked at reads short, never past its bytes.
    BlockCacheStream stream(fd_.get(), bytes_.size() + 5000);
    stream.seek(-5100, Position::End);
    EXPECT_EQ(Read(stream, 300), bytes_.substr(bytes_.size() - 100));
    stream.seek(0, Position::End);
    EXPECT_EQ(Read(stream, 10), "");
}

} // namespace
} // namespace kartotex
