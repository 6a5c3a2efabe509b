// The walk's choice of tags: the MP3 choice reads ID3v1 alone, the choice of every audio format
// reads each format's tags through TagLib, ID3v2 before ID3v1.
#include "core/base/Files.h"
#include "core/scan/FileTagReader.h"
#include "core/scan/ScanFolder.h"
#include "core/scan/ScanRun.h"

#include "ScanTestFolder.h"
#include "support/Id3v1Tag.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;
using scantest::ScanTestFolder;

const fs::path kMedia = fs::path(KARTOTEX_FIXTURES) / "media";

struct Walked {
    Record record;
    ScanFolderResult result;
};

Walked Walk(const std::string& place, bool mp3, bool allTags) {
    static const FileTypeTable fileTypes{DefaultFileTypes()};
    Walked walked;
    CdItem root;
    root.key = ItemKey(0);
    walked.record.AddItem(root);
    WalkOptions options;
    options.filter = {"*"};
    options.mp3 = mp3;
    options.allTags = allTags;
    walked.result = ScanFolder(walked.record, place, options, fileTypes);
    return walked;
}

Mp3Info TagsOf(const Record& record, const std::string& name) {
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        if (record.items[row].actualName() == name) {
            return record.items[row].ToCdItem().mp3;
        }
    }
    ADD_FAILURE() << "no row for " << name;
    return {};
}

std::vector<std::string> Fields(const Mp3Info& tags) {
    return {tags.Title, tags.Artist, tags.Album, tags.Comment, tags.Year, tags.Genre};
}

void CopyFixtures(const ScanTestFolder& place, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        fs::copy_file(kMedia / name, place / name);
    }
}

TEST(AudioTagScanTest, BothChoicesGiveTheSameFieldsForAFileWithOnlyId3v1) {
    using test::MakeTag;
    using test::TagFields;
    const std::string full(30, 'z');
    TagFields blanks{"Song", "Band", "", "2001", "Comment", 17};
    blanks.filler = ' ';
    const std::vector<TagFields> tags{
        {"Title", "Artist", "Album", "1999", "Comment", 17},
        {"\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2", "Dvo\xF8\xE1k", "", "", "\x8A\x9A", 67},
        {std::string_view("Ab \0cd", 6), full, full, "98", "v1", 255},
        {"\x1B]0;x\x07", "a\nb\tc\x7F", "\x81x\x98", "", "", 148},
        blanks,
    };
    ScanTestFolder place;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        place.File("v1-" + std::to_string(i) + ".mp3", std::string(300, '\xFF') + MakeTag(tags[i]));
    }
    place.File("untagged.mp3", std::string(300, '\xFF'));
    const Walked mp3 = Walk(place.Path(), true, false);
    const Walked all = Walk(place.Path(), true, true);
    for (std::size_t i = 0; i <= tags.size(); ++i) {
        const std::string name =
            i < tags.size() ? "v1-" + std::to_string(i) + ".mp3" : std::string("untagged.mp3");
        EXPECT_EQ(Fields(TagsOf(all.record, name)), Fields(TagsOf(mp3.record, name))) << name;
    }
    EXPECT_EQ(TagsOf(all.record, "v1-1.mp3").Title, "Žluťoučký kůň");
    EXPECT_EQ(TagsOf(all.record, "v1-1.mp3").Genre, "Phychedelic");
    EXPECT_EQ(all.result.unreadableTags, 0u);
}

TEST(AudioTagScanTest, Id3v2GoesBeforeId3v1FieldByField) {
    ScanTestFolder place;
    CopyFixtures(place, {"song-both.mp3"});
    const std::vector<std::string> mp3{"Old title",   "Old artist", "Old album",
                                       "Old comment", "1999",       "Phychedelic"};
    const std::vector<std::string> all{"New title",   "New artist", "Old album",
                                       "Old comment", "1999",       "Phychedelic"};
    EXPECT_EQ(Fields(TagsOf(Walk(place.Path(), true, false).record, "song-both.mp3")), mp3);
    EXPECT_EQ(Fields(TagsOf(Walk(place.Path(), true, true).record, "song-both.mp3")), all);
}

TEST(AudioTagScanTest, EveryFormatIsReadOnlyWithItsChoiceAndBrokenFilesAreCounted) {
    ScanTestFolder place;
    CopyFixtures(place, {"song.flac", "song.m4a", "song-id3v2.mp3", "truncated.flac",
                         "crafted.flac", "truncated.m4a"});
    const struct {
        bool mp3, allTags;
        const char* flacTitle;
        const char* mp3Title;
        std::size_t unreadable;
    } cases[] = {
        {true, true, "Píseň FLAC", "Píseň o zemi", 3},
        {true, false, "", "", 0}, // the file has no ID3v1 tag
        {false, true, "", "", 0}, // every format only along with MP3
        {false, false, "", "", 0},
    };
    for (const auto& c : cases) {
        const Walked walked = Walk(place.Path(), c.mp3, c.allTags);
        EXPECT_EQ(TagsOf(walked.record, "song.flac").Title, c.flacTitle) << c.mp3 << c.allTags;
        EXPECT_EQ(TagsOf(walked.record, "song-id3v2.mp3").Title, c.mp3Title) << c.mp3 << c.allTags;
        EXPECT_EQ(walked.result.unreadableTags, c.unreadable) << c.mp3 << c.allTags;
        // A broken file keeps its row, without tags.
        EXPECT_EQ(Fields(TagsOf(walked.record, "truncated.flac")), std::vector<std::string>(6));
    }
}

// A song is opened for its tags only when its listing says it is a regular file, and the opened
// file is looked at again: a pipe is never opened (opening one for reading would wait for a
// writer), a link is not followed, and a folder under a song's name is walked as a folder.
TEST(AudioTagScanTest, OnlyRegularFilesAreOpenedForTheirTags) {
    ScanTestFolder place;
    CopyFixtures(place, {"song.flac"});
    ASSERT_EQ(::mkfifo((place / "pipe.flac").c_str(), 0600), 0);
    fs::create_symlink(place / "song.flac", place / "link.flac");
    place.Folder("album.flac");
    fs::copy_file(kMedia / "song.flac", place / "album.flac/inside.flac");
    const Walked walked = Walk(place.Path(), true, true);
    EXPECT_EQ(TagsOf(walked.record, "song.flac").Title, "Píseň FLAC");
    EXPECT_EQ(TagsOf(walked.record, "inside.flac").Title, "Píseň FLAC");
    for (const char* unread : {"pipe.flac", "link.flac", "album.flac"}) {
        EXPECT_EQ(Fields(TagsOf(walked.record, unread)), std::vector<std::string>(6)) << unread;
    }
    bool albumIsFolder = false;
    for (std::size_t row = 1; row < walked.record.items.ItemCount(); ++row) {
        const CdItem item = walked.record.items[row].ToCdItem();
        albumIsFolder = albumIsFolder || (item.actualName == "album.flac" && !item.isFile);
    }
    EXPECT_TRUE(albumIsFolder);
    EXPECT_EQ(walked.result.unreadableTags, 2u); // the pipe and the link
}

// The walk reads some files' tags itself and leaves the others, opened, to the thread that
// builds the rows: each row must still get its own file's tags, read on one thread here.
TEST(AudioTagScanTest, EveryRowGetsItsOwnFilesTagsWhicheverThreadReadThem) {
    ScanTestFolder place;
    const std::vector<std::string> songs{
        "song-id3v2.mp3", "song-both.mp3", "song-id3v1.mp3", "song.flac", "song.ogg",
        "song.opus",      "song.m4a",      "song.wma",       "song.wav",  "song.aiff",
        "truncated.flac", "crafted.flac",  "truncated.m4a"};
    // Enough folders that the files left to the builder fill many batches.
    constexpr int kFolders = 40;
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string album = "Album " + std::to_string(folder) + "/";
        place.Folder(album);
        // Songs in another order in every folder, so a row given a neighbour's tags differs.
        for (std::size_t i = 0; i < songs.size(); ++i) {
            const std::string& song = songs[(i + folder) % songs.size()];
            fs::copy_file(kMedia / song, place / (album + std::to_string(i) + "-" + song));
        }
        place.File(album + "cover.jpg", "not a song");
        fs::copy_file(kMedia / "song-both.mp3", place / (album + ".hidden.mp3"));
    }
    WalkOptions options;
    options.mp3 = true;
    options.allTags = true;
    FileTagReader oneByOne(options);
    std::size_t rowsWithTags = 0;
    const Walked all = Walk(place.Path(), true, true);
    const Walked none = Walk(place.Path(), false, false);
    ASSERT_EQ(all.record.items.ItemCount(), none.record.items.ItemCount());
    // The root, and in each folder its row, the songs, the cover and the hidden song.
    ASSERT_EQ(all.record.items.ItemCount(), 1 + kFolders * (1 + songs.size() + 2));
    for (std::size_t row = 1; row < all.record.items.ItemCount(); ++row) {
        const CdItem item = all.record.items[row].ToCdItem();
        const CdItem plain = none.record.items[row].ToCdItem();
        ASSERT_EQ(item.key, plain.key);
        ASSERT_EQ(item.location + item.actualName, plain.location + plain.actualName);
        if (!item.isFile) {
            continue;
        }
        struct stat info {};
        const std::string path = item.location + item.actualName;
        const FileDescriptor fd = OpenRegularFileAt(AT_FDCWD, path.c_str());
        ASSERT_TRUE(!fd.valid() || ::fstat(fd.get(), &info) == 0);
        const TagTexts* expected =
            oneByOne.Read(fd.get(), static_cast<std::uint64_t>(info.st_size), item.actualName);
        const std::vector<std::string> read = Fields(item.mp3);
        EXPECT_EQ(read, expected != nullptr
                            ? std::vector<std::string>(expected->begin(), expected->end())
                            : std::vector<std::string>(6))
            << path;
        rowsWithTags += expected != nullptr && !read[0].empty() ? 1 : 0;
    }
    EXPECT_EQ(all.result.unreadableTags, oneByOne.unreadable());
    EXPECT_EQ(all.result.unreadableTags, kFolders * 3u);
    // Every song but the broken ones, and the hidden one, whose ID3v2 tag is read (only ID3v1
    // passes hidden files by).
    EXPECT_EQ(rowsWithTags, kFolders * 11u);
}

TEST(AudioTagScanTest, TheChoiceIsNotedInTheRootCommentAndReadBack) {
    ScanOptions options;
    options.filter = {"flac", "mp3"};
    options.allTags = true;
    const std::string noted = ScanInformationText(options, "1.2.2026", "10:00:00");
    EXPECT_NE(noted.find("*Značky všech zvukových formátů\r\n"), std::string::npos);
    const std::optional<ScanOptions> read = ScanChoicesNotedIn(noted);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->mp3);
    EXPECT_TRUE(read->allTags);

    options.mp3 = false; // without MP3 tags no tags are read, so none is noted
    const std::string without = ScanInformationText(options, "1.2.2026", "10:00:00");
    EXPECT_EQ(without.find("Značky"), std::string::npos);
    EXPECT_FALSE(ScanChoicesNotedIn(without)->allTags);
    options.mp3 = true;
    options.allTags = false;
    EXPECT_FALSE(ScanChoicesNotedIn(ScanInformationText(options, "1.2.2026", "10:00:00"))->allTags);
}

} // namespace
} // namespace kartotex
