/*
 * Tests reading an ID3v1 tag from the last 128 bytes of a file through clsMP3, which can be given
 * a path, a folder descriptor with a name, or an open FileWindow. Each test writes files into a
 * temporary folder, sometimes with a tag built by MakeTag from TagFields, and then checks the
 * reader's text fields. The tests cover the search for the tag, field trimming, genre lookup,
 * control bytes, Windows-1250 text, unreadable or refused files, and clearing between files. A
 * reader with no readable tag reports empty texts and a year of four blanks.
 */
#include "core/base/FileBytes.h"
#include "core/filedetails/FileWindow.h"
#include "core/scan/clsMP3.h"
#include "support/Id3v1Tag.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

using test::MakeTag;
using test::TagFields;

class Mp3TagTest : public ::testing::Test {
  protected:
    fs::path Write(const std::string& name, std::string_view bytes) {
        const fs::path file = folder_ / name;
        test::WriteFile(file, bytes);
        return file;
    }

    // An MP3 file: some audio bytes followed by the tag.
    fs::path WriteTagged(const std::string& name, const TagFields& fields) {
        // The 500 leading 0xFF bytes put the tag at the end of a longer file, so the reader must
        // seek to it.
        return Write(name, std::string(500, '\xFF') + MakeTag(fields));
    }

    // SetFilename reads the tag at once, so the reader comes back already filled.
    static clsMP3 Read(const fs::path& file) {
        clsMP3 reader;
        reader.SetFilename(file);
        return reader;
    }

    static void ExpectNoTag(const clsMP3& reader) {
        EXPECT_EQ(reader.Title(), "");
        EXPECT_EQ(reader.Artist(), "");
        EXPECT_EQ(reader.Album(), "");
        EXPECT_EQ(reader.Comment(), "");
        EXPECT_EQ(reader.Genre(), "");
        // The year is four characters even when there is no tag, unlike the other fields, which
        // are empty.
        EXPECT_EQ(reader.Year(), "    ");
    }

    test::TempFolder folder_;
};

TEST_F(Mp3TagTest, ReadsEveryFieldOfTheTagAtTheEnd) {
    // A "TAG" inside the audio data must not be taken for the tag.
    const fs::path file =
        Write("song.mp3", "TAG" + std::string(300, 'x') +
                              MakeTag({"Title", "Artist", "Album", "1999", "Comment", 17}));
    const clsMP3 reader = Read(file);
    EXPECT_EQ(reader.Filename(), file);
    EXPECT_EQ(reader.Title(), "Title");
    EXPECT_EQ(reader.Artist(), "Artist");
    EXPECT_EQ(reader.Album(), "Album");
    EXPECT_EQ(reader.Year(), "1999");
    EXPECT_EQ(reader.Comment(), "Comment");
    // Genre byte 17 is shown by its name rather than its number.
    EXPECT_EQ(reader.Genre(), "Rock");
}

TEST_F(Mp3TagTest, GenreByteIndexesTheGenreNames) {
    const struct {
        unsigned char genre;
        const char* name;
    } cases[] = {
        {0, "Blues"}, {17, "Rock"}, {67, "Phychedelic"}, {117, "power Ballad"}, {147, "Synth Pop"},
        {148, ""},    {255, ""}};
    for (const auto& c : cases) {
        const clsMP3 reader = Read(WriteTagged("g.mp3", {.title = "T", .genre = c.genre}));
        EXPECT_EQ(reader.Genre(), c.name) << int(c.genre);
        EXPECT_EQ(reader.Title(), "T");
    }
    // GenreNames can also be indexed directly, without a file.
    EXPECT_STREQ(GenreNames()[136], "Christian Gangsta Rap");
    EXPECT_STREQ(GenreNames()[140], "Comteporary Christian");
}

TEST_F(Mp3TagTest, TextFieldsEndAtTheirFirstNulAndLoseTrailingBlanks) {
    // A leading blank and an inner double blank are kept; only the text after the first NUL and
    // trailing blanks are removed.
    const clsMP3 nulPadded = Read(WriteTagged("a.mp3", {"Song", " The Band", "A  B", "2001", "x"}));
    EXPECT_EQ(nulPadded.Title(), "Song");
    EXPECT_EQ(nulPadded.Artist(), " The Band");
    EXPECT_EQ(nulPadded.Album(), "A  B");
    EXPECT_EQ(nulPadded.Comment(), "x");

    // With blank filler, the comment's NUL ends it at "Comment ", and the trailing blank is then
    // trimmed.
    TagFields blanks{"Song", "Band", "", "2001", std::string_view("Comment \0 \0", 11)};
    blanks.filler = ' ';
    const clsMP3 blankPadded = Read(WriteTagged("b.mp3", blanks));
    EXPECT_EQ(blankPadded.Title(), "Song");
    EXPECT_EQ(blankPadded.Album(), "");
    EXPECT_EQ(blankPadded.Comment(), "Comment");

    // ID3v1.1 keeps the track number in the comment's last byte, behind a NUL.
    const std::string full(30, 'z');
    // A 30-byte artist with no NUL is read in full, and the title stops at its NUL before the
    // trailing blank is trimmed.
    const clsMP3 v11 = Read(WriteTagged(
        "c.mp3", {std::string_view("Ab \0cd", 6), full, full, "",
                  std::string_view("v1 comment\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x03", 30)}));
    EXPECT_EQ(v11.Title(), "Ab");
    EXPECT_EQ(v11.Artist(), full);
    EXPECT_EQ(v11.Comment(), "v1 comment");
    // A comment that holds only a track byte behind NULs reads as empty.
    const std::string emptyComment = std::string(29, '\0') + '\x02';
    const clsMP3 noComment = Read(WriteTagged("d.mp3", {.title = "T", .comment = emptyComment}));
    EXPECT_EQ(noComment.Comment(), "");
}

TEST_F(Mp3TagTest, NoControlByteReachesATagText) {
    const clsMP3 reader = Read(WriteTagged(
        "e.mp3", {"\x1B]0;owned\x07", "a\nb\tc\x7F", "\x81\x83x\x88\x90\x98", "1999", "\x1B"}));
    // As the expectations show, control bytes become blanks, and the blanks they leave at the end
    // are then trimmed away.
    EXPECT_EQ(reader.Title(), " ]0;owned");
    EXPECT_EQ(reader.Artist(), "a b c");
    EXPECT_EQ(reader.Album(), "  x");
    // The comment's single control byte becomes a blank, which is then trimmed, so the comment is
    // empty.
    EXPECT_EQ(reader.Comment(), "");
}

TEST_F(Mp3TagTest, ReadsAFileOfAnOpenFolderByItsName) {
    WriteTagged("song.mp3", {"Title", "Artist", "Album", "2000", "Comment", 17});
    const int folderFd = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    clsMP3 reader;
    // The name is opened relative to the folder descriptor, while Filename reports the third
    // argument.
    reader.SetFileIn(folderFd, "song.mp3", "/shown/song.mp3");
    EXPECT_EQ(reader.Title(), "Title");
    EXPECT_EQ(reader.Filename(), "/shown/song.mp3");
    // A name that fails to open clears the fields left by the previous file.
    reader.SetFileIn(folderFd, "missing.mp3", "/shown/missing.mp3");
    EXPECT_EQ(reader.Title(), "");
    ::close(folderFd);
}

TEST_F(Mp3TagTest, YearIsReturnedExactlyAsStored) {
    // Unused year bytes come back as NULs, not trimmed and not turned into blanks.
    EXPECT_EQ(Read(WriteTagged("nul.mp3", {.title = "T"})).Year(), std::string(4, '\0'));
    EXPECT_EQ(Read(WriteTagged("short.mp3", {.title = "T", .year = "98"})).Year(),
              std::string("98\0\0", 4));
    // Blank filler is returned as blanks, the same text a missing tag gives.
    TagFields blank{.title = "T", .year = "", .filler = ' '};
    EXPECT_EQ(Read(WriteTagged("blank.mp3", blank)).Year(), "    ");
}

TEST_F(Mp3TagTest, TagBytesAreWindows1250) {
    // "Žluťoučký kůň" and "Dvořák" byte by byte in Windows-1250.
    const clsMP3 reader = Read(WriteTagged("cz.mp3", {"\x8Elu\x9Do"
                                                      "u\xE8k\xFD k\xF9\xF2",
                                                      "Dvo\xF8\xE1k", "", "", "\x8A\x9A", 32}));
    EXPECT_EQ(reader.Title(), "Žluťoučký kůň");
    EXPECT_EQ(reader.Artist(), "Dvořák");
    EXPECT_EQ(reader.Comment(), "Šš");
    EXPECT_EQ(reader.Genre(), "Classical");
}

// Each file is refused for a different reason: too short, empty, no marker, a lowercase "tag"
// marker, a missing path, or a directory.
TEST_F(Mp3TagTest, FilesWithoutAReadableTagGiveBlankFields) {
    const std::string tag = MakeTag({"Title", "Artist", "Album", "2000", "Comment", 17});
    ExpectNoTag(Read(Write("short.mp3", tag.substr(0, 100))));
    ExpectNoTag(Read(Write("empty.mp3", "")));
    ExpectNoTag(Read(Write("notag.mp3", std::string(1000, 'x'))));
    ExpectNoTag(Read(Write("lower.mp3", "tag" + tag.substr(3))));
    ExpectNoTag(Read(folder_ / "missing.mp3"));
    fs::create_directory(folder_ / "folder.mp3");
    ExpectNoTag(Read(folder_ / "folder.mp3"));

    // A file of exactly 128 bytes is all tag.
    EXPECT_EQ(Read(Write("exact.mp3", tag)).Title(), "Title");
}

TEST_F(Mp3TagTest, HiddenFilesAndSymbolicLinksAreNotRead) {
    const TagFields fields{"Title", "Artist", "Album", "2000", "Comment", 17};
    // A name that begins with a dot is not read, even with a valid tag inside.
    ExpectNoTag(Read(WriteTagged(".hidden.mp3", fields)));

    const fs::path target = WriteTagged("target.mp3", fields);
    fs::create_symlink(target, folder_ / "link.mp3");
    // The link's target is read normally by its own name, so the blank fields come from the link
    // itself being refused.
    ExpectNoTag(Read(folder_ / "link.mp3"));
    EXPECT_EQ(Read(target).Title(), "Title");
}

TEST_F(Mp3TagTest, EachFileStartsFromBlankFields) {
    clsMP3 reader;
    reader.SetFilename(WriteTagged("one.mp3", {"Title", "Artist", "Album", "2000", "Comment", 1}));
    ASSERT_EQ(reader.Genre(), "Classic Rock");
    const fs::path untagged = Write("two.mp3", std::string(300, 'x'));
    // The second file has no tag, so blank fields prove that the reader resets itself instead of
    // keeping the values of the file before.
    reader.SetFilename(untagged);
    EXPECT_EQ(reader.Filename(), untagged);
    ExpectNoTag(reader);
}

TEST_F(Mp3TagTest, AFileReadOpenGivesWhatItsNameGives) {
    const std::string tag = MakeTag({"Title", "Artist", "Album", "2000", "Comment", 17});
    // This list covers a tagged file, a file that is all tag, a file one byte short of a tag, an
    // empty file, an untagged file and a hidden file, so both ways of reading are compared on
    // every outcome.
    const std::vector<fs::path> files{
        WriteTagged("tagged.mp3", {"Píseň", "Kůň", "", "1999", "Komentář", 67}),
        Write("exact.mp3", tag),
        Write("short.mp3", tag.substr(0, 127)),
        Write("empty.mp3", ""),
        Write("notag.mp3", std::string(1000, 'x')),
        WriteTagged(".hidden.mp3", {"Title", "Artist", "Album", "2000", "Comment", 17}),
    };
    const auto fields = [](const clsMP3& reader) {
        return std::vector<std::string>{reader.Title(),   reader.Artist(), reader.Album(),
                                        reader.Comment(), reader.Year(),   reader.Genre()};
    };
    for (const fs::path& file : files) {
        // FileDescriptor owns the descriptor and closes it at the end of each pass.
        const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        clsMP3 open;
        // The window spans the whole file, so the reader finds the tag at the window's end, just
        // as it does by path.
        FileWindow window(fd.get(), fs::file_size(file));
        open.SetOpenFile(window, file);
        EXPECT_EQ(fields(open), fields(Read(file))) << file;
        EXPECT_EQ(open.Filename(), file);
    }
    clsMP3 none;
    // A window over no descriptor (-1) gives blank fields, even with a nonzero length.
    FileWindow nothingOpen(-1, 1000);
    none.SetOpenFile(nothingOpen, folder_ / "missing.mp3");
    ExpectNoTag(none);
}

// A reader that has never been given a file still gives the blank defaults.
TEST(Mp3Tag, NoFileSetGivesBlankFields) {
    const clsMP3 reader;
    EXPECT_EQ(reader.Title(), "");
    EXPECT_EQ(reader.Year(), "    ");
}

} // namespace
} // namespace kartotex
