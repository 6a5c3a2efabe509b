#include "core/app/CatalogueRepair.h"

#include "core/app/ChangeCatalogue.h"
#include "core/app/CompanionSteps.h"
#include "core/app/Messages.h"
#include "core/app/SearchIndexReport.h"
#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/base/FileChanges.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"
#include "core/companion/CompanionCheck.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/Catalogue.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"
#include "core/store/SaveCd.h"
#include "core/store/UnlistedRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

constexpr const char* kRelistedNameTaken = " (obnoveno)";

// One record the repaired catalogue holds.
struct KeptRecord {
    std::string nameLine;             // the name as the list file holds it
    std::uint64_t copiedFrom = 0;     // where its block lies in the data file, when copied
    std::optional<std::string> items; // its items written anew, when its block was damaged
    std::int64_t length = 0;
    std::int64_t itemCount = 0;
};

struct RepairPlan {
    std::vector<KeptRecord> kept;
    messages::RepairTally tally;
    // The records written anew keep their extras under their new blocks.
    std::vector<ExtrasChange> rewritten;
};

std::string ItemBytes(const ItemTable& items) {
    std::string bytes;
    for (std::size_t row = 0; row < items.ItemCount(); ++row) {
        WriteCdItem(bytes, items[row]);
    }
    return bytes;
}

// The loaded items that hang together, in their order.
Record ItemsThatHangTogether(const Record& loaded) {
    Record kept;
    for (std::size_t row = 0; row < loaded.items.ItemCount(); ++row) {
        kept.AddItemThatHangsTogether(loaded.items[row].ToCdItem());
    }
    return kept;
}

void PlanListedRecords(const CataloguePaths& paths, std::string_view listBytes,
                       const std::vector<CdEntry>& entries, const ProgressCallback& progress,
                       RepairPlan& plan) {
    const std::vector<std::string_view> lines = SplitLines(listBytes);
    const FileTypeTable noTypes; // pictures play no part in what is written back
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (progress) {
            progress(static_cast<int>(100 * i / entries.size()));
        }
        const CdEntry& entry = entries[i];
        Record loaded;
        KeptRecord kept{std::string(lines[4 * i]), 0, std::nullopt, entry.length, entry.itemCount};
        if (!LoadCd(paths.dataFile, entry, noTypes, loaded).damaged) {
            kept.copiedFrom = static_cast<std::uint64_t>(entry.position - 1);
            plan.kept.push_back(std::move(kept));
            ++plan.tally.whole;
            continue;
        }
        const Record together = ItemsThatHangTogether(loaded);
        const std::size_t keptItems = together.items.ItemCount();
        const std::size_t listedItems =
            entry.itemCount > 0 ? static_cast<std::size_t>(entry.itemCount) : 0;
        // The items the list gave it or its block held, less those kept.
        plan.tally.itemsLost += std::max(listedItems, loaded.items.ItemCount()) - keptItems;
        if (keptItems == 0) {
            ++plan.tally.dropped;
            continue;
        }
        kept.items = ItemBytes(together.items);
        kept.length = static_cast<std::int64_t>(kept.items->size());
        kept.itemCount = static_cast<std::int64_t>(keptItems);
        plan.kept.push_back(std::move(kept));
        plan.rewritten.push_back({entry, entry.name, std::nullopt});
        ++plan.tally.partial;
    }
}

// The name a record found outside the listed blocks is listed under: its own, or with
// kRelistedNameTaken added while another record has it.
std::string FreeName(std::string name, const std::vector<CdEntry>& named) {
    while (FindCdEntry(named, name) < named.size()) {
        name += kRelistedNameTaken;
    }
    return name;
}

void PlanUnlistedRecords(int dataFd, std::uint64_t dataSize, const std::vector<CdEntry>& entries,
                         RepairPlan& plan) {
    std::vector<CdEntry> named(entries.begin(), entries.end());
    for (const UnlistedRecord& found : FindUnlistedRecords(dataFd, dataSize, entries)) {
        const std::string name = FreeName(found.name, named);
        named.push_back({name, 0, 0, 0});
        plan.kept.push_back({EncodeCp1250(name), found.offset, std::nullopt,
                             static_cast<std::int64_t>(found.length),
                             static_cast<std::int64_t>(found.itemCount)});
        ++plan.tally.relisted;
    }
}

// What the check would call sound: nothing to drop, rewrite or list again, and the blocks lie end
// to end from the first byte, inside the data file.
bool NothingToRepair(const CdListReadResult& list, const RepairPlan& plan, std::uint64_t dataSize) {
    if (list.state != StoredFileState::Sound || plan.tally.partial > 0 || plan.tally.dropped > 0 ||
        plan.tally.relisted > 0) {
        return false;
    }
    std::uint64_t end = 0;
    return BlocksLieEndToEnd(list.entries, end) && end <= dataSize;
}

bool WriteDataCopy(const CataloguePaths& paths, int dataFd, const RepairPlan& plan) {
    FileDescriptor copy(
        ::open(paths.dataCopy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!copy.valid()) {
        return false;
    }
    for (const KeptRecord& kept : plan.kept) {
        const bool written =
            kept.items ? WriteBytes(copy.get(), *kept.items)
                       : ::lseek(dataFd, static_cast<off_t>(kept.copiedFrom), SEEK_SET) >= 0 &&
                             CopyBlockInCountedPieces(dataFd, copy.get(),
                                                      static_cast<std::uint64_t>(kept.length));
        if (!written) {
            return false;
        }
    }
    return filechanges::Sync(copy.get()) == 0 && copy.Close();
}

// The kept entries with their names' lines as they were and their numbers as digits alone.
std::string RepairedList(const RepairPlan& plan) {
    std::string out;
    std::int64_t position = 1;
    for (const KeptRecord& kept : plan.kept) {
        for (const std::string& line :
             {kept.nameLine, WholeNumberText(position), WholeNumberText(kept.length),
              WholeNumberText(kept.itemCount)}) {
            out += line;
            out += kLineEnd;
        }
        position += kept.length;
    }
    return out;
}

// The backups of one repair: files it made itself, under names no earlier repair used. Until
// Keep is called they are removed again when this goes away, so a failed repair leaves nothing
// of its own behind.
class RepairBackups final {
  public:
    RepairBackups(const CataloguePaths& catalogue, bool list, bool data)
        : catalogue_(catalogue), list_(list), data_(data) {}
    ~RepairBackups() {
        if (!kept_) {
            RemoveMade();
        }
    }
    RepairBackups(const RepairBackups&) = delete;
    RepairBackups& operator=(const RepairBackups&) = delete;

    // Creates both backups empty, exclusively, under the first number free for both.
    bool Create() {
        for (unsigned number = 1; number != 0; ++number) {
            if ((!list_ ||
                 CreateNew(RepairBackupOf(catalogue_.listFile, number), listOut_, listMade_)) &&
                (!data_ ||
                 CreateNew(RepairBackupOf(catalogue_.dataFile, number), dataOut_, dataMade_))) {
                return true;
            }
            RemoveMade();
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    // Writes the list file's bytes and the data file's whole content into the backups and makes
    // sure they and their names are on disk.
    bool Write(std::string_view listBytes, int dataFd, std::uint64_t dataSize) {
        return (!list_ || (WriteBytes(listOut_.get(), listBytes) &&
                           filechanges::Sync(listOut_.get()) == 0 && listOut_.Close())) &&
               (!data_ || (::lseek(dataFd, 0, SEEK_SET) >= 0 &&
                           CopyBlockInCountedPieces(dataFd, dataOut_.get(), dataSize) &&
                           filechanges::Sync(dataOut_.get()) == 0 && dataOut_.Close())) &&
               SyncFolderOf(catalogue_.listFile);
    }

    void Keep() { kept_ = true; }

    // The backups' names as the user finds them, "data/cdlist.idx.1.bak".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::filesystem::path* made : {&listMade_, &dataMade_}) {
            if (!made->empty()) {
                names.push_back("data/" + made->filename().string());
            }
        }
        return names;
    }

  private:
    static bool CreateNew(const std::filesystem::path& file, FileDescriptor& out,
                          std::filesystem::path& made) {
        out = FileDescriptor(
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.valid()) {
            made = file;
        }
        return out.valid();
    }

    void RemoveMade() {
        const int error = errno;
        listOut_ = FileDescriptor();
        dataOut_ = FileDescriptor();
        for (std::filesystem::path* made : {&listMade_, &dataMade_}) {
            if (!made->empty()) {
                std::remove(made->c_str());
                made->clear();
            }
        }
        errno = error;
    }

    const CataloguePaths& catalogue_;
    const bool list_;
    const bool data_;
    FileDescriptor listOut_;
    FileDescriptor dataOut_;
    std::filesystem::path listMade_;
    std::filesystem::path dataMade_;
    bool kept_ = false;
};

Outcome Repair(const CatalogueLock& lock, const CataloguePaths& catalogue,
               const ProgressCallback& progress) {
    const CataloguePaths paths = WithLinksFollowed(catalogue);
    const FileContent listContent = ReadWholeFile(paths.listFile);
    const FileDescriptor data = OpenRegularFile(paths.dataFile);
    const bool dataMissing = !data.valid() && errno == ENOENT;
    std::uint64_t dataSize = 0;
    const bool dataRead = RegularFileSize(data, dataSize);
    if ((!listContent.read() && listContent.state != FileContent::State::Missing) ||
        (!dataRead && !dataMissing)) {
        return Outcome::Failure(messages::kRepairCannotRead);
    }
    const CdListReadResult list = ParseCdList(listContent.bytes);
    RepairPlan plan;
    PlanListedRecords(paths, listContent.bytes, list.entries, progress, plan);
    if (dataRead) {
        PlanUnlistedRecords(data.get(), dataSize, list.entries, plan);
    }
    if (NothingToRepair(list, plan, dataSize)) {
        return Outcome::Success(messages::kRepairNothingToDo);
    }
    return ChangeWithExtras(lock, catalogue, plan.rewritten, [&](const CommitSteps& steps) {
        // The backups are complete and on disk before anything is replaced. The list copy names
        // only blocks of the new data file, so once that is in place the recovery can always
        // finish the list.
        RepairBackups backups(catalogue, listContent.read(), dataRead);
        const bool prepared = backups.Create() &&
                              backups.Write(listContent.bytes, data.get(), dataSize) &&
                              WriteDataCopy(paths, data.get(), plan) &&
                              WriteFileSynced(paths.listCopy, RepairedList(plan));
        if (prepared) {
            steps.beforeCommit();
        }
        const Replacement dataReplaced =
            prepared ? ReplaceFileByCopy(paths.dataFile, paths.dataCopy) : Replacement::NotDone;
        if (dataReplaced == Replacement::NotDone) {
            std::remove(paths.dataCopy.c_str());
            std::remove(paths.listCopy.c_str());
            return Outcome::Failure(messages::kRepairFailed);
        }
        backups.Keep();
        const Replacement listReplaced =
            ReplaceFileByCopy(paths.listFile, paths.listCopy, steps.inPlace);
        if (listReplaced == Replacement::NotDone) {
            return Outcome::Failure(messages::kRepairListPending);
        }
        const std::string done = messages::RepairDone(plan.tally, backups.Names());
        if (dataReplaced == Replacement::NotConfirmed ||
            listReplaced == Replacement::NotConfirmed) {
            return Outcome::Success(done + ' ' + messages::kRepairNotConfirmed, Severity::Warning);
        }
        return Outcome::Success(done);
    });
}

// The first backup name of the companion database that neither it nor its log has.
std::filesystem::path FreeCompanionBackup(const CataloguePaths& paths) {
    for (unsigned number = 1;; ++number) {
        const std::filesystem::path backup = RepairBackupOf(paths.companion, number);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(backup, error)) &&
            !std::filesystem::exists(
                std::filesystem::symlink_status(WriteAheadLogOf(backup), error))) {
            return backup;
        }
    }
}

// A companion database that the check does not call sound is set aside once the catalogue is
// repaired (or needed no repair), and the outcome tells of it.
Outcome SetAsideUnsoundCompanion(const CatalogueLock& lock, const CataloguePaths& paths,
                                 Outcome repaired) {
    if (!repaired.ok) {
        return repaired;
    }
    const CompanionSetAside aside = SetAsideCompanion(lock, paths, FreeCompanionBackup(paths));
    if (aside.backup.empty() && !aside.failed) {
        return repaired;
    }
    const std::string told =
        aside.backup.empty()
            ? std::string(messages::kCompanionNotSetAside)
            : messages::CompanionSetAside("data/" + aside.backup.filename().string(), aside.failed);
    if (repaired.message == messages::kRepairNothingToDo) {
        repaired.message = told;
    } else {
        repaired.message += ' ' + told;
    }
    if (aside.failed) {
        repaired.severity = std::max(repaired.severity, Severity::Warning);
    }
    return repaired;
}

} // namespace

std::filesystem::path RepairBackupOf(const std::filesystem::path& file, unsigned number) {
    std::filesystem::path backup = file;
    backup += '.' + std::to_string(number) + ".bak";
    return backup;
}

Outcome RepairCatalogue(const CataloguePaths& paths, const ProgressCallback& progress) {
    std::error_code error;
    if (!std::filesystem::exists(paths.dataFolder, error)) {
        return Outcome::Success(messages::kRepairNothingToDo); // no catalogue, and none is made
    }
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        return DropDamagedSearchIndex(
            paths, SetAsideUnsoundCompanion(lock, paths, Repair(lock, paths, progress)));
    });
}

} // namespace kartotex
