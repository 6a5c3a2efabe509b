// Every writer of the catalogue, ended or failed at each call that changes a file: after the
// recovery the catalogue is the one before the change or the one after it, never a mix, and
// what the writer reported is what it left. With a companion database, each record has the
// extras of its own state or none, never those of another record or state.

#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"
#include "core/companion/SqliteDatabase.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kartotex {
namespace {

using test::ExtrasAndItemsOfListed;
using test::ExtrasByName;
using test::FileChangeFaults;
using test::Labelled;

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
    // With a companion database: the extras of the records after the change (before it, every
    // record has its own name as its label). Empty: no database.
    ExtrasByName extrasAfter = {};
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

// The records whose files' extras the catalogue starts with.
const std::vector<std::string> kOwners{"A", "B", "C"};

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
        {"a new record with extras", Catalogue(),
         [](const CataloguePaths& paths) {
             return StoreRecordAs(paths, "Nový", TableOf(ManyItems(900, std::string(70, 'n'))), {},
                                  Labelled("Nový"));
         },
         true, ExtrasByName{{"A", "A+A"}, {"B", "B+B"}, {"C", "C+C"}, {"Nový", "Nový"}}},
        {"a record with extras saved in place with new ones", Catalogue(unused),
         [](const CataloguePaths& paths) {
             ItemTable table = TableOf(SampleItems("/jinde/"));
             return SaveRecordInPlace(paths, "B", table, {}, Labelled("B2"));
         },
         false, ExtrasByName{{"A", "A+A"}, {"B", "B2+B"}, {"C", "C+C"}}},
        {"a record with extras saved in place keeping them", Catalogue(),
         [](const CataloguePaths& paths) {
             ItemTable table = TableOf(ManyItems(650, std::string(90, 'z')));
             return SaveRecordInPlace(paths, "A", table);
         },
         false, ExtrasByName{{"A", "A+A"}, {"B", "B+B"}, {"C", "C+C"}}},
        {"a record with extras saved in place with a file deleted", Catalogue(),
         [](const CataloguePaths& paths) {
             Record record;
             const CdEntry entry = ReadRecordList(paths).entries.front();
             EXPECT_TRUE(LoadRecord(paths, entry, FileTypeTable{}, record).ok);
             record.items.BlankRow(5);
             return SaveRecordInPlace(paths, "A", record.items);
         },
         false, ExtrasByName{{"A", "A+A"}, {"B", "B+B"}, {"C", "C+C"}}},
        {"a record with extras deleted", Catalogue(),
         [](const CataloguePaths& paths) { return DeleteRecord(paths, "A"); }, false,
         ExtrasByName{{"B", "B+B"}, {"C", "C+C"}}},
        {"a record with extras given a new name", Catalogue(),
         [](const CataloguePaths& paths) { return RenameRecord(paths, "B", "Nové jméno"); }, false,
         ExtrasByName{{"A", "A+A"}, {"Nové jméno", "B+B"}, {"C", "C+C"}}},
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

// The rows in effect and those still pending.
std::pair<std::int64_t, std::int64_t> CompanionRows(const CataloguePaths& paths) {
    SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadOnly, 0);
    SqliteStatement count = db.Prepare("SELECT sum(state = 0), sum(state <> 0) FROM record_extras");
    return count.NextRow() ? std::pair(count.Integer(0), count.Integer(1))
                           : std::pair<std::int64_t, std::int64_t>(-1, -1);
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
        if (WithExtras()) {
            test::GiveEveryRecordExtras(paths);
            test::GiveEveryFileExtras(paths);
            companion_ = test::FileBytes(paths.companion);
        }
        const Outcome outcome = GetParam().change(paths);
        ASSERT_TRUE(outcome.ok);
        ASSERT_EQ(outcome.message, "");
        after_ = Read(paths);
        if (WithExtras()) {
            ASSERT_EQ(ExtrasAndItemsOfListed(paths, kOwners), GetParam().extrasAfter);
        }
    }

    bool WithExtras() const { return !GetParam().extrasAfter.empty(); }

    // The catalogue before the change, with its companion database.
    void WriteBefore(const CataloguePaths& paths) const {
        Write(paths, GetParam().before);
        if (WithExtras()) {
            test::WriteFile(paths.companion, companion_);
        }
    }

    // Every record has the extras of the state the catalogue is in, or none; a change that
    // completed left them all, and the recovery left nothing pending. `orphansAllowed` when a
    // failed step of the companion was told: the row of a deleted record may stay behind.
    void ExpectOwnExtras(const CataloguePaths& paths, const std::string& trial, bool completed,
                         bool orphansAllowed) const {
        if (!WithExtras()) {
            return;
        }
        const bool isNew = Read(paths).list == after_.list;
        const ExtrasByName now = ExtrasAndItemsOfListed(paths, kOwners);
        std::int64_t withExtras = 0;
        for (const auto& [name, label] : now) {
            const auto expected = isNew ? GetParam().extrasAfter.find(name) : now.find(name);
            const std::string own =
                isNew ? (expected == GetParam().extrasAfter.end() ? std::string("?")
                                                                  : expected->second)
                      : name + "+" + name;
            // A failed change may leave a record without the extras of some of its items.
            const std::string ownWithoutItems = own.substr(0, own.find('+'));
            EXPECT_TRUE(label == own || (label.empty() && !completed) ||
                        (label == ownWithoutItems && !completed))
                << trial << ": " << name << " has '" << label << "'";
            withExtras += label.empty() ? 0 : 1;
        }
        const auto [inEffect, pending] = CompanionRows(paths);
        EXPECT_EQ(pending, 0) << trial;
        if (!orphansAllowed) {
            EXPECT_EQ(inEffect, withExtras) << trial;
        }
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
    std::string companion_;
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
        WriteBefore(paths);
        const int status = test::RunInChild([&] {
            FileChangeFaults::Arm(call, FileChangeFaults::Fault::Die);
            return s.change(paths).ok ? 0 : 1;
        });
        ASSERT_TRUE(status == 0 || status == FileChangeFaults::kDiedAtCall) << trial;
        const Outcome prepared = PrepareCatalogue(paths);
        ASSERT_TRUE(prepared.ok) << trial;
        EXPECT_EQ(prepared.message.find("kartotex.db"), std::string::npos) << trial;
        ExpectOldOrNew(paths, trial);
        ExpectOwnExtras(paths, trial, status == 0, false);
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
        WriteBefore(paths);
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
            if (outcome.ok && outcome.message.find(messages::kExtrasNotWritten) == 0) {
                // The change is complete; only the companion missed a step.
                EXPECT_EQ(outcome.severity, Severity::Warning) << trial;
            }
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
        ExpectOwnExtras(paths, trial, !reached,
                        outcome.message.find(messages::kExtrasNotWritten) != std::string::npos);
        if (pending) {
            EXPECT_EQ(Read(paths).list, after_.list) << trial;
        }
        if (!reached) {
            break;
        }
    }
    RecordProperty("failures", static_cast<int>(call - 1));
}

// The calls of a change in their order: how many of the files' replacements made on the change's
// own thread came before the companion's flush of its pending rows, made on a thread of its own.
// The companion's first write waits a while for a replacement, so that one made too early is
// made before the flush, whatever the two threads' pace.
struct ReplacementsBeforeFlush {
    static inline std::thread::id changeThread;
    static inline std::mutex mutex;
    static inline std::condition_variable replaced;
    static inline bool companionWrote = false;
    static inline bool flushed = false;
    static inline int replacements = 0;
    static inline int beforeFlush = 0;

    static bool Seen(filechanges::Call call) {
        std::unique_lock lock(mutex);
        if (std::this_thread::get_id() == changeThread) {
            if (call == filechanges::Call::Rename) {
                ++replacements;
                beforeFlush += flushed ? 0 : 1;
                replaced.notify_all();
            }
        } else if (call == filechanges::Call::Sync) {
            flushed = true;
        } else if (!companionWrote) {
            companionWrote = true;
            replaced.wait_for(lock, std::chrono::milliseconds(300),
                              [] { return replacements > 0; });
        }
        return true;
    }
};

// The pending rows are flushed while the copies are written, and the change waits for them
// before its first replacement, so that a crash never finds the new state without its extras.
TEST_P(CatalogueCrash, ThePendingRowsAreOnTheDiskBeforeAnyFileIsReplaced) {
    if (!WithExtras() || GetParam().appends) {
        GTEST_SKIP() << "replaces no file, or has no companion";
    }
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    WriteBefore(paths);
    ReplacementsBeforeFlush::changeThread = std::this_thread::get_id();
    ReplacementsBeforeFlush::companionWrote = false;
    ReplacementsBeforeFlush::flushed = false;
    ReplacementsBeforeFlush::replacements = 0;
    ReplacementsBeforeFlush::beforeFlush = 0;
    filechanges::SetInterceptor(&ReplacementsBeforeFlush::Seen);
    const Outcome outcome = GetParam().change(paths);
    filechanges::SetInterceptor(nullptr);
    ASSERT_TRUE(outcome.ok);
    EXPECT_GT(ReplacementsBeforeFlush::replacements, 0);
    EXPECT_EQ(ReplacementsBeforeFlush::beforeFlush, 0);
    EXPECT_EQ(ExtrasAndItemsOfListed(paths, kOwners), GetParam().extrasAfter);
}

void PrintTo(const Scenario& s, std::ostream* out) {
    *out << s.what;
}

INSTANTIATE_TEST_SUITE_P(Writers, CatalogueCrash, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace kartotex
