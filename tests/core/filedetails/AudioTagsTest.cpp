/*
 * Checks ReadAudioTags and IsAudioFileName against the fixture files kept in the media folder.
 * Each reading test goes through ReadFixture, which opens a fixture by its full path and says
 * whether the length of the sound is wanted. The result holds an outcome, the six text fields and
 * an optional length in seconds. The cases cover the fields of each format, broken files, paths
 * that are not regular files, the length, and which file names count as audio.
 */
#include "core/filedetails/AudioTags.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <string>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(KARTOTEX_FIXTURES) / "media";

// withLength is false unless a test asks for it, so seconds must stay empty in the field test.
AudioReadResult ReadFixture(const std::string& name, bool withLength = false) {
    // AT_FDCWD makes a relative path resolve against the working directory, so no folder
    // descriptor has to be opened first.
    return ReadAudioTags(AT_FDCWD, (kMedia / name).c_str(), withLength);
}

// Fields a format's tag cannot give back are expected empty. song-id3v1.mp3 expects every field
// empty and still counts as Read, so a file without readable tags is not a broken file.
TEST(AudioTagsTest, EveryFormatGivesTheSixFieldsInUtf8) {
    const struct {
        const char* file;
        AudioTags expected;
    } cases[] = {
        {"song-id3v2.mp3",
         {"Píseň o zemi", "Žluťoučký kůň", "Úpělo", "Komentar ID3v2", "2019", "Rock"}},
        {"song.flac", {"Píseň FLAC", "Žluťoučký kůň", "Úpělo", "Komentář FLAC", "2018", "Folk"}},
        {"song.ogg", {"Píseň Ogg", "Žluťoučký kůň", "Úpělo", "Komentář Ogg", "2017", "Jazz"}},
        {"song.opus", {"Píseň Opus", "Žluťoučký kůň", "Úpělo", "Komentář Opus", "2016", "Pop"}},
        {"song.m4a", {"Píseň M4A", "Žluťoučký kůň", "Úpělo", "Komentář M4A", "2015", "Blues"}},
        // ffmpeg writes the comment and the date of WMA and the comment of AIFF where these
        // formats keep no such field (attributes "Description" and "date", a COMT chunk).
        {"song.wma", {"Píseň WMA", "Žluťoučký kůň", "Úpělo", "", "", "Metal"}},
        {"song.wav", {"Píseň WAV", "Žluťoučký kůň", "Úpělo", "Komentář WAV", "2013", "Rock"}},
        {"song.aiff", {"Píseň AIFF", "Žluťoučký kůň", "Úpělo", "", "2012", "Pop"}},
        // ID3v1 is left to the program's own reader: only the ID3v2 fields come from here.
        {"song-both.mp3", {"New title", "New artist", "", "", "", ""}},
        {"song-id3v1.mp3", {}},
    };
    for (const auto& c : cases) {
        const AudioReadResult read = ReadFixture(c.file);
        // The outcome is checked even where every field is empty, which tells "read, nothing
        // found" apart from "unreadable".
        EXPECT_EQ(read.outcome, AudioRead::Read) << c.file;
        const AudioTags& tags = read.tags;
        EXPECT_EQ(tags.title, c.expected.title) << c.file;
        EXPECT_EQ(tags.artist, c.expected.artist) << c.file;
        EXPECT_EQ(tags.album, c.expected.album) << c.file;
        EXPECT_EQ(tags.comment, c.expected.comment) << c.file;
        EXPECT_EQ(tags.year, c.expected.year) << c.file;
        EXPECT_EQ(tags.genre, c.expected.genre) << c.file;
        EXPECT_FALSE(read.seconds) << c.file; // not asked for
    }
}

// The length is asked for too, so measuring a broken file must also fail and leave tags.Empty()
// true rather than keep fields read before the fault.
TEST(AudioTagsTest, BrokenFilesAreUnreadableAndNothingIsTakenFromThem) {
    for (const char* file : {"truncated.flac", "crafted.flac", "truncated.m4a"}) {
        const AudioReadResult read = ReadFixture(file, true);
        EXPECT_EQ(read.outcome, AudioRead::Unreadable) << file;
        EXPECT_TRUE(read.tags.Empty()) << file;
    }
}

TEST(AudioTagsTest, OnlyRegularFilesAreOpenedNeverThroughALink) {
    test::TempFolder folder;
    // The link points at the good song.flac, so refusing it can only come from the link itself.
    fs::create_symlink(kMedia / "song.flac", folder.path() / "link.flac");
    fs::create_directory(folder.path() / "folder.flac");
    // A directory named like a FLAC file and a missing path must be refused just as the link is.
    for (const char* name : {"link.flac", "folder.flac", "missing.flac"}) {
        EXPECT_EQ(ReadAudioTags(AT_FDCWD, (folder.path() / name).c_str()).outcome,
                  AudioRead::Unreadable)
            << name;
    }
}

TEST(AudioTagsTest, TheLengthOfTheSoundIsReadWhenAskedFor) {
    const AudioReadResult flac = ReadFixture("song.flac", true);
    ASSERT_TRUE(flac.seconds);
    // song.flac is expected to last 0.1 s, give or take 0.01 s.
    EXPECT_NEAR(*flac.seconds, 0.1, 0.01);
    const AudioReadResult mp3 = ReadFixture("song-id3v2.mp3", true);
    ASSERT_TRUE(mp3.seconds);
    EXPECT_NEAR(*mp3.seconds, 0.648, 0.03); // as ffprobe gives it, with the encoder's padding
    // Measuring the length does not stop the tags from being read in the same call.
    EXPECT_EQ(mp3.tags.title, "Píseň o zemi");
}

TEST(AudioTagsTest, FormatsAreKnownByTheirExtensionInAnyCase) {
    for (const char* name : {"a.mp3", "b.FLAC", "c.ogg", "d.oga", "e.opus", "f.m4a", "g.M4B",
                             "h.mp4", "i.wma", "j.asf", "k.ape", "l.wav", "m.aif", "n.AIFF"}) {
        // Letter case does not matter: b.FLAC, g.M4B and n.AIFF are accepted.
        EXPECT_TRUE(IsAudioFileName(name)) << name;
    }
    // Only the last extension counts: "a.mp3.txt" is refused. So are a bare "flac" with no dot,
    // "a.mp", which is only the start of an extension, and the empty name.
    for (const char* name : {"notmp3", "a.mp3.txt", "flac", "a.mp", "a.jpg", ""}) {
        EXPECT_FALSE(IsAudioFileName(name)) << name;
    }
}

} // namespace
} // namespace kartotex
