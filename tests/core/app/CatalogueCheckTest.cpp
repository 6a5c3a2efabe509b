/*
 * Tests CheckCatalogue against a temporary data home that the fixture fills with two sound
 * records, the built-in filters and the default file types. Each test compares the report's Sound
 * flag, its per-file states and the Czech lines from CatalogueCheckLines with what it expects.
 * Damage is made by rewriting a file from the builder's bytes or by putting a named pipe in its
 * place. Tests that run several cases either rewrite every file they change or call SetUp again,
 * so no case inherits another's damage.
 */
#include "core/app/CatalogueCheck.h"
#include "core/app/RecordLoadSave.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/Schemes.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace kartotex {
namespace {

// Each test gets a fresh temporary home. `catalogue` keeps the list and data bytes it wrote, so
// that damaged variants can be built from them.
class CatalogueCheck : public ::testing::Test {
  protected:
    test::TempFolder home;
    DataHomeFiles files = DataHomeFilesIn(home.path());
    CatalogueBuilder catalogue;

    // Two sound records, the built-in filters and file types.
    void SetUp() override {
        // SetUp is also called again inside EachDamageIsReportedWhereItIs, so it must undo
        // whatever the previous case left in any of these four files.
        for (const auto& file :
             {files.catalogue.listFile, files.catalogue.dataFile, files.schemes, files.fileTypes}) {
            std::filesystem::remove(file); // a pipe left by a case before would block the write
        }
        // The builder is reset so that a repeated SetUp starts from an empty one and writes just
        // these two records.
        catalogue = {};
        catalogue.Add("Hudba", SampleItems()).Add("Filmy", SampleItems("/film/"));
        catalogue.WriteTo(home.path());
        test::WriteFile(files.schemes, BuiltInSchemesFile());
        ASSERT_TRUE(WriteDefaultFileTypes(files.fileTypes));
    }

    // The length of the first record's block, where the second one begins.
    std::size_t FirstBlockLength() const {
        // This relies on "Hudba" being written first in the data file and on its block having the
        // same bytes whether or not "Filmy" follows it.
        CatalogueBuilder first;
        first.Add("Hudba", SampleItems());
        return first.dataBytes.size();
    }
};

TEST_F(CatalogueCheck, ASoundCatalogueIsReportedFileByFileAndLeftAsItIs) {
    const std::string list = test::FileBytes(files.catalogue.listFile);
    const CatalogueCheckReport report = CheckCatalogue(files);
    EXPECT_TRUE(report.Sound());
    EXPECT_EQ(CatalogueCheckLines(report),
              (std::vector<std::string>{
                  "Seznam záznamů (data/cdlist.idx): v pořádku, přečteno záznamů: 2",
                  "Datový soubor (data/cddata.idx): v pořádku",
                  "Záznam 'Hudba': v pořádku, přečteno položek: 4",
                  "Záznam 'Filmy': v pořádku, přečteno položek: 4",
                  "Soubor filtrů (schemes.idx): v pořádku",
                  "Soubor typů souborů (Asociace.idx): v pořádku, přečteno typů: 16",
                  "Katalog je v pořádku.",
              }));
    // The check only reads: the list file must be byte for byte what it was before.
    EXPECT_EQ(test::FileBytes(files.catalogue.listFile), list);
}

TEST_F(CatalogueCheck, AnEmptyDataHomeIsSoundAndStaysEmpty) {
    test::TempFolder empty;
    const CatalogueCheckReport report = CheckCatalogue(DataHomeFilesIn(empty.path()));
    EXPECT_TRUE(report.Sound());
    EXPECT_EQ(report.listFile, StoredFileState::Missing);
    EXPECT_EQ(report.dataFile, StoredFileState::Missing);
    EXPECT_EQ(report.schemes, StoredFileState::Missing);
    EXPECT_EQ(report.fileTypes, StoredFileState::Missing);
    EXPECT_EQ(CatalogueCheckLines(report).front(), "Seznam záznamů (data/cdlist.idx): chybí");
    // Missing files count as sound, and the check must not create any file or folder while finding
    // that out.
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST_F(CatalogueCheck, WhatIsHarmlessKeepsTheCatalogueSound) {
    const struct {
        const char* what;
        std::string list;
        std::string data;
        std::string dataLine;
    } cases[] = {
        {"empty lines after the list", catalogue.listBytes + "\r\n\r\n", catalogue.dataBytes,
         "Datový soubor (data/cddata.idx): v pořádku"},
        {"unused bytes after the last block", catalogue.listBytes, catalogue.dataBytes + "1234567",
         "Datový soubor (data/cddata.idx): v pořádku, nevyužitých bajtů za posledním záznamem: 7"},
    };
    // Both files are rewritten in each case, so the second case does not see the first case's
    // trailing empty lines.
    for (const auto& c : cases) {
        test::WriteFile(files.catalogue.listFile, c.list);
        test::WriteFile(files.catalogue.dataFile, c.data);
        const CatalogueCheckReport report = CheckCatalogue(files);
        EXPECT_TRUE(report.Sound()) << c.what;
        EXPECT_EQ(report.records.size(), 2u) << c.what;
        EXPECT_EQ(CatalogueCheckLines(report)[1], c.dataLine) << c.what;
    }
}

TEST_F(CatalogueCheck, EachDamageIsReportedWhereItIs) {
    const std::string list = catalogue.listBytes;
    const std::string data = catalogue.dataBytes;
    const std::size_t firstLength = FirstBlockLength();
    // The list stores the second block's position as the first block's length plus one, between
    // spaces. For example, a 100-byte first block gives " 101 ", which becomes " 104 " so that it
    // lands after the three "gap" bytes inserted at the same offset below.
    const std::string secondPosition = " " + std::to_string(firstLength + 1) + " ";
    std::string listWithGap = list;
    // rfind takes the last match, which is the second entry's position. The ASSERT makes sure the
    // replace below has a match to work on.
    ASSERT_NE(listWithGap.rfind(secondPosition), std::string::npos);
    listWithGap.replace(listWithGap.rfind(secondPosition), secondPosition.size(),
                        " " + std::to_string(firstLength + 4) + " ");
    std::string wrongCount = list;
    wrongCount.replace(wrongCount.rfind(" 4 "), 3, " 5 ");
    const auto fifo = [](const std::filesystem::path& file) {
        std::filesystem::remove(file);
        // A named pipe stands where the file was, and the check must report it as unreadable
        // rather than block. The next SetUp removes the pipe.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    };
    const struct {
        const char* what;
        std::function<void()> damage;
        std::size_t line; // of CatalogueCheckLines
        std::string text;
    } cases[] = {
        {"list ending inside an entry",
         [&] { test::WriteFile(files.catalogue.listFile, list + "Další\r\n 1 \r\n"); }, 0,
         "Seznam záznamů (data/cdlist.idx): poškozen od řádku 9, přečteno záznamů: 2"},
        {"list file a pipe", [&] { fifo(files.catalogue.listFile); }, 0,
         "Seznam záznamů (data/cdlist.idx): nelze přečíst"},
        {"item count wrong", [&] { test::WriteFile(files.catalogue.listFile, wrongCount); }, 3,
         "Záznam 'Filmy': poškozen, přečteno položek: 4, v seznamu: 5"},
        {"blocks apart",
         [&] {
             test::WriteFile(files.catalogue.listFile, listWithGap);
             test::WriteFile(files.catalogue.dataFile,
                             data.substr(0, firstLength) + "gap" + data.substr(firstLength));
         },
         1, "Datový soubor (data/cddata.idx): poškozen, bloky záznamů neleží těsně za sebou"},
        {"data file a pipe", [&] { fifo(files.catalogue.dataFile); }, 1,
         "Datový soubor (data/cddata.idx): nelze přečíst"},
        {"data file cut short inside the last block",
         [&] { test::WriteFile(files.catalogue.dataFile, data.substr(0, data.size() - 10)); }, 1,
         "Datový soubor (data/cddata.idx): poškozen, bloků mimo soubor: 1"},
        {"the record of a block past the data file's end",
         [&] { test::WriteFile(files.catalogue.dataFile, data.substr(0, data.size() - 10)); }, 3,
         "Záznam 'Filmy': poškozen, blok leží mimo datový soubor, přečteno položek: 3, v "
         "seznamu: 4"},
        {"a record whose list entry was lost",
         [&] {
             test::WriteFile(files.catalogue.dataFile,
                             data + BlockOf(SampleItemsNamed("Hry", "/hry/")));
         },
         4, "Záznam mimo seznam 'Hry': nalezen v datovém souboru, přečteno položek: 4"},
        {"data file missing", [&] { std::filesystem::remove(files.catalogue.dataFile); }, 2,
         "Záznam 'Hudba': poškozen, přečteno položek: 0, v seznamu: 4"},
        {"schemes.idx a pipe", [&] { fifo(files.schemes); }, 4,
         "Soubor filtrů (schemes.idx): nelze přečíst"},
        {"Asociace.idx damaged",
         [&] { test::WriteFile(files.fileTypes, "mp3\r\nHudba\r\n 6 \r\navi\r\nFilm\r\n"); }, 5,
         "Soubor typů souborů (Asociace.idx): poškozen, přečteno typů: 1"},
    };
    for (const auto& c : cases) {
        // SetUp restores every file first, so each case damages a sound catalogue.
        SetUp();
        c.damage();
        const CatalogueCheckReport report = CheckCatalogue(files);
        EXPECT_FALSE(report.Sound()) << c.what;
        const std::vector<std::string> lines = CatalogueCheckLines(report);
        // This stops the case before indexing past the end when the report came out shorter.
        ASSERT_GT(lines.size(), c.line) << c.what;
        EXPECT_EQ(lines[c.line], c.text) << c.what;
        EXPECT_EQ(lines.back(), "Katalog je poškozen.") << c.what;
    }
}

// Both the check and ReadRecordList must choose the same list: a complete list copy wins, while a
// cut-off copy leaves the list file in effect.
TEST_F(CatalogueCheck, ReadsTheListThatListingRecordsReads) {
    // A new name for "Hudba" was written to the list copy and not yet put in place.
    CatalogueBuilder renamed;
    renamed.Add("Jazz", SampleItems()).Add("Filmy", SampleItems("/film/"));
    const struct {
        const char* what;
        std::string listCopy;
        std::string firstName;
    } cases[] = {
        {"a complete list copy", renamed.listBytes, "Jazz"},
        {"a list copy cut off", renamed.listBytes.substr(0, renamed.listBytes.size() - 3), "Hudba"},
    };
    for (const auto& c : cases) {
        // The copy sits beside the unchanged list file, as if a rename of the list had not yet
        // happened.
        test::WriteFile(files.catalogue.listCopy, c.listCopy);
        const CatalogueCheckReport report = CheckCatalogue(files);
        EXPECT_TRUE(report.Sound()) << c.what;
        ASSERT_EQ(report.records.size(), 2u) << c.what;
        EXPECT_EQ(report.records[0].name, c.firstName) << c.what;
        const RecordListRead listed = ReadRecordList(files.catalogue);
        ASSERT_EQ(listed.entries.size(), 2u) << c.what;
        // ReadRecordList returns the entries sorted, so the first record of the check's report
        // shows up here at index 1.
        EXPECT_EQ(listed.entries[1].name, c.firstName) << c.what; // "Filmy" sorts first
    }
}

} // namespace
} // namespace kartotex
