// The program's own readers of ID3v2, Vorbis comments and MP4 atoms against TagLib: wherever they
// read a file rather than decline it, they give the six fields TagLib gives, over the fixtures, the
// fuzzer's seeds and those files cut short and with bytes changed.

#include "core/filedetails/AudioTags.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(KARTOTEX_FIXTURES) / "media";
const fs::path kSeeds =
    fs::path(KARTOTEX_FIXTURES) / ".." / ".." / "fuzz" / "corpus" / "audio_tags";

// The names the own readers answer to, one of each format.
const std::string kNames[] = {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a"};

// Bytes held in memory as an open file.
class MemoryFile {
  public:
    MemoryFile() : fd_(::memfd_create("tags", 0)) {}
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int Hold(const std::string& bytes) {
        EXPECT_EQ(::ftruncate(fd_, 0), 0);
        EXPECT_EQ(::pwrite(fd_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        return fd_;
    }

  private:
    int fd_;
};

std::string Fields(const AudioTags& tags) {
    return tags.title + "|" + tags.artist + "|" + tags.album + "|" + tags.comment + "|" +
           tags.year + "|" + tags.genre;
}

// Compares the readers on the bytes under the name; true when the own reader read them.
bool CompareOn(MemoryFile& file, const std::string& bytes, const std::string& name,
               const std::string& what) {
    const int fd = file.Hold(bytes);
    const std::optional<AudioTags> own = ReadOwnAudioFields(fd, bytes.size(), name);
    if (!own) {
        return false;
    }
    const AudioReadResult tagLib = ReadAudioTagsThroughTagLib(fd, bytes.size(), name);
    EXPECT_EQ(tagLib.outcome, AudioRead::Read) << what << " as " << name;
    EXPECT_EQ(Fields(*own), Fields(tagLib.tags)) << what << " as " << name;
    return true;
}

std::vector<fs::path> SampleFiles() {
    std::vector<fs::path> files;
    for (const fs::path& folder : {kMedia, kSeeds}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() != ".md") {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(OwnTagReadersTest, TheCommonFilesAreReadByTheProgramsOwnReaders) {
    const struct {
        fs::path file;
        std::string name;
    } cases[] = {
        {kMedia / "song-id3v2.mp3", "a.mp3"},    {kMedia / "song-both.mp3", "a.mp3"},
        {kMedia / "song.flac", "a.flac"},        {kMedia / "song.ogg", "a.ogg"},
        {kMedia / "song.opus", "a.opus"},        {kMedia / "song.m4a", "a.m4a"}, // moov at the end
        {kSeeds / "id3v22.mp3", "a.mp3"},        {kSeeds / "id3v23-utf16.mp3", "a.mp3"},
        {kSeeds / "id3v23-unsync.mp3", "a.mp3"}, {kSeeds / "id3v23-genre-number.mp3", "a.mp3"},
        {kSeeds / "id3v24-utf8.mp3", "a.mp3"},   {kSeeds / "id3v24-extended.mp3", "a.mp3"},
    };
    MemoryFile memory;
    for (const auto& c : cases) {
        EXPECT_TRUE(CompareOn(memory, test::FileBytes(c.file), c.name, c.file.filename()))
            << c.file.filename() << " was declined";
    }
}

TEST(OwnTagReadersTest, WhatTheOwnReadersReadTagLibReadsAlikeEvenCutOrChanged) {
    MemoryFile memory;
    std::size_t read = 0;
    for (const fs::path& path : SampleFiles()) {
        const std::string bytes = test::FileBytes(path);
        const std::string what = path.filename().string();
        for (const std::string& name : kNames) {
            read += CompareOn(memory, bytes, name, what) ? 1 : 0;
        }
        const std::string ownName = "a" + path.extension().string();
        if (std::find(std::begin(kNames), std::end(kNames), ownName) == std::end(kNames)) {
            continue;
        }
        // Cut short at lengths across the whole file.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 48) {
            CompareOn(memory, bytes.substr(0, cut), ownName,
                      what + " cut at " + std::to_string(cut));
        }
        // Each of the first bytes (headers, sizes, flags) changed.
        for (std::size_t at = 0; at < std::min<std::size_t>(bytes.size(), 400); ++at) {
            for (const char value : {'\0', '\x7F', '\xFF', '\x01'}) {
                std::string changed = bytes;
                changed[at] = value;
                CompareOn(memory, changed, ownName,
                          what + " byte " + std::to_string(at) + "=" +
                              std::to_string(static_cast<unsigned char>(value)));
            }
        }
    }
    EXPECT_GE(read, 12U); // the comparison is not empty
}

} // namespace
} // namespace kartotex
