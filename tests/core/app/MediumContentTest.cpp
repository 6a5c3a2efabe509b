// The fingerprints of a stored record's files read from its medium: a run that was cut short is
// resumed by reading only the files still missing; the check of a medium tells, case by case, a
// file whose content changed while its size and date stayed, a changed, a missing and a new one.
// A record compared with its medium meets each file by the fingerprint kept for it.

#include "core/app/CompareSources.h"
#include "core/app/Messages.h"
#include "core/app/RecordFingerprints.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/StoredFilesToCompare.h"
#include "core/app/VerifyMedium.h"
#include "core/companion/CompanionStore.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanRun.h"
#include "core/store/CdList.h"
#include "support/MediumChanges.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace kartotex {
namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

using test::CopyKeepingTimes;
using test::Damage;

class MediumContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(paths_.dataFolder);
        Write(medium_ / "a.bin", std::string(3 << 20, 'a'));
        Write(medium_ / "d" / "b.bin", "bbbb");
        Write(medium_ / "c.bin", "cc");
        Write(medium_ / "e.bin", "eeeeee");
    }

    // Scans the medium into the record "R", with its fingerprints or none.
    void Store(bool fingerprints) {
        ScanOptions options;
        options.filter = {"*"};
        options.fingerprints = fingerprints;
        ScanResult scanned = RunScanCore(medium_.string(), options, FileTypeTable{}, {});
        ASSERT_EQ(scanned.outcome, ScanOutcome::Completed);
        const Outcome stored =
            StoreRecordAs(paths_, "R", scanned.record.items, {},
                          RecordExtras{scanned.medium, options}, scanned.fingerprints);
        ASSERT_TRUE(stored.ok) << stored.message;
        entry_ = ReadRecordList(paths_).entries.at(0);
        ASSERT_TRUE(LoadRecord(paths_, entry_, FileTypeTable{}, record_).ok);
    }

    test::TempFolder home_;
    test::TempFolder folder_;
    std::filesystem::path medium_ = folder_.path() / "medium";
    CataloguePaths paths_ = CataloguePathsIn(home_.path());
    CdEntry entry_;
    Record record_;
};

TEST_F(MediumContentTest, ARunCutShortIsResumedReadingOnlyTheFilesStillMissing) {
    Store(false);
    // The first batch of a run that was then killed.
    const std::vector<std::uint32_t> files = FileRows(record_.items);
    ASSERT_EQ(files.size(), 4U);
    const FingerprintRunResult first =
        FingerprintFiles(record_.items, {files[0]}, medium_.string());
    {
        const CatalogueLock lock(paths_);
        ASSERT_FALSE(
            WriteItemExtras(lock, paths_, entry_, ExtrasOfRows(record_.items, first.taken)).failed);
    }
    EXPECT_EQ(RowsWithoutFingerprint(paths_, entry_, record_).size(), 3U);

    const RecordFingerprinting resumed =
        FingerprintRecord(paths_, entry_, record_, medium_.string());
    ASSERT_TRUE(resumed.outcome.ok);
    EXPECT_EQ(resumed.alreadyKnown, 1U);
    EXPECT_EQ(resumed.taken, 3U);
    EXPECT_EQ(resumed.bytesRead, (3U << 20) + 4 + 2 + 6 - first.bytesRead);
    EXPECT_TRUE(RowsWithoutFingerprint(paths_, entry_, record_).empty());

    const RecordFingerprinting again = FingerprintRecord(paths_, entry_, record_, medium_.string());
    EXPECT_EQ(again.taken, 0U);
    EXPECT_EQ(again.bytesRead, 0U);
    EXPECT_EQ(ReadItemExtras(paths_, entry_).size(), 4U);
}

struct VerifyCase {
    const char* what;
    std::function<void(const std::filesystem::path& medium)> change;
    std::string expected; // "! a ~ b - c + d" as found, then the files verified
};

std::string Found(const MediumCheck& check) {
    std::string text;
    const auto add = [&](const char* mark, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            text += std::string(mark) + " " + path + " ";
        }
    };
    add("!", check.contentChanged);
    add("~", check.changed);
    add("-", check.missing);
    add("+", check.added);
    return text + std::to_string(check.verified);
}

TEST_F(MediumContentTest, TheCheckOfAMediumTellsWhatChanged) {
    const VerifyCase cases[] = {
        {"nothing", [](const std::filesystem::path&) {}, "4"},
        {"damaged content", [](const std::filesystem::path& m) { Damage(m / "d" / "b.bin"); },
         "! d/b.bin 3"},
        {"a changed file",
         [](const std::filesystem::path& m) {
             std::ofstream(m / "c.bin", std::ios::app) << "more";
         },
         "~ c.bin 3"},
        {"a missing file",
         [](const std::filesystem::path& m) { std::filesystem::remove(m / "e.bin"); }, "- e.bin 3"},
        {"a new file", [](const std::filesystem::path& m) { Write(m / "d" / "n.bin", "n"); },
         "+ d/n.bin 4"},
    };
    Store(true);
    const std::filesystem::path pristine = folder_.path() / "pristine";
    ASSERT_EQ(CopyKeepingTimes(medium_, pristine), 0);
    for (const VerifyCase& c : cases) {
        std::filesystem::remove_all(medium_);
        ASSERT_EQ(CopyKeepingTimes(pristine, medium_), 0);
        c.change(medium_);
        const MediumCheck check = VerifyMedium(paths_, entry_, record_, medium_.string());
        ASSERT_TRUE(check.outcome.ok) << c.what;
        EXPECT_EQ(Found(check), c.expected) << c.what;
    }
}

// Without a fingerprint nothing is verified: a record with none is refused, not passed as a match,
// and one with some counts the files it could not verify.
TEST_F(MediumContentTest, TheCheckOfAMediumVerifiesOnlyWhatHasAFingerprint) {
    Store(false);
    const MediumCheck none = VerifyMedium(paths_, entry_, record_, medium_.string());
    EXPECT_FALSE(none.outcome.ok);
    EXPECT_EQ(none.outcome.message, messages::NothingToVerify("R"));

    const FingerprintRunResult one =
        FingerprintFiles(record_.items, {FileRows(record_.items)[0]}, medium_.string());
    {
        const CatalogueLock lock(paths_);
        ASSERT_FALSE(
            WriteItemExtras(lock, paths_, entry_, ExtrasOfRows(record_.items, one.taken)).failed);
    }
    const MediumCheck some = VerifyMedium(paths_, entry_, record_, medium_.string());
    ASSERT_TRUE(some.outcome.ok);
    EXPECT_FALSE(some.Differs());
    EXPECT_EQ(some.verified, 1U);
    EXPECT_EQ(some.unverified, 3U);
}

// "path=high " for each file, in the side's order, "-" where it has no fingerprint.
std::string Contents(const std::vector<ComparedFile>& files) {
    std::string text;
    for (const ComparedFile& file : files) {
        text +=
            PathOf(file) + "=" + (file.content ? std::to_string(file.content->high) : "-") + " ";
    }
    return text;
}

TEST_F(MediumContentTest, ARecordComparedWithItsMediumMeetsEachFileByItsKeptFingerprint) {
    // Namesakes of one size in other folders, and paths that begin others.
    Write(medium_ / "dd" / "b.bin", "BBBB");
    Write(medium_ / "d" / "b.bin2", "bbbb");
    Write(medium_ / "d" / "bb" / "b.bin", "bbbb");
    Store(true);
    std::array<CompareSide, 2> sides =
        ReadCompareSides(paths_, {CompareOperand{"R", "/nonexistent/R"},
                                  CompareOperand{medium_.string(), medium_.string()}});
    const CompareSide& stored = sides[0];
    const CompareSide& read = sides[1];
    ASSERT_TRUE(stored.outcome.ok && read.outcome.ok);
    ASSERT_EQ(stored.files.files().size(), 7U);
    const auto byPath = [](const ComparedFile& x, const ComparedFile& y) {
        return PathOf(x) < PathOf(y);
    };
    std::vector<ComparedFile> readSorted = read.files.files();
    std::sort(readSorted.begin(), readSorted.end(), byPath);
    std::vector<ComparedFile> sorted = stored.files.files();
    std::sort(sorted.begin(), sorted.end(), byPath);
    EXPECT_EQ(Contents(sorted), Contents(readSorted));
    EXPECT_EQ(Contents(sorted).find('-'), std::string::npos) << Contents(sorted);
    EXPECT_EQ(CompareFiles(stored.files, read.files).sameByContent, 7U);

    Damage(medium_ / "dd" / "b.bin");
    const CompareSide damaged =
        ReadCompareSide(paths_, CompareOperand{medium_.string(), medium_.string()});
    const Comparison comparison = CompareFiles(stored.files, damaged.files);
    ASSERT_EQ(comparison.different.size(), 1U);
    EXPECT_EQ(comparison.different[0].path, "dd/b.bin");
    EXPECT_TRUE(comparison.onlyInA.empty() && comparison.onlyInB.empty());
}

// A damaged list may state any count and length for a record: its files are read as its block
// holds them, and no room is made for the count stated.
TEST_F(MediumContentTest, AStoredRecordWithAnImpossibleCountIsComparedAsItsBlockHoldsIt) {
    Store(true);
    const std::vector<CdEntry> entries = ReadCdList(paths_.listFile).entries;
    ASSERT_EQ(entries.size(), 1U);
    CdEntry stated = entries[0];
    stated.itemCount = std::int64_t{1} << 40;
    stated.length = std::int64_t{1} << 62;
    const StoredFilesToCompare read = ReadStoredFilesToCompare(paths_, stated);
    EXPECT_TRUE(read.loaded.damaged);
    EXPECT_EQ(read.files.files().size(),
              ReadStoredFilesToCompare(paths_, entries[0]).files.files().size());
}

} // namespace
} // namespace kartotex
