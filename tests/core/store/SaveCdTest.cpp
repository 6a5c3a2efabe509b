#include "core/store/SaveCd.h"
#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"
#include "core/store/StoreTestSupport.h"
#include "support/FileChangeFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

std::string BlockOf(const ItemTable& items) {
    std::string block;
    for (std::size_t row = 0; row < items.ItemCount(); ++row) {
        if (!items[row].key().empty()) {
            WriteCdItem(block, items[row]);
        }
    }
    return block;
}

std::string Digits(std::size_t value) {
    return std::to_string(value);
}

class SaveCdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(EnsureDataFiles(paths_), DataFilesCreation::Ready);
        lock_.emplace(paths_);
        ASSERT_TRUE(lock_->held());
    }

    std::string List() const { return test::FileBytes(paths_.listFile); }
    std::string Data() const { return test::FileBytes(paths_.dataFile); }

    Record Load(const std::string& name) const {
        const CdListReadResult list = ReadCdList(paths_.listFile);
        const std::size_t found = FindCdEntry(list.entries, name);
        EXPECT_LT(found, list.entries.size());
        Record record;
        EXPECT_FALSE(LoadCd(paths_.dataFile, list.entries[found], FileTypeTable{}, record).damaged);
        return record;
    }

    // No copy is left behind.
    void ExpectNoCopies() const {
        EXPECT_FALSE(std::filesystem::exists(paths_.dataCopy));
        EXPECT_FALSE(std::filesystem::exists(paths_.listCopy));
    }

    test::TempFolder folder_;
    CataloguePaths paths_ = CataloguePathsIn(folder_.path());
    std::optional<CatalogueLock> lock_;
};

TEST_F(SaveCdTest, NewRecordIntoAnEmptyCatalogue) {
    const ItemTable items = test::SampleRecord(2);
    std::vector<int> progress;
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Hudba", items,
                             [&](int percent) { progress.push_back(percent); }),
              SaveOutcome::Saved);
    const std::string block = BlockOf(items);
    EXPECT_EQ(static_cast<std::int64_t>(block.size()), items.CdDataLength());
    EXPECT_EQ(List(), "Hudba\r\n 1 \r\n " + Digits(block.size()) + " \r\n 4 \r\n");
    EXPECT_EQ(Data(), block);
    EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 75}));
}

// A record of many batches keeps its row order, leaves out blanked rows wherever they fall and
// reports every percentage once, in order.
TEST_F(SaveCdTest, LargeNewRecordIsWrittenInRowOrder) {
    ItemTable items = test::SampleRecord(70000);
    for (const std::size_t row : {std::size_t{16383}, std::size_t{16384}, std::size_t{50001}}) {
        items.BlankRow(row);
    }
    std::vector<int> progress;
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Velký", items,
                             [&](int percent) { progress.push_back(percent); }),
              SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(items));
    std::vector<int> everyPercent(100);
    std::iota(everyPercent.begin(), everyPercent.end(), 0);
    EXPECT_EQ(progress, everyPercent);
}

// Rows share the bytes of equal texts, which the writer copies rather than encodes again: each
// row is still written as it is alone, where a row's text was changed inside a run of shared
// ones, where a display text is and is not its name, where a deleted row breaks the run, and
// where long locations make a batch outgrow its buffer. The record is larger than the bytes a
// save keeps in the cache behind its writing.
TEST_F(SaveCdTest, RowsSharingTextsAreWrittenAsEachAlone) {
    ItemTable items;
    items.Append(test::RootItem("D:\\"));
    for (std::size_t row = 1; row < 20000; ++row) {
        const std::string location =
            "D:\\" + std::string(900, static_cast<char>('a' + row / 1000)) + " Žluťoučký\\";
        CdItem item = test::ChildItem(row, 0, "kůň " + std::to_string(row), location, true, row);
        item.created = row % 3 == 0 ? "1.2.2003 10:00:00" : "2.2.2003 10:00:00";
        item.modified = item.created;
        item.comment = row % 7 == 0 ? "Píseň" : "-";
        item.displayText = row % 5 == 0 ? "jiný " + std::to_string(row) : item.actualName;
        item.mp3.Artist = row % 2 == 0 ? "Žlutý kůň" : "";
        items.Append(item);
    }
    for (const std::size_t row : {std::size_t{17}, std::size_t{18}, std::size_t{16385}}) {
        items.SetComment(row, "Změněno");
        items.SetDisplayText(row + 1, "Jinak");
    }
    items.BlankRow(12000);
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Sdílené", items), SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(items));
}

// A record larger than the bytes a save keeps in the cache behind its writing: the save waits
// for its first bytes to be on the disk while it writes the rest. Whichever call fails, the
// wait among them, the save fails and leaves the catalogue as it was.
TEST_F(SaveCdTest, AFailedCallOfALargeNewRecordLeavesTheCatalogueAsItWas) {
    const ItemTable items = test::SampleRecord(20000, std::string(1000, 'k') + "ůň");
    const std::string list = List();
    const std::string data = Data();
    for (std::size_t call = 1;; ++call) {
        ASSERT_LT(call, 100u) << "the save never completed";
        test::FileChangeFaults::Arm(call, test::FileChangeFaults::Fault::Fail);
        const SaveOutcome outcome = StoreNewRecord(*lock_, paths_, "Velký", items);
        const bool reached = test::FileChangeFaults::Reached();
        test::FileChangeFaults::Disarm();
        if (!reached) {
            EXPECT_EQ(outcome, SaveOutcome::Saved);
            EXPECT_EQ(Data(), BlockOf(items));
            break;
        }
        EXPECT_EQ(outcome, SaveOutcome::WriteFailed) << "call " << call;
        EXPECT_EQ(List(), list) << "call " << call;
        EXPECT_TRUE(Data() == data) << "call " << call;
    }
}

TEST_F(SaveCdTest, SecondRecordIsAppended) {
    const ItemTable first = test::SampleRecord(1);
    const ItemTable second = test::SampleRecord(3, "Žluťoučký");
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Hudba", first), SaveOutcome::Saved);
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Čítanka", second), SaveOutcome::Saved);
    const std::string a = BlockOf(first);
    const std::string b = BlockOf(second);
    EXPECT_EQ(List(), "Hudba\r\n 1 \r\n " + Digits(a.size()) + " \r\n 3 \r\n\xC8\xEDtanka\r\n " +
                          Digits(a.size() + 1) + " \r\n " + Digits(b.size()) + " \r\n 5 \r\n");
    EXPECT_EQ(Data(), a + b);
    EXPECT_EQ(Load("čítanka").items[4].comment(), "Žluťoučký");
}

// The new entry follows the last entry's own line end, whatever ended the list before.
TEST_F(SaveCdTest, NewRecordFollowsTheLastEntryWhateverEndedTheList) {
    const std::string entry = "Staré\r\n 1 \r\n 0 \r\n 0";
    for (const char* ending : {"", "\r\n", "\r\n\r\n", "\r\r\n", "\n\r\n\r\r\n\n"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        test::WriteFile(paths_.listFile, entry + ending);
        test::WriteFile(paths_.dataFile, "");
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Nové", test::SampleRecord(0)),
                  SaveOutcome::Saved);
        const std::string block = BlockOf(test::SampleRecord(0));
        EXPECT_EQ(List(),
                  entry + "\r\nNov\xE9\r\n 1 \r\n " + Digits(block.size()) + " \r\n 2 \r\n");
        const CdListReadResult list = ReadCdList(paths_.listFile);
        EXPECT_EQ(list.state, StoredFileState::Sound);
        ASSERT_EQ(list.entries.size(), 2u);
        EXPECT_EQ(list.entries[0].name, "Nové");
    }
}

TEST_F(SaveCdTest, NewRecordIntoAListOfEmptyLinesOnly) {
    test::WriteFile(paths_.listFile, "\r\n\r\n\r\n\r\n\r\n");
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "A", test::SampleRecord(0)), SaveOutcome::Saved);
    EXPECT_EQ(List().substr(0, 3), "A\r\n");
    EXPECT_EQ(ReadCdList(paths_.listFile).entries.size(), 1u);
}

TEST_F(SaveCdTest, UnusedBytesBehindTheLastBlockAreCutBeforeAppending) {
    const ItemTable first = test::SampleRecord(1);
    const ItemTable second = test::SampleRecord(2);
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Hudba", first), SaveOutcome::Saved);
    test::WriteFile(paths_.dataFile, Data() + std::string(5000, 'u')); // a save cut off
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Filmy", second), SaveOutcome::Saved);
    const std::string a = BlockOf(first);
    EXPECT_EQ(Data(), a + BlockOf(second));
    EXPECT_NE(List().find("Filmy\r\n " + Digits(a.size() + 1) + " \r\n"), std::string::npos);
    EXPECT_EQ(Load("Filmy").items.ItemCount(), 4u);
}

TEST_F(SaveCdTest, RecordWithOnlyItsRootLeftStoresOneItem) {
    ItemTable items = test::SampleRecord(3);
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        items.BlankRow(row);
    }
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "Prázdný", items), SaveOutcome::Saved);
    std::string root;
    WriteCdItem(root, items[0]);
    EXPECT_EQ(Data(), root);
    EXPECT_EQ(List(), "Pr\xE1zdn\xFD\r\n 1 \r\n " + Digits(root.size()) + " \r\n 1 \r\n");
    EXPECT_EQ(Load("Prázdný").items.ItemCount(), 1u);
}

TEST_F(SaveCdTest, NameWithALineBreakIsNotStored) {
    for (const char* name : {"a\rb", "a\nb", "\r\n"}) {
        EXPECT_EQ(StoreNewRecord(*lock_, paths_, name, test::SampleRecord(1)),
                  SaveOutcome::NameHasLineBreak);
    }
    EXPECT_EQ(List(), "");
    EXPECT_EQ(Data(), "");
}

class SavedCatalogue : public SaveCdTest {
  protected:
    void SetUp() override {
        SaveCdTest::SetUp();
        first_ = test::SampleRecord(2);
        middle_ = test::SampleRecord(3, "abcdefghijKLM");
        last_ = test::SampleRecord(1, "poslední");
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "A", first_), SaveOutcome::Saved);
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "B", middle_), SaveOutcome::Saved);
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "C", last_), SaveOutcome::Saved);
        list_ = List();
        data_ = Data();
    }

    void ExpectUnchanged() const {
        EXPECT_EQ(List(), list_);
        EXPECT_EQ(Data(), data_);
        ExpectNoCopies();
    }

    ItemTable first_, middle_, last_;
    std::string list_, data_;
};

TEST_F(SavedCatalogue, InPlaceSaveMovesTheLaterRecords) {
    Record loaded = Load("B");
    loaded.items.SetComment(3, "KLM"); // 10 bytes shorter
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::Saved);
    ExpectNoCopies();

    const std::size_t a = BlockOf(first_).size();
    const std::size_t b = BlockOf(middle_).size();
    const std::size_t c = BlockOf(last_).size();
    const std::string entryA = "A\r\n 1 \r\n " + Digits(a) + " \r\n 4 \r\n";
    EXPECT_EQ(List(), entryA + "B\r\n " + Digits(a + 1) + " \r\n" + Digits(b - 10) + "\r\n5\r\n" +
                          "C\r\n" + Digits(a + b - 10 + 1) + "\r\n " + Digits(c) + " \r\n 3 \r\n");
    EXPECT_EQ(Data(), BlockOf(first_) + BlockOf(loaded.items) + BlockOf(last_));
    EXPECT_EQ(Load("C").items[2].comment(), "poslední");
    EXPECT_EQ(Load("B").items[3].comment(), "KLM");
}

TEST_F(SavedCatalogue, InPlaceSaveOfTheLastRecordCopiesNothingAfterIt) {
    Record loaded = Load("C");
    loaded.items.SetComment(2, "delší komentář poslední položky");
    std::vector<int> progress;
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "c", loaded.items,
                          [&](int percent) { progress.push_back(percent); }),
              SaveOutcome::Saved);
    const std::size_t before = BlockOf(first_).size() + BlockOf(middle_).size();
    EXPECT_EQ(Data(), data_.substr(0, before) + BlockOf(loaded.items));
    const std::string newLength = Digits(BlockOf(loaded.items).size());
    EXPECT_EQ(List(), list_.substr(0, list_.rfind("C\r\n")) + "C\r\n " + Digits(before + 1) +
                          " \r\n" + newLength + "\r\n3\r\n");
    ASSERT_FALSE(progress.empty());
    for (const int percent : progress) {
        EXPECT_LE(percent, 100);
    }
}

TEST_F(SavedCatalogue, InPlaceSaveOfTheFirstRecordKeepsNothingStale) {
    Record loaded = Load("A");
    loaded.items.BlankRow(3);
    loaded.items.BlankRow(2);
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "A", loaded.items), SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(loaded.items) + BlockOf(middle_) + BlockOf(last_));
    EXPECT_EQ(Load("A").items.ItemCount(), 2u);
    EXPECT_EQ(Load("B").items[4].comment(), "abcdefghijKLM");
    EXPECT_EQ(Load("C").items.ItemCount(), 3u);
}

TEST_F(SavedCatalogue, NamesDifferingInCaseUseOneEntryThroughout) {
    // A list file edited by hand may hold two names that differ in case only.
    ASSERT_EQ(StoreNewRecord(*lock_, paths_, "a", test::SampleRecord(4)), SaveOutcome::Saved);
    Record loaded = Load("A");
    loaded.items.SetComment(2, "jiný");
    ItemTable sample = test::SampleRecord(5);
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "a", sample), SaveOutcome::Saved);
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "A", loaded.items), SaveOutcome::Saved);
    const CdListReadResult list = ReadCdList(paths_.listFile);
    for (const CdEntry& entry : list.entries) {
        Record record;
        EXPECT_FALSE(LoadCd(paths_.dataFile, entry, FileTypeTable{}, record).damaged) << entry.name;
        EXPECT_EQ(static_cast<std::int64_t>(record.items.ItemCount()),
                  entry.name == "a" ? 7 : entry.itemCount);
    }
    EXPECT_EQ(Load("A").items[2].comment(), "jiný");
}

TEST_F(SavedCatalogue, RefusesWhatItCannotSaveAndChangesNothing) {
    ItemTable items = test::SampleRecord(1);
    EXPECT_EQ(SaveInPlace(*lock_, paths_, "D", items), SaveOutcome::NotStored);
    ExpectUnchanged();

    test::WriteFile(paths_.listFile, list_ + "D\r\n");
    EXPECT_EQ(SaveInPlace(*lock_, paths_, "B", items), SaveOutcome::CatalogueDamaged);
    EXPECT_EQ(List(), list_ + "D\r\n");

    // Entries whose block is not where the list says, or that say it in no whole numbers.
    for (const char* entry : {"D\r\n 1 \r\n 999999 \r\n 1 \r\n", "D\r\n 0 \r\n 10 \r\n 1 \r\n",
                              "D\r\n 1.5 \r\n 10 \r\n 1 \r\n", "D\r\n 1 \r\n 10.5 \r\n 1 \r\n",
                              "D\r\n 1 \r\n -10 \r\n 1 \r\n", "D\r\n 1 \r\n 1e30 \r\n 1 \r\n"}) {
        test::WriteFile(paths_.listFile, list_ + entry);
        EXPECT_EQ(SaveInPlace(*lock_, paths_, "D", items), SaveOutcome::CatalogueDamaged) << entry;
        EXPECT_EQ(List(), list_ + entry);
        EXPECT_EQ(Data(), data_);
        ExpectNoCopies();
    }
}

TEST_F(SavedCatalogue, InPlaceSaveLeavesPositionsThatNameNoBlock) {
    // A position that is not a whole number names no block and stays as it was.
    const std::string odd = "X\r\n 2.5 \r\n 1 \r\n 1 \r\n";
    test::WriteFile(paths_.listFile, list_ + odd);
    Record loaded = Load("B");
    loaded.items.SetComment(3, std::string(2000, 'k')); // the block grows by 1987 bytes
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::Saved);
    const std::string list = List();
    EXPECT_NE(list.find("X\r\n 2.5 \r\n 1 \r\n 1 \r\n"), std::string::npos) << list;

    // A block beyond the end of the data file is damage: no save may build on it.
    const std::string saved = list;
    const std::string data = Data();
    test::WriteFile(paths_.listFile, saved + "Y\r\n 9223372036854774784 \r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::CatalogueDamaged);
    EXPECT_EQ(StoreNewRecord(*lock_, paths_, "Z", first_), SaveOutcome::CatalogueDamaged);
    EXPECT_EQ(Data(), data);
    ExpectNoCopies();
}

TEST_F(SavedCatalogue, FailedWritesLeaveTheCatalogueUnchanged) {
    Record loaded = Load("B");
    // A folder where a copy has to go makes its writing fail.
    std::filesystem::create_directory(paths_.dataCopy);
    EXPECT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::WriteFailed);
    EXPECT_EQ(List(), list_);
    EXPECT_EQ(Data(), data_);
    EXPECT_FALSE(std::filesystem::exists(paths_.listCopy));
    std::filesystem::remove(paths_.dataCopy);

    std::filesystem::create_directory(paths_.listCopy);
    EXPECT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::WriteFailed);
    EXPECT_EQ(List(), list_);
    EXPECT_EQ(Data(), data_);
    EXPECT_FALSE(std::filesystem::exists(paths_.dataCopy));
    std::filesystem::remove(paths_.listCopy);
}

// What reads a change as soon as it is in place is never told of one that is then taken back:
// whichever call fails, a writer that ran `inPlace` leaves the list that was read there.
TEST_F(SavedCatalogue, AChangeToldInPlaceIsNeverTakenBack) {
    const std::vector<std::pair<std::string, std::function<SaveOutcome(const CommitSteps&)>>>
        saves = {
            {"a new record",
             [&](const CommitSteps& steps) {
                 return StoreNewRecord(*lock_, paths_, "D", test::SampleRecord(2), {}, steps);
             }},
            {"a record saved in place",
             [&](const CommitSteps& steps) {
                 return SaveInPlace(*lock_, paths_, "B", test::SampleRecord(5), {}, nullptr, steps);
             }},
        };
    for (const auto& [what, save] : saves) {
        for (std::size_t call = 1;; ++call) {
            ASSERT_LT(call, 100u) << what << " never completed";
            test::WriteFile(paths_.listFile, list_);
            test::WriteFile(paths_.dataFile, data_);
            std::optional<std::string> listInPlace;
            const CommitSteps steps{{}, [&] { listInPlace = List(); }};
            test::FileChangeFaults::Arm(call, test::FileChangeFaults::Fault::Fail);
            const SaveOutcome outcome = save(steps);
            const bool reached = test::FileChangeFaults::Reached();
            test::FileChangeFaults::Disarm();
            if (listInPlace) {
                EXPECT_NE(*listInPlace, list_) << what << ", call " << call;
                EXPECT_EQ(List(), *listInPlace) << what << ", call " << call;
            }
            if (!reached) {
                EXPECT_EQ(outcome, SaveOutcome::Saved) << what;
                EXPECT_TRUE(listInPlace.has_value()) << what;
                break;
            }
        }
    }
}

// A catalogue whose middle record is large enough that a save in place copies its unchanged
// rows from the stored block in long runs.
class LargeSavedCatalogue : public SaveCdTest {
  protected:
    void SetUp() override {
        SaveCdTest::SetUp();
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "A", first_), SaveOutcome::Saved);
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "B", test::SampleRecord(3000)),
                  SaveOutcome::Saved);
        ASSERT_EQ(StoreNewRecord(*lock_, paths_, "C", last_), SaveOutcome::Saved);
    }

    // The offset in the data file of the first byte of `text` (UTF-8).
    std::size_t OffsetOf(const std::string& text) const {
        const std::size_t offset = Data().find(EncodeCp1250(text));
        EXPECT_NE(offset, std::string::npos) << text;
        return offset;
    }

    // Changes the data file's byte at `offset` so that the file looks untouched to anything
    // that compares its size and modification time.
    void ChangeByteUnnoticed(std::size_t offset, char byte) const {
        struct stat before {};
        ASSERT_EQ(::stat(paths_.dataFile.c_str(), &before), 0);
        const FileDescriptor file(::open(paths_.dataFile.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_EQ(::pwrite(file.get(), &byte, 1, static_cast<off_t>(offset)), 1);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(file.get(), times), 0);
    }

    // Saves in place and records where the rows now lie, as the window does once a save ends.
    SaveOutcome SaveAndAnchor(const std::string& name, ItemTable& items) const {
        std::optional<StoredBlock> written;
        const SaveOutcome saved = SaveInPlace(*lock_, paths_, name, items, {}, &written);
        if (written) {
            items.AnchorToBlock(*written);
        }
        return saved;
    }

    ItemTable first_ = test::SampleRecord(1);
    ItemTable last_ = test::SampleRecord(1, "poslední");
};

TEST_F(LargeSavedCatalogue, ASaveOnlyReadsTheRowsAndTellsWhereTheyNowLie) {
    Record loaded = Load("B");
    loaded.items.SetComment(1500, "změněno"); // amid a long run of unchanged rows
    const std::optional<StoredBlock> readFrom = loaded.items.storedBlock();
    std::vector<ItemTable::StoredBytes> before;
    for (std::size_t row = 0; row < loaded.items.ItemCount(); ++row) {
        before.push_back(loaded.items.StoredBytesOf(row));
    }
    std::optional<StoredBlock> written;
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items, {}, &written), SaveOutcome::Saved);
    ASSERT_TRUE(written.has_value());
    // What another thread may be reading meanwhile is as it was.
    EXPECT_EQ(loaded.items.storedBlock(), readFrom);
    for (std::size_t row = 0; row < loaded.items.ItemCount(); ++row) {
        const ItemTable::StoredBytes now = loaded.items.StoredBytesOf(row);
        EXPECT_EQ(now.offset, before[row].offset) << row;
        EXPECT_EQ(now.length, before[row].length) << row;
    }

    // Anchored on its own thread, the changed row too lies in the written block, so the next
    // save copies it.
    loaded.items.AnchorToBlock(*written);
    EXPECT_EQ(loaded.items.storedBlock(), written);
    EXPECT_NE(loaded.items.StoredBytesOf(1500).length, 0u);
    ChangeByteUnnoticed(OffsetOf("změněno"), 'Z');
    loaded.items.SetComment(5, "další");
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::Saved);
    EXPECT_EQ(Load("B").items[1500].comment(), "Změněno");
}

TEST_F(LargeSavedCatalogue, InPlaceSaveCopiesOnlyTheRowsUnchangedSinceTheLoad) {
    // An item whose is-file flag the writer would write otherwise ("x" reads as a folder).
    std::string data = Data();
    const std::size_t odd = data.rfind(kItemTerminator, OffsetOf("píseň 1500.mp3")) + 1;
    ASSERT_EQ(data[odd], '1');
    data[odd] = 'x';
    test::WriteFile(paths_.dataFile, data);

    Record loaded = Load("B");
    loaded.items.SetComment(5, "změněno");
    loaded.items.BlankRow(2000); // "píseň 1998.mp3"
    // Bytes of an unchanged row changed behind the record's back: only a copy carries them over.
    ChangeByteUnnoticed(OffsetOf("píseň 2500.mp3"), 'P');
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::Saved);

    std::string expected = BlockOf(loaded.items);
    const std::size_t copied = expected.find(EncodeCp1250("píseň 2500.mp3"));
    ASSERT_NE(copied, std::string::npos);
    expected[copied] = 'P';
    EXPECT_EQ(expected.find(EncodeCp1250("píseň 1998.mp3")), std::string::npos);
    EXPECT_EQ(Data(), BlockOf(first_) + expected + BlockOf(last_));
    ExpectNoCopies();
}

TEST_F(LargeSavedCatalogue, RowsCopiedOnlyFromTheDataFileTheyWereReadFrom) {
    Record loaded = Load("B");
    loaded.items.SetComment(5, "první změna");
    ASSERT_EQ(SaveAndAnchor("B", loaded.items), SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(first_) + BlockOf(loaded.items) + BlockOf(last_));
    // The next save copies from the block the first one wrote.
    loaded.items.SetComment(2900, "druhá změna");
    ASSERT_EQ(SaveAndAnchor("B", loaded.items), SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(first_) + BlockOf(loaded.items) + BlockOf(last_));

    // Another save moves the block: its rows are still where they were within it.
    Record a = Load("A");
    a.items.SetComment(2, std::string(500, 'a'));
    ASSERT_EQ(SaveAndAnchor("A", a.items), SaveOutcome::Saved);
    loaded.items.SetComment(6, "třetí změna");
    ASSERT_EQ(SaveAndAnchor("B", loaded.items), SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(a.items) + BlockOf(loaded.items) + BlockOf(last_));

    // Another run of the program saves the record with other rows: nothing may come from the
    // block the rows in memory knew.
    Record other = Load("B");
    other.items.SetComment(100, std::string(300, 'o'));
    ASSERT_EQ(SaveAndAnchor("B", other.items), SaveOutcome::Saved);
    loaded.items.SetComment(7, "čtvrtá změna");
    ASSERT_EQ(SaveAndAnchor("B", loaded.items), SaveOutcome::Saved);
    EXPECT_EQ(Data(), BlockOf(a.items) + BlockOf(loaded.items) + BlockOf(last_));
}

TEST_F(SavedCatalogue, LinkedCatalogueFilesStayLinks) {
    test::TempFolder elsewhere;
    const std::filesystem::path list = elsewhere.path() / "seznam.idx";
    const std::filesystem::path data = elsewhere.path() / "data.idx";
    std::filesystem::rename(paths_.listFile, list);
    std::filesystem::rename(paths_.dataFile, data);
    std::filesystem::create_symlink(list, paths_.listFile);
    std::filesystem::create_symlink(data, paths_.dataFile);
    Record loaded = Load("B");
    loaded.items.SetComment(3, "KLM");
    ASSERT_EQ(SaveInPlace(*lock_, paths_, "B", loaded.items), SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(paths_.listFile));
    EXPECT_TRUE(std::filesystem::is_symlink(paths_.dataFile));
    EXPECT_EQ(test::FileBytes(data), BlockOf(first_) + BlockOf(loaded.items) + BlockOf(last_));
    EXPECT_EQ(Load("B").items[3].comment(), "KLM");
    ExpectNoCopies();
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "seznam.$$$"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "data.$$$"));
}

TEST_F(SavedCatalogue, AFileSizeLimitEndsInTheRollback) {
    // Run as the program runs: SIGXFSZ ignored, so a write beyond the limit fails instead of
    // ending the process. The limit stays in the child.
    const int status = test::RunInChild([this] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(data_.size() + 70000);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Record loaded = Load("A");
        loaded.items.SetComment(2, std::string(100000, 'k'));
        const bool refused =
            StoreNewRecord(*lock_, paths_, "Velký", test::SampleRecord(2000)) ==
                SaveOutcome::WriteFailed &&
            SaveInPlace(*lock_, paths_, "A", loaded.items) == SaveOutcome::WriteFailed;
        return refused ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    ExpectUnchanged();
}

TEST(CopyBlockInCountedPieces, CopiesInPiecesFromTheCurrentPositions) {
    test::TempFolder folder;
    std::string source(70000, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<char>(i * 7 % 251);
    }
    test::WriteFile(folder.path() / "source", source);
    std::vector<std::uint64_t> pieces;
    {
        const FileDescriptor in(::open((folder.path() / "source").c_str(), O_RDONLY));
        const FileDescriptor out(
            ::open((folder.path() / "target").c_str(), O_WRONLY | O_CREAT, 0644));
        ASSERT_TRUE(in.valid());
        ASSERT_TRUE(out.valid());
        ASSERT_EQ(::lseek(in.get(), 4000, SEEK_SET), 4000);
        ASSERT_EQ(::write(out.get(), "head", 4), 4);
        EXPECT_TRUE(CopyBlockInCountedPieces(
            in.get(), out.get(), 65500, [&](std::uint64_t copied) { pieces.push_back(copied); }));
        EXPECT_FALSE(
            CopyBlockInCountedPieces(in.get(), out.get(), 1000)); // only 500 bytes are left
    }
    EXPECT_EQ(test::FileBytes(folder.path() / "target").substr(0, 65504),
              "head" + source.substr(4000, 65500));
    // 64,000, 1,000 and 500 single bytes.
    ASSERT_EQ(pieces.size(), 502u);
    EXPECT_EQ(pieces[0], 0);
    EXPECT_EQ(pieces[1], 64000);
    EXPECT_EQ(pieces[2], 65000);
    EXPECT_EQ(pieces.back(), 65499);
}

} // namespace
} // namespace kartotex
