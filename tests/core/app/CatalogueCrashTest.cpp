// Every writer of the catalogue, ended or failed at each call that changes a file: after the
// recovery the catalogue is the one before the change or the one after it, never a mix, and
// what the writer reported is what it left.

#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kartotex {
namespace {

using test::FileChangeFaults;

struct CatalogueState {
    std::string list;
    std::string data;
};

struct Scenario {
    const char* what;
    CatalogueState before;
    std::function<Outcome(const CataloguePaths&)> change;
    // An append cut off leaves unused bytes behind the last listed block, which no reader sees.
    bool appends;
};

// A root and `files` files with a long comment each, so that the block spans several pieces.
std::vector<CdItem> ManyItems(std::size_t files, const std::string& comment) {
    std::vector<CdItem> items{MakeItem(0, "/m/", "/m/", false, "", "")};
    for (std::size_t row = 1; row <= files; ++row) {
        CdItem file = MakeItem(row, "f" + std::to_string(row), "/m/", true, "x 0", "4", 10);
        file.comment = comment;
        items.push_back(file);
    }
    return items;
}

CatalogueState Catalogue(const std::string& tail = {}) {
    CatalogueBuilder builder;
    builder.Add("A", ManyItems(540, std::string(80, 'a')))
        .Add("B", SampleItems("/b/"))
        .Add("C", SampleItems("/c/"));
    return {builder.listBytes, builder.dataBytes + tail};
}

std::vector<Scenario> Scenarios() {
    const std::string unused(3000, 'u');
    const auto storeNew = [](const CataloguePaths& paths) {
        return StoreRecordAs(paths, "Nový", TableOf(ManyItems(900, std::string(70, 'n'))));
    };
    return {
        {"a new record", Catalogue(), storeNew, true},
        {"a new record after unused bytes", Catalogue(unused), storeNew, true},
        {"the first record saved in place", Catalogue(),
         [](const CataloguePaths& paths) {
             ItemTable table = TableOf(ManyItems(650, std::string(90, 'z')));
             return SaveRecordInPlace(paths, "A", table);
         },
         false},
        {"a middle record saved in place before unused bytes", Catalogue(unused),
         [](const CataloguePaths& paths) {
             ItemTable table = TableOf(SampleItems("/jinde/"));
             return SaveRecordInPlace(paths, "B", table);
         },
         false},
        {"the first record deleted", Catalogue(),
         [](const CataloguePaths& paths) { return DeleteRecord(paths, "A"); }, false},
        {"a middle record deleted before unused bytes", Catalogue(unused),
         [](const CataloguePaths& paths) { return DeleteRecord(paths, "B"); }, false},
        {"the last record deleted", Catalogue(unused),
         [](const CataloguePaths& paths) { return DeleteRecord(paths, "C"); }, false},
        {"a record given a new name", Catalogue(),
         [](const CataloguePaths& paths) { return RenameRecord(paths, "B", "Nové jméno"); }, false},
    };
}

std::vector<std::string> Names(const std::vector<CdEntry>& entries) {
    std::vector<std::string> names;
    for (const CdEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<CdEntry> SortedEntries(const std::string& list) {
    std::vector<CdEntry> entries = ParseCdList(list).entries;
    SortCdList(entries);
    return entries;
}

void Write(const CataloguePaths& paths, const CatalogueState& state) {
    std::filesystem::create_directories(paths.dataFolder);
    test::WriteFile(paths.listFile, state.list);
    test::WriteFile(paths.dataFile, state.data);
}

CatalogueState Read(const CataloguePaths& paths) {
    return {test::FileBytes(paths.listFile), test::FileBytes(paths.dataFile)};
}

// The catalogue as a reader sees it: the list file, and the data file up to the end of the
// last block the list names.
bool Describes(const CatalogueState& state, const CatalogueState& expected) {
    const std::size_t end = EndOfLastBlock(ParseCdList(expected.list).entries);
    return state.list == expected.list && state.data.size() >= end &&
           state.data.compare(0, end, expected.data, 0, end) == 0;
}

class CatalogueCrash : public ::testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        test::TempFolder scratch;
        const CataloguePaths paths = CataloguePathsIn(scratch.path());
        Write(paths, GetParam().before);
        ASSERT_TRUE(GetParam().change(paths).ok);
        after_ = Read(paths);
    }

    // Old or new, byte for byte; after an append, unused bytes may follow the old blocks.
    void ExpectOldOrNew(const CataloguePaths& paths, const std::string& trial) const {
        const CatalogueState now = Read(paths);
        const CatalogueState& before = GetParam().before;
        EXPECT_FALSE(std::filesystem::exists(paths.dataCopy)) << trial;
        EXPECT_FALSE(std::filesystem::exists(paths.listCopy)) << trial;
        EXPECT_FALSE(std::filesystem::exists(paths.listDraft)) << trial;
        if (now.list == after_.list) {
            EXPECT_EQ(now.data, after_.data) << trial;
        } else if (GetParam().appends) {
            EXPECT_TRUE(Describes(now, before)) << trial;
        } else {
            EXPECT_TRUE(now.list == before.list && now.data == before.data) << trial;
        }
        ExpectEveryRecordReadable(paths, trial);
    }

    static void ExpectEveryRecordReadable(const CataloguePaths& paths, const std::string& trial) {
        const RecordListRead list = ReadRecordList(paths);
        EXPECT_EQ(list.state, StoredFileState::Sound) << trial;
        for (const CdEntry& entry : list.entries) {
            Record record;
            const Outcome loaded = LoadRecord(paths, entry, FileTypeTable{}, record);
            EXPECT_EQ(loaded.message, "") << trial << ": " << entry.name;
        }
    }

    CatalogueState after_;
};

constexpr std::size_t kMostCalls = 200;

TEST_P(CatalogueCrash, DyingAtAnyCallLeavesTheOldOrTheNewCatalogue) {
    const Scenario& s = GetParam();
    std::size_t call = 1;
    for (;; ++call) {
        ASSERT_LT(call, kMostCalls) << "the change never completed";
        const std::string trial = std::string(s.what) + ", died at call " + std::to_string(call);
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path());
        Write(paths, s.before);
        const int status = test::RunInChild([&] {
            FileChangeFaults::Arm(call, FileChangeFaults::Fault::Die);
            return s.change(paths).ok ? 0 : 1;
        });
        ASSERT_TRUE(status == 0 || status == FileChangeFaults::kDiedAtCall) << trial;
        ASSERT_TRUE(PrepareCatalogue(paths).ok) << trial;
        ExpectOldOrNew(paths, trial);
        if (status == 0) {
            EXPECT_EQ(Read(paths).list, after_.list) << trial;
            break;
        }
    }
    RecordProperty("deaths", static_cast<int>(call - 1));
}

TEST_P(CatalogueCrash, AFailingCallIsReportedAsWhatItLeft) {
    const Scenario& s = GetParam();
    std::size_t call = 1;
    for (;; ++call) {
        ASSERT_LT(call, kMostCalls) << "the change never completed";
        const std::string trial =
            std::string(s.what) + ", call " + std::to_string(call) + " failed";
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path());
        Write(paths, s.before);
        FileChangeFaults::Arm(call, FileChangeFaults::Fault::Fail);
        const Outcome outcome = s.change(paths);
        const bool reached = FileChangeFaults::Reached();
        FileChangeFaults::Disarm();

        const CatalogueState now = Read(paths);
        const bool isNew = now.list == after_.list && now.data == after_.data;
        const bool pending = outcome.message == messages::kListReplacementPending ||
                             outcome.message == messages::kChangePending;
        const bool nothingWritten = outcome.message == messages::kWriteFailed ||
                                    outcome.message == messages::kDeleteFailed ||
                                    outcome.message == messages::kRenameFailed;
        if (pending) {
            EXPECT_EQ(now.data, after_.data) << trial;
            EXPECT_EQ(now.list, s.before.list) << trial;
            // Readers already see the new list, and the next start puts it in place.
            EXPECT_EQ(ReadRecordList(paths).state, StoredFileState::Sound) << trial;
            EXPECT_EQ(Names(ReadRecordList(paths).entries), Names(SortedEntries(after_.list)))
                << trial;
            ExpectEveryRecordReadable(paths, trial);
        } else if (outcome.ok || outcome.message == messages::kSaveNotConfirmed) {
            EXPECT_TRUE(isNew) << trial;
        } else if (nothingWritten) {
            EXPECT_TRUE(Describes(now, s.before)) << trial;
            EXPECT_FALSE(std::filesystem::exists(paths.dataCopy)) << trial;
            EXPECT_FALSE(std::filesystem::exists(paths.listCopy)) << trial;
            EXPECT_FALSE(std::filesystem::exists(paths.listDraft)) << trial;
        } else {
            ADD_FAILURE() << trial << ": unexpected outcome " << outcome.message;
        }
        // A change in effect but not yet complete on disk still succeeds, with a warning.
        EXPECT_EQ(outcome.ok && outcome.message.empty(), !reached) << trial;
        ASSERT_TRUE(PrepareCatalogue(paths).ok) << trial;
        ExpectOldOrNew(paths, trial);
        if (pending) {
            EXPECT_EQ(Read(paths).list, after_.list) << trial;
        }
        if (!reached) {
            break;
        }
    }
    RecordProperty("failures", static_cast<int>(call - 1));
}

void PrintTo(const Scenario& s, std::ostream* out) {
    *out << s.what;
}

INSTANTIATE_TEST_SUITE_P(Writers, CatalogueCrash, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace kartotex
