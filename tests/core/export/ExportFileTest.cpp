/*
 * Checks that ExportRecordToFile replaces a file with exactly the bytes ExportRecord writes, and
 * that a write made to fail midway through FileChangeFaults leaves the old file. OnlyEntry shows
 * that no second file was left in the folder either way.
 */
#include "core/export/ExportFile.h"
#include "core/base/Files.h"
#include "support/CatalogueBuilder.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

Record SampleRecord() {
    Record record;
    for (const CdItem& item : SampleItems()) {
        record.AddItem(item);
    }
    return record;
}

// Builds the expected file contents in memory; the block ends the writer before the bytes are
// returned.
std::string Exported(const Record& record) {
    std::string bytes;
    {
        ByteWriter output([&bytes](const std::string& piece) { bytes += piece; });
        ExportRecord(record, "Hudba", ExportFormat::Json, output);
    }
    return bytes;
}

// The name of the folder's one entry: no copy was left beside the file.
std::string OnlyEntry(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    // When the folder holds other than one entry, the count is returned instead of a name, so a
    // failure shows how many.
    return names.size() == 1 ? names[0] : std::to_string(names.size()) + " entries";
}

TEST(ExportFile, ReplacesTheFileWithTheExport) {
    test::TempFolder folder;
    const auto file = folder.path() / "hudba.json";
    ASSERT_TRUE(WriteFileSynced(file, "stará data, delší než nová, aby zbytek nezůstal"));
    const Record record = SampleRecord();
    EXPECT_TRUE(ExportRecordToFile(record, "Hudba", ExportFormat::Json, file));
    EXPECT_EQ(ReadWholeFile(file).bytes, Exported(record));
    EXPECT_EQ(OnlyEntry(folder), "hudba.json");
}

// A write that fails midway leaves the file as it was and no copy behind.
TEST(ExportFile, AFailedWriteKeepsTheOldFile) {
    test::TempFolder folder;
    const auto file = folder.path() / "hudba.json";
    ASSERT_TRUE(WriteFileSynced(file, "stará data"));
    test::FileChangeFaults::Arm(1, test::FileChangeFaults::Fault::Fail);
    const bool exported = ExportRecordToFile(SampleRecord(), "Hudba", ExportFormat::Json, file);
    // Reached shows the armed fault was really hit, so the false result comes from that failure;
    // disarming before any check keeps the fault from outliving this test.
    const bool reached = test::FileChangeFaults::Reached();
    test::FileChangeFaults::Disarm();
    EXPECT_TRUE(reached);
    EXPECT_FALSE(exported);
    EXPECT_EQ(ReadWholeFile(file).bytes, "stará data");
    EXPECT_EQ(OnlyEntry(folder), "hudba.json");
}

} // namespace
} // namespace kartotex
