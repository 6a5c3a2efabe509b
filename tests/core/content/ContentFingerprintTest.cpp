// The fingerprint of a file's content: the one xxhsum -H128 prints for the same bytes, taken from
// regular files only, and never kept for a file that changed while it was read.

#include "core/content/ContentFingerprint.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sys/stat.h>

namespace kartotex {
namespace {

// Seeding with a fixed value makes the bytes the same on every run; each byte keeps only the low 8
// bits of the generator's output.
void WriteBytes(const std::filesystem::path& file, std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

// What xxhsum -H128 prints for the file; empty when it is not installed.
std::string XxhsumOf(const std::filesystem::path& file) {
    // stderr goes to /dev/null, so when the tool is absent the pipe yields no line and the
    // function returns empty.
    const std::string command = "xxhsum -H128 '" + file.string() + "' 2>/dev/null";
    // pclose is the deleter, so the pipe is closed and the command waited for on every return
    // path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char line[256] = {};
    if (!pipe || std::fgets(line, sizeof line, pipe.get()) == nullptr) {
        return {};
    }
    // The first 32 characters are the 128-bit hash as hex, 4 bits per character; the rest of the
    // line is the file name.
    return std::string(line).substr(0, 32);
}

TEST(ContentFingerprint, IsWhatXxhsumPrintsForTheSameBytes) {
    test::TempFolder folder;
    // Empty, shorter than a piece, exactly one piece, and several pieces with a remainder.
    const std::size_t sizes[] = {0, 1, 240, 1 << 20, (5 << 20) + 12345};
    ContentReader reader;
    for (const std::size_t size : sizes) {
        const std::filesystem::path file = folder.path() / ("f" + std::to_string(size));
        // Each size seeds its own bytes, so the files differ beyond their length: the file of size
        // 240 uses seed 240.
        WriteBytes(file, size, static_cast<unsigned>(size));
        const std::string expected = XxhsumOf(file);
        if (expected.empty()) {
            // GTEST_SKIP ends the test here, so no later size is checked either.
            GTEST_SKIP() << "xxhsum is not installed";
        }
        const FileFingerprint read = reader.Fingerprint(file.string());
        ASSERT_EQ(read.state, FileReadState::Read) << size;
        EXPECT_EQ(read.size, size);
        EXPECT_EQ(FingerprintHex(read.fingerprint), expected) << size;
    }
}

TEST(ContentFingerprint, ReadsNoFifoFolderOrMissingFile) {
    test::TempFolder folder;
    const std::filesystem::path fifo = folder.path() / "fifo";
    // A FIFO with no writer on the other end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ContentReader reader;
    EXPECT_EQ(reader.Fingerprint(fifo.string()).state, FileReadState::NotRegular);
    EXPECT_EQ(reader.Fingerprint(folder.path().string()).state, FileReadState::NotRegular);
    EXPECT_EQ(reader.Fingerprint((folder.path() / "none").string()).state, FileReadState::Missing);
    // A character device with endless content; it must be reported as NotRegular and not read.
    EXPECT_EQ(reader.Fingerprint("/dev/zero").state, FileReadState::NotRegular);
}

TEST(ContentFingerprint, AFileChangedWhileReadIsToldAndNotFingerprinted) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "growing";
    WriteBytes(file, 3 << 20, 7);
    ContentReader reader;
    bool appended = false;
    // The third argument is called with a count as reading goes on. The append happens only on the
    // first call, so the 3 MiB file grows once while it is still being read.
    const FileFingerprint read = reader.Fingerprint(file.string(), nullptr, [&](std::uint64_t) {
        if (!appended) {
            std::ofstream(file, std::ios::binary | std::ios::app) << "more";
            appended = true;
        }
    });
    EXPECT_EQ(read.state, FileReadState::ChangedWhileRead);
    // A second read of the now unchanged file succeeds, so the same reader stays usable after a
    // change.
    EXPECT_EQ(reader.Fingerprint(file.string()).state, FileReadState::Read);
}

TEST(ContentFingerprint, ACancelStopsBetweenPieces) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "big";
    WriteBytes(file, 3 << 20, 9);
    std::atomic_bool cancel = false;
    ContentReader reader;
    const FileFingerprint read =
        reader.Fingerprint(file.string(), &cancel, [&](std::uint64_t) { cancel = true; });
    EXPECT_EQ(read.state, FileReadState::Cancelled);
}

} // namespace
} // namespace kartotex
