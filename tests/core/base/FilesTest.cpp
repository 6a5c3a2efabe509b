#include "core/base/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

TEST(SplitLines, EachKindOfLineEndEndsOneLine) {
    using Lines = std::vector<std::string_view>;
    const struct {
        std::string_view text;
        Lines lines;
        bool ended;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\r\nb", {"a", "b"}, false},
        {"a\nb\rc\r\n", {"a", "b", "c"}, true},
        {"a\r\r\nb", {"a", "b"}, false},       // CR CR LF is one line end
        {"a\r\rb", {"a", "", "b"}, false},     // two lone CRs are two
        {"a\r\r\r\nb", {"a", "", "b"}, false}, // CR, then CR CR LF
        {"a\n\r\nb", {"a", "", "b"}, false},   // LF, then CR LF
        {"a\r\n\r\n", {"a", ""}, true},
        {"", {}, true},
        {"\r\r\n", {""}, true},
    };
    for (const auto& c : cases) {
        bool ended = false;
        EXPECT_EQ(SplitLines(c.text, &ended), c.lines) << testing::PrintToString(c.text);
        EXPECT_EQ(ended, c.ended) << testing::PrintToString(c.text);
    }
}

TEST(ReadWholeFile, ReadsARegularFileAndTellsAMissingOne) {
    test::TempFolder folder;
    const auto file = folder / "a.idx";
    test::WriteFile(file, std::string("x\0\xFE\r\n", 5));
    const FileContent content = ReadWholeFile(file);
    EXPECT_EQ(content.state, FileContent::State::Read);
    EXPECT_EQ(content.bytes, std::string("x\0\xFE\r\n", 5));
    EXPECT_EQ(content.error, 0);

    const FileContent missing = ReadWholeFile(folder / "none.idx");
    EXPECT_EQ(missing.state, FileContent::State::Missing);
    EXPECT_EQ(missing.error, ENOENT);
}

// A pipe would block the reader for good and a device like /dev/zero never ends: only regular
// files are read, also through a link.
TEST(ReadWholeFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    test::TempFolder folder;
    const auto fifo = folder / "fifo.idx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = folder / "zero.idx";
    std::filesystem::create_symlink("/dev/zero", zero);
    const auto linkedFifo = folder / "linked.idx";
    std::filesystem::create_symlink(fifo, linkedFifo);
    ::alarm(20); // a hang ends the test run instead of blocking it
    for (const auto& file : {fifo, zero, linkedFifo, folder.path()}) {
        const FileContent content = ReadWholeFile(file);
        EXPECT_EQ(content.state, FileContent::State::Unreadable) << file;
        EXPECT_EQ(content.error, EINVAL) << file;
        EXPECT_TRUE(content.bytes.empty()) << file;
        EXPECT_FALSE(OpenRegularFile(file).valid()) << file;
    }
    ::alarm(0);
}

TEST(OpenRegularFile, GivesABlockingDescriptorOfARegularFile) {
    test::TempFolder folder;
    const auto file = folder / "a.idx";
    test::WriteFile(file, "abc");
    const FileDescriptor fd = OpenRegularFile(file);
    ASSERT_TRUE(fd.valid());
    EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0);
    char bytes[3] = {};
    EXPECT_TRUE(ReadBytes(fd.get(), bytes, 3));
    EXPECT_EQ(std::string_view(bytes, 3), "abc");
}

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator()));
}

// The replaced file is closed on a thread of its own, so the replacement does not wait for its
// blocks to be freed; its descriptor is closed all the same.
TEST(ReplaceFileByCopy, TheCopyTakesTheFilesPlaceAndTheOldFileIsLetGo) {
    test::TempFolder folder;
    const auto file = folder / "cddata.idx";
    const auto copy = folder / "cddata.$$$";
    const std::size_t before = OpenDescriptors();
    for (int round = 0; round < 3; ++round) {
        test::WriteFile(file, "old " + std::to_string(round));
        test::WriteFile(copy, "new " + std::to_string(round));
        ASSERT_EQ(ReplaceFileByCopy(file, copy), Replacement::Done);
        EXPECT_EQ(ReadWholeFile(file).bytes, "new " + std::to_string(round));
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
    // The closing threads finish on their own; give them a few seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (OpenDescriptors() > before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// What reads the replaced file as soon as it is in place is told once the copy has its name,
// and never when the copy could not take it.
TEST(ReplaceFileByCopy, TellsOfTheRenameOnlyOnceTheCopyHasTheFilesName) {
    test::TempFolder folder;
    const auto file = folder / "cdlist.idx";
    const auto copy = folder / "cdlist.$$$";
    test::WriteFile(file, "old");
    std::vector<std::string> seen;
    const auto readFile = [&] { seen.push_back(ReadWholeFile(file).bytes); };
    ASSERT_EQ(ReplaceFileByCopy(file, copy, readFile), Replacement::NotDone);
    EXPECT_TRUE(seen.empty());
    test::WriteFile(copy, "new");
    ASSERT_EQ(ReplaceFileByCopy(file, copy, readFile), Replacement::Done);
    EXPECT_EQ(seen, std::vector<std::string>{"new"});
}

TEST(ReadWholeFile, RefusesAFileTooLargeToBeOurs) {
    test::TempFolder folder;
    const auto file = folder / "huge.idx";
    test::WriteFile(file, "");
    std::filesystem::resize_file(file, kLargestFileReadWhole + 1); // a hole, no disk
    const FileContent content = ReadWholeFile(file);
    EXPECT_EQ(content.state, FileContent::State::Unreadable);
    EXPECT_EQ(content.error, EFBIG);
    EXPECT_TRUE(content.bytes.empty());
}

// The copy a replacement writes takes a fresh name, so files of the user beside the file, also
// one named as a "$$$" copy would be, stay as they were; nothing is left behind.
TEST(ReplaceFileContent, LeavesEveryOtherFileBesideTheFileAlone) {
    test::TempFolder folder;
    const std::vector<std::string> others = {"hudba.$$$", ".hudba.csv.000000", "hudba.csv.bak"};
    for (const std::string& other : others) {
        test::WriteFile(folder / other, "patří uživateli: " + other);
    }
    test::WriteFile(folder / "hudba.csv", "staré");
    ASSERT_TRUE(ReplaceFileContent(folder / "hudba.csv", "nové"));
    EXPECT_EQ(test::FileBytes(folder / "hudba.csv"), "nové");
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, others.size() + 1);
    for (const std::string& other : others) {
        EXPECT_EQ(test::FileBytes(folder / other), "patří uživateli: " + other) << other;
    }
}

} // namespace
} // namespace kartotex
