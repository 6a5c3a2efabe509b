#include "core/base/FileBytes.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kartotex {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The bytes let go of run between 2 MiB boundaries, so the next call starts where this one
// stopped and nothing is let go twice or skipped; the file's bytes stay as they were written.
TEST(LetGoOfWrittenBytes, TakesWholeLargePagesAndKeepsTheBytes) {
    const test::TempFolder folder;
    const std::string path = (folder.path() / "rows").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::string bytes(9 * kMiB, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    ASSERT_TRUE(WriteBytes(fd, bytes));

    struct Case {
        std::uint64_t from;
        std::uint64_t end;
        std::uint64_t cachedFrom;
    };
    const Case cases[] = {
        {0, 2 * kMiB - 1, 0},                   // less than one large page: nothing
        {0, 2 * kMiB, 2 * kMiB},                // exactly one
        {2 * kMiB, 7 * kMiB, 6 * kMiB},         // the end rounded down
        {6 * kMiB, 7 * kMiB, 6 * kMiB},         // less than a page past the last: nothing
        {1, 5 * kMiB, 4 * kMiB},                // the start rounded up
        {3 * kMiB + 1, 5 * kMiB, 3 * kMiB + 1}, // no whole page between them: nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LetGoOfWrittenBytes(fd, c.from, c.end), c.cachedFrom)
            << "from " << c.from << " to " << c.end;
    }

    // A write error the wait reports is the caller's: a later fsync would not report it again.
    test::FileChangeFaults::Arm(1, test::FileChangeFaults::Fault::Fail);
    EXPECT_EQ(LetGoOfWrittenBytes(fd, 0, 8 * kMiB), std::nullopt);
    test::FileChangeFaults::Disarm();

    std::string read(bytes.size(), '\0');
    ASSERT_EQ(::pread(fd, read.data(), read.size(), 0), static_cast<ssize_t>(read.size()));
    EXPECT_TRUE(read == bytes);
    ::close(fd);
}

// The kernel refuses to copy into a file open for appending (EBADF); the bytes go through a
// buffer instead, all of them, after what the file held.
TEST(CopyBytesWithWriteBack, CopiesIntoAFileOpenForAppending) {
    const test::TempFolder folder;
    const std::string bytes(3 * kMiB + 5, 'k');
    test::WriteFile(folder / "source", bytes);
    test::WriteFile(folder / "target", "start:");
    const FileDescriptor source(::open((folder / "source").c_str(), O_RDONLY | O_CLOEXEC));
    const FileDescriptor target(
        ::open((folder / "target").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_TRUE(source.valid() && target.valid());
    EXPECT_TRUE(CopyBytesWithWriteBack(source.get(), target.get(), bytes.size()));
    EXPECT_EQ(test::FileBytes(folder / "target"), "start:" + bytes);
}

} // namespace
} // namespace kartotex
