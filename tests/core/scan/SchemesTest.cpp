/*
 * Tests the scheme-file functions against a real file in a fresh temporary folder. The file starts
 * missing, so the first read writes the built-in text, and later calls edit that file in place.
 * Filters are addressed by zero-based index among the '#' header lines, and their entries are the
 * lines under each header. Edits are checked both through the raw bytes from FileBytes and through
 * the parsed lines from Lines, which pins the stored CR LF layout as well as the parsed view.
 * Injected write faults and a folder standing where the file should be cover the error numbers.
 */
#include "core/scan/Schemes.h"

#include "core/base/Files.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

// The built-in file byte by byte: Windows-1250, CR LF.
const std::string kBuiltIn =
    "#Standartn\xED\r\nmp3\r\nexe\r\nrar\r\nzip\r\narj\r\nace\r\n001\r\n"
    "#Dokumenty\r\ndoc\r\ntxt\r\n"
    "#Arch\xEDvy\r\nexe\r\nrar\r\nzip\r\narj\r\nace\r\n001\r\n"
    "#Multimedia (hudba)\r\nwav\r\nxm\r\nmod\r\nmid\r\nmp3\r\nwma\r\nexe\r\n"
    "ram\r\ns3m\r\n"
    "#Multimedia (video)\r\nmpeg\r\nmpg\r\navi\r\nexe\r\nram\r\n"
    "#Multimedia (v\x9A"
    "e)\r\nram\r\nmpeg\r\nmpg\r\navi\r\nxm\r\nmod\r\nwav\r\nmid\r\nmp3\r\n"
    "exe\r\ns3m\r\nwma\r\n";

// Entry lists of the last three built-in filters, in file order. Tests reuse them to show that
// these filters come through edits to their neighbours unchanged.
const Entries kMusic = {"wav", "xm", "mod", "mid", "mp3", "wma", "exe", "ram", "s3m"};
const Entries kVideo = {"mpeg", "mpg", "avi", "exe", "ram"};
const Entries kAll = {"ram", "mpeg", "mpg", "avi", "xm",  "mod",
                      "wav", "mid",  "mp3", "exe", "s3m", "wma"};

class SchemesTest : public ::testing::Test {
  protected:
    void WriteFile(const std::string& bytes) { test::WriteFile(file_, bytes); }
    // Returns the raw bytes on disk, or a marker when the read fails. A missing file therefore
    // compares unequal to any expected content rather than equal to an empty string.
    std::string FileBytes() const {
        const FileContent content = ReadWholeFile(file_);
        return content.read() ? content.bytes : "<missing>";
    }

    // Fails the current test if the read reports any error. A read of a missing file also writes
    // the built-ins, so calling this can create the file.
    SchemeLines Lines() {
        SchemesRead read = ReadSchemes(file_);
        EXPECT_EQ(read.errorNumber, 0);
        return read.lines;
    }

    test::TempFolder folder_;
    // Nothing exists at this path until a test writes it, so the first call either meets the
    // test's own bytes or creates the built-ins.
    fs::path file_ = folder_ / kSchemesFileName;
};

// The first read creates the file from BuiltInSchemesFile. Its 47 lines are 6 headers plus 41
// entries (7+2+6+9+5+12). Index 6 names no filter and yields no entries, and no temporary file is
// left beside the schemes file.
TEST_F(SchemesTest, MissingFileGetsTheSixBuiltInFilters) {
    ASSERT_EQ(BuiltInSchemesFile(), kBuiltIn);
    const SchemesRead read = ReadSchemes(file_);
    ASSERT_EQ(read.errorNumber, 0);
    EXPECT_EQ(FileBytes(), kBuiltIn);
    EXPECT_EQ(read.lines.size(), 47u);
    EXPECT_EQ(SchemeNames(read.lines),
              Entries({"Standartní", "Dokumenty", "Archívy", "Multimedia (hudba)",
                       "Multimedia (video)", "Multimedia (vše)"}));
    EXPECT_EQ(SchemeEntries(read.lines, 0),
              Entries({"mp3", "exe", "rar", "zip", "arj", "ace", "001"}));
    // The sort ignores case and places "001" first, because digits order before letters.
    EXPECT_EQ(SortedSchemeEntries(SchemeEntries(read.lines, 0)),
              Entries({"001", "ace", "arj", "exe", "mp3", "rar", "zip"}));
    EXPECT_EQ(SchemeEntries(read.lines, 5), kAll);
    EXPECT_EQ(SchemeEntries(read.lines, 6), Entries());
    EXPECT_FALSE(fs::exists(folder_ / "schemes.$$$"));
}

// An existing file is neither merged with nor replaced by the built-ins. Bare LF endings and a
// missing final line break are parsed as they are, and the file is not rewritten by reading it.
TEST_F(SchemesTest, AnExistingFileIsReadAsItIs) {
    WriteFile("#Jen\nogg");
    const SchemesRead read = ReadSchemes(file_);
    EXPECT_EQ(read.errorNumber, 0);
    EXPECT_EQ(read.lines, SchemeLines({"#Jen", "ogg"}));
    EXPECT_EQ(FileBytes(), "#Jen\nogg");
}

// Deleting index 2 removes its header and every line up to the next header. The expected bytes are
// the built-in text with exactly that block cut out, so every other filter keeps its CR LF bytes.
TEST_F(SchemesTest, DeletingAFilterKeepsTheOthersWhole) {
    ASSERT_EQ(DeleteScheme(file_, 2), 0);
    const SchemeLines lines = Lines();
    EXPECT_EQ(SchemeNames(lines), Entries({"Standartní", "Dokumenty", "Multimedia (hudba)",
                                           "Multimedia (video)", "Multimedia (vše)"}));
    EXPECT_EQ(SchemeEntries(lines, 2), kMusic);
    EXPECT_EQ(SchemeEntries(lines, 3), kVideo);
    EXPECT_EQ(SchemeEntries(lines, 4), kAll);
    const std::string archives = "#Arch\xEDvy\r\nexe\r\nrar\r\nzip\r\narj\r\nace\r\n001\r\n";
    std::string expected = kBuiltIn;
    expected.erase(expected.find(archives), archives.size());
    EXPECT_EQ(FileBytes(), expected);

    // The last filter ends at the end of the file; a filter that does not exist changes nothing.
    ASSERT_EQ(DeleteScheme(file_, 4), 0);
    ASSERT_EQ(DeleteScheme(file_, 9), 0);
    EXPECT_EQ(SchemeNames(Lines()),
              Entries({"Standartní", "Dokumenty", "Multimedia (hudba)", "Multimedia (video)"}));
    EXPECT_EQ(SchemeEntries(Lines(), 3), kVideo);
}

// The extension is matched without regard to case ("EXE" removes "exe"), but only inside filter 2.
// Filter 0 also lists exe and keeps it, and the file loses exactly one line, going from 47 to 46.
TEST_F(SchemesTest, DeletingAnEntryTouchesOnlyItsFilter) {
    ASSERT_EQ(DeleteExtension(file_, 2, "EXE"), 0);
    const SchemeLines lines = Lines();
    EXPECT_EQ(SchemeEntries(lines, 2), Entries({"rar", "zip", "arj", "ace", "001"}));
    EXPECT_EQ(SchemeEntries(lines, 0), Entries({"mp3", "exe", "rar", "zip", "arj", "ace", "001"}));
    EXPECT_EQ(SchemeEntries(lines, 3), kMusic);
    EXPECT_EQ(SchemeEntries(lines, 4), kVideo);
    EXPECT_EQ(SchemeEntries(lines, 5), kAll);
    EXPECT_EQ(lines.size(), 46u);
}

// Every line of filter 0 equal to the text in any case is removed. A line that only contains it
// ("Mp3x") stays, and so does the same entry in filter B.
TEST_F(SchemesTest, DeletingAnEntryRemovesEveryCopyOfIt) {
    WriteFile("#A\r\nmp3\r\nMP3\r\nogg\r\nMp3x\r\n#B\r\nmp3\r\n");
    ASSERT_EQ(DeleteExtension(file_, 0, "mP3"), 0);
    EXPECT_EQ(FileBytes(), "#A\r\nogg\r\nMp3x\r\n#B\r\nmp3\r\n");
}

// A new entry is inserted directly after the header, ahead of the existing entries, and the call
// reports Added with error 0.
TEST_F(SchemesTest, AddedEntryBecomesTheFiltersFirstLine) {
    const ExtensionAddResult added = AddExtension(file_, 1, "pdf");
    EXPECT_EQ(added.outcome, ExtensionAddOutcome::Added);
    EXPECT_EQ(added.errorNumber, 0);
    EXPECT_EQ(SchemeEntries(Lines(), 1), Entries({"pdf", "doc", "txt"}));

    // Typed text is stored in the code page, not as UTF-8. The check looks for the encoded bytes
    // right after the header, followed by the entry added before them.
    ASSERT_EQ(AddExtension(file_, 1, "řež").outcome, ExtensionAddOutcome::Added);
    EXPECT_NE(FileBytes().find("#Dokumenty\r\n\xF8"
                               "e\x9E\r\npdf\r\n"),
              std::string::npos);
}

// Adding an entry that filter 0 already holds, in any letter case, is refused with AlreadyListed
// and error 0. Empty text, and a filter index past the end, give Unchanged. Only the accepted
// "doc" changes the file: it lands before the first "mp3", which is filter 0's first entry.
TEST_F(SchemesTest, AddingAnEntryTheFilterShowsIsRefused) {
    ASSERT_EQ(ReadSchemes(file_).errorNumber, 0);
    for (const char* typed : {"MP3", "mp3", "Exe"}) {
        const ExtensionAddResult result = AddExtension(file_, 0, typed);
        EXPECT_EQ(result.outcome, ExtensionAddOutcome::AlreadyListed) << typed;
        EXPECT_EQ(result.errorNumber, 0);
    }
    // "doc" is in another filter only.
    EXPECT_EQ(AddExtension(file_, 0, "doc").outcome, ExtensionAddOutcome::Added);
    EXPECT_EQ(AddExtension(file_, 0, "").outcome, ExtensionAddOutcome::Unchanged);
    EXPECT_EQ(AddExtension(file_, 6, "ogg").outcome, ExtensionAddOutcome::Unchanged);
    std::string expected = kBuiltIn;
    expected.insert(expected.find("mp3"), "doc\r\n");
    EXPECT_EQ(FileBytes(), expected);
}

// A typed line starting with '#' is written as it is, so it becomes a new header right after
// Dokumenty's header. Filter 1 is left empty, the new filter takes index 2 and owns doc and txt,
// and the filter count rises from six to seven.
TEST_F(SchemesTest, EntryTypedWithAHashStartsAFilter) {
    ASSERT_EQ(AddExtension(file_, 1, "#Nový").outcome, ExtensionAddOutcome::Added);
    const SchemeLines lines = Lines();
    EXPECT_EQ(SchemeEntries(lines, 1), Entries());
    EXPECT_EQ(SchemeNames(lines)[2], "Nový");
    EXPECT_EQ(SchemeEntries(lines, 2), Entries({"doc", "txt"}));
    EXPECT_EQ(SchemeNames(lines).size(), 7u);
}

// Each new filter is appended as '#name' at the end of the file, after the CR LF the last line
// lacked. A repeated name is written a second time, while an empty name adds nothing.
TEST_F(SchemesTest, NewFilterIsAppendedWithoutNameCheck) {
    WriteFile("#A\r\nmp3");
    ASSERT_EQ(CreateScheme(file_, "Sbírka"), 0);
    ASSERT_EQ(CreateScheme(file_, "Sbírka"), 0);
    ASSERT_EQ(CreateScheme(file_, ""), 0);
    EXPECT_EQ(FileBytes(), "#A\r\nmp3\r\n#Sb\xEDrka\r\n#Sb\xEDrka\r\n");
    EXPECT_EQ(SchemeNames(Lines()), Entries({"A", "Sbírka", "Sbírka"}));
}

// Each CR and each LF in typed text becomes one space. "B\r\n#C" therefore turns into "B  #C",
// with two spaces and no second header, and the entry lands as the single line "mp3 exe".
TEST_F(SchemesTest, TypedLineBreaksCannotAddLines) {
    WriteFile("#A\r\n");
    ASSERT_EQ(CreateScheme(file_, "B\r\n#C"), 0);
    ASSERT_EQ(AddExtension(file_, 0, "mp3\nexe").outcome, ExtensionAddOutcome::Added);
    EXPECT_EQ(FileBytes(), "#A\r\nmp3 exe\r\n#B  #C\r\n");
}

// Lines before the first '#' belong to no filter and are copied byte for byte by each rewrite.
// Lines from the first header on are written back with CR LF, as the lone LF after "exe" shows.
TEST_F(SchemesTest, LinesBeforeTheFirstHeaderSurviveEveryRewrite) {
    // Stored bytes, also those the code page's encoder would not give back (0xFE), and a lone LF.
    const std::string preamble = "Moje filtry\r\n\r\nmp3 \xFE\xFF\x81\r\n";
    WriteFile(preamble + "#A\r\nmp3\r\nexe\n#B\r\nogg");
    EXPECT_EQ(SchemeEntries(Lines(), 0), Entries({"mp3", "exe"}));

    ASSERT_EQ(DeleteExtension(file_, 0, "MP3"), 0);
    EXPECT_EQ(FileBytes(), preamble + "#A\r\nexe\r\n#B\r\nogg\r\n");
    // Adding to filter 1 (B) puts wav ahead of ogg, and CreateScheme appends C. Deleting filter 0
    // then removes A with its entry, leaving the preamble directly before B.
    ASSERT_EQ(AddExtension(file_, 1, "wav").outcome, ExtensionAddOutcome::Added);
    ASSERT_EQ(CreateScheme(file_, "C"), 0);
    ASSERT_EQ(DeleteScheme(file_, 0), 0);
    EXPECT_EQ(FileBytes(), preamble + "#B\r\nwav\r\nogg\r\n#C\r\n");
}

// SchemeNames works on lines held in memory, with no file involved. A header's name ends at its
// first comma, so "#," gives an empty name, yet that header still counts as filter 2.
TEST_F(SchemesTest, NameWithACommaShowsUpToTheComma) {
    const SchemeLines lines = {"#Hudba, video", "mp3", "#Texty", "txt", "#,", "x"};
    EXPECT_EQ(SchemeNames(lines), Entries({"Hudba", "Texty", ""}));
    EXPECT_EQ(SchemeEntries(lines, 1), Entries({"txt"}));
    EXPECT_EQ(SchemeEntries(lines, 2), Entries({"x"}));
}

// Holding the four rewrites as functions lets one loop cover them all. AddExtension is reduced to
// its error number so it fits the same signature.
TEST_F(SchemesTest, FailedRewriteLeavesTheFileAlone) {
    const std::string custom = "#Vlastní\r\nogg\r\n";
    WriteFile(custom);
    // The first write of each rewrite fails, as on a failing disk: error 57, the file as it was.
    const std::function<int()> rewrites[] = {
        [&] { return DeleteScheme(file_, 0); },
        [&] { return CreateScheme(file_, "Nový"); },
        [&] { return DeleteExtension(file_, 0, "ogg"); },
        [&] { return AddExtension(file_, 0, "wav").errorNumber; },
    };
    for (const auto& rewrite : rewrites) {
        // The fault is armed just before the call and disarmed right after it, so any fault the
        // call did not use cannot reach the FileBytes check or the next rewrite.
        test::FileChangeFaults::Arm(1, test::FileChangeFaults::Fault::Fail);
        const int errorNumber = rewrite();
        test::FileChangeFaults::Disarm();
        EXPECT_EQ(errorNumber, 57);
        EXPECT_EQ(FileBytes(), custom);
    }
    // No copy left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

// A folder standing where the file should be gives 75 and is not replaced by the built-ins. A
// missing parent folder gives 76 with no lines, so the built-ins are not written there either.
TEST_F(SchemesTest, UnreadableFileIsAnErrorNotTheBuiltIns) {
    fs::create_directory(file_);
    EXPECT_EQ(ReadSchemes(file_).errorNumber, 75);
    EXPECT_TRUE(fs::is_directory(file_));

    const SchemesRead noFolder = ReadSchemes(folder_ / "missing" / kSchemesFileName);
    EXPECT_EQ(noFolder.errorNumber, 76);
    EXPECT_TRUE(noFolder.lines.empty());
}

// For ENOENT the result depends on the path: 53 when the file's folder exists (the test temporary
// folder), and 76 when its parent folders are missing too. Access and read-only errors both give
// 70.
TEST(SchemeErrorNumber, MapsSystemErrorsToTheProgramsNumbers) {
    const fs::path here = fs::path(::testing::TempDir()) / "x.idx";
    EXPECT_EQ(SchemeErrorNumber(ENOENT, here), 53);
    EXPECT_EQ(SchemeErrorNumber(ENOENT, here / "no" / "x.idx"), 76);
    EXPECT_EQ(SchemeErrorNumber(EACCES, here), 70);
    EXPECT_EQ(SchemeErrorNumber(EROFS, here), 70);
    EXPECT_EQ(SchemeErrorNumber(ENOSPC, here), 61);
    EXPECT_EQ(SchemeErrorNumber(EISDIR, here), 75);
}

// The sort is stable and ignores case. Entries equal apart from case keep their input order
// ("MP3", "mp3", "Mp3"). A letter with a mark sorts after the plain letter: "ct" comes before
// "čt", and "Z" before "Ž".
TEST(SortedSchemeEntries, IgnoresLetterCaseAndKeepsTiesInOrder) {
    EXPECT_EQ(SortedSchemeEntries({"b", "A", "a", "C", "čt", "ct"}),
              Entries({"A", "a", "b", "C", "ct", "čt"}));
    EXPECT_EQ(SortedSchemeEntries({"MP3", "mp3", "Mp3"}), Entries({"MP3", "mp3", "Mp3"}));
    EXPECT_EQ(SortedSchemeEntries({"Ž", "ž", "Z"}), Entries({"Z", "Ž", "ž"}));
}

// Each case checks that ScanFilter::Passes and PassesFilter agree. An entry passes any name ending
// with it in any case, even without a dot ("notmp3"). "*" and "*.*" pass everything, "*.mp3" is
// taken literally, an empty list passes nothing, and "s" does not pass "Š".
TEST(ScanFilter, KeepsNamesEndingWithAnEntry) {
    const struct {
        Entries entries;
        const char* name;
        bool passes;
    } cases[] = {
        {{"*"}, "anything", true},
        {{"doc", "*.*"}, "noextension", true},
        {{"mp3"}, "song.mp3", true},
        {{"mp3"}, "SONG.MP3", true},
        {{"MP3"}, "song.mp3", true},
        {{"mp3"}, "notmp3", true},
        {{"mp3"}, "mp3", true},
        {{"mp3"}, "p3", false},
        {{"mp3"}, "song.mp3.txt", false},
        {{".mp3"}, "song.mp3", true},
        {{".mp3"}, "notmp3", false},
        {{"doc", "txt"}, "readme.TXT", true},
        {{"doc", "txt"}, "readme.md", false},
        {{"*.mp3"}, "song.mp3", false},
        {{}, "song.mp3", false},
        {{"řež"}, "ŘEŽ", true},
        {{"řež"}, "tvůj.ŘEŽ", true},
        {{"řež"}, "rez", false},
        {{"mp3"}, "píseň.MP3", true},
        {{"p3"}, "\xC5\xA1.\xD0p3", true},
        {{"mp3"}, "Žmp3", true},
        {{"š"}, "Š", true},
        {{"s"}, "Š", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanFilter(c.entries).Passes(c.name), c.passes)
            << c.name << " / " << (c.entries.empty() ? "(none)" : c.entries.front());
        EXPECT_EQ(PassesFilter(c.entries, c.name), c.passes) << c.name;
    }
}

} // namespace
} // namespace kartotex
