#include "core/app/CatalogueRepair.h"

#include "core/app/CatalogueChange.h"
#include "core/app/Messages.h"
#include "core/base/FileBytes.h"
#include "core/base/FileChanges.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/Catalogue.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"
#include "core/store/SaveCd.h"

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

// One record the repaired catalogue keeps.
struct KeptRecord {
    std::size_t entry = 0;            // its index in the list file's order
    std::optional<std::string> items; // the loaded items rewritten, when its block is damaged
    std::int64_t length = 0;
    std::int64_t itemCount = 0;
};

struct RepairPlan {
    std::vector<KeptRecord> kept;
    std::size_t partial = 0; // kept records whose block was damaged
    std::size_t dropped = 0;
};

bool BlockLiesWithin(const CdEntry& entry, std::uint64_t dataSize) {
    return entry.position >= 1 && entry.length >= 0 &&
           static_cast<std::uint64_t>(entry.position) - 1 <= dataSize &&
           static_cast<std::uint64_t>(entry.length) <=
               dataSize - (static_cast<std::uint64_t>(entry.position) - 1);
}

std::string ItemBytes(const ItemTable& items) {
    std::string bytes;
    for (std::size_t row = 0; row < items.ItemCount(); ++row) {
        if (!items[row].key().empty()) {
            WriteCdItem(bytes, items[row]);
        }
    }
    return bytes;
}

RepairPlan PlanRepair(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                      std::uint64_t dataSize, const ProgressCallback& progress) {
    RepairPlan plan;
    const FileTypeTable noTypes; // pictures play no part in what is written back
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (progress) {
            progress(static_cast<int>(100 * i / entries.size()));
        }
        const CdEntry& entry = entries[i];
        if (!BlockLiesWithin(entry, dataSize)) {
            ++plan.dropped;
            continue;
        }
        KeptRecord kept{i, std::nullopt, entry.length, entry.itemCount};
        Record record;
        if (LoadCd(paths.dataFile, entry, noTypes, record).damaged) {
            kept.items = ItemBytes(record.items);
            kept.length = static_cast<std::int64_t>(kept.items->size());
            kept.itemCount = static_cast<std::int64_t>(record.items.LiveItemCount());
            ++plan.partial;
        }
        plan.kept.push_back(std::move(kept));
    }
    return plan;
}

// Nothing is dropped or rewritten, and the blocks already lie end to end with no byte after them.
bool NothingToRepair(const CdListReadResult& list, const RepairPlan& plan, std::uint64_t dataSize) {
    if (list.state != StoredFileState::Sound || plan.dropped > 0 || plan.partial > 0) {
        return false;
    }
    std::uint64_t end = 0;
    return BlocksLieEndToEnd(list.entries, end) && end == dataSize;
}

bool WriteDataCopy(const CataloguePaths& paths, int dataFd, const std::vector<CdEntry>& entries,
                   const RepairPlan& plan) {
    FileDescriptor copy(
        ::open(paths.dataCopy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!copy.valid()) {
        return false;
    }
    for (const KeptRecord& kept : plan.kept) {
        const bool written =
            kept.items
                ? WriteBytes(copy.get(), *kept.items)
                : ::lseek(dataFd, static_cast<off_t>(entries[kept.entry].position - 1), SEEK_SET) >=
                          0 &&
                      CopyFileRange(dataFd, copy.get(), static_cast<std::uint64_t>(kept.length));
        if (!written) {
            return false;
        }
    }
    return filechanges::Sync(copy.get()) == 0 && copy.Close();
}

// The kept entries with their names' lines as they were and their numbers as digits alone.
std::string RepairedList(std::string_view listBytes, const RepairPlan& plan) {
    const std::vector<std::string_view> lines = SplitLines(listBytes);
    std::string out;
    std::int64_t position = 1;
    for (const KeptRecord& kept : plan.kept) {
        const std::string entryLines[] = {std::string(lines[4 * kept.entry]),
                                          WholeNumberText(position), WholeNumberText(kept.length),
                                          WholeNumberText(kept.itemCount)};
        for (const std::string& line : entryLines) {
            out += line;
            out += kLineEnd;
        }
        position += kept.length;
    }
    return out;
}

bool BackUpData(const std::filesystem::path& backup, int dataFd, std::uint64_t dataSize) {
    FileDescriptor out(::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    return out.valid() && ::lseek(dataFd, 0, SEEK_SET) >= 0 &&
           CopyFileRange(dataFd, out.get(), dataSize) && filechanges::Sync(out.get()) == 0 &&
           out.Close();
}

Outcome Repair(const CataloguePaths& catalogue, const ProgressCallback& progress) {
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
    const RepairPlan plan = PlanRepair(paths, list.entries, dataSize, progress);
    if (NothingToRepair(list, plan, dataSize)) {
        return Outcome::Success(messages::kRepairNothingToDo);
    }
    // Both copies are complete before any original is touched; the list copy names only blocks
    // of the new data file, so once that is in place the recovery can always finish the list.
    const bool prepared =
        WriteDataCopy(paths, data.get(), list.entries, plan) &&
        WriteFileSynced(paths.listCopy, RepairedList(listContent.bytes, plan)) &&
        (!listContent.read() ||
         WriteFileSynced(RepairBackupOf(catalogue.listFile), listContent.bytes)) &&
        (!dataRead || BackUpData(RepairBackupOf(catalogue.dataFile), data.get(), dataSize));
    const Replacement dataReplaced =
        prepared ? ReplaceFileByCopy(paths.dataFile, paths.dataCopy) : Replacement::NotDone;
    if (dataReplaced == Replacement::NotDone) {
        std::remove(paths.dataCopy.c_str());
        std::remove(paths.listCopy.c_str());
        return Outcome::Failure(messages::kRepairFailed);
    }
    const Replacement listReplaced = ReplaceFileByCopy(paths.listFile, paths.listCopy);
    if (listReplaced == Replacement::NotDone) {
        return Outcome::Failure(messages::kRepairListPending);
    }
    const std::string done = messages::RepairDone(plan.kept.size(), plan.partial, plan.dropped);
    if (dataReplaced == Replacement::NotConfirmed || listReplaced == Replacement::NotConfirmed) {
        return Outcome::Success(done + ' ' + messages::kRepairNotConfirmed, Severity::Warning);
    }
    return Outcome::Success(done);
}

} // namespace

std::filesystem::path RepairBackupOf(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

Outcome RepairCatalogue(const CataloguePaths& paths, const ProgressCallback& progress) {
    std::error_code error;
    if (!std::filesystem::exists(paths.dataFolder, error)) {
        return Outcome::Success(messages::kRepairNothingToDo); // no catalogue, and none is made
    }
    return ChangeCatalogue(paths,
                           [&](const CatalogueLock& /*held*/) { return Repair(paths, progress); });
}

} // namespace kartotex
