/*
 * Checks the data home without changing it and turns the result into text. CheckCatalogue reads
 * the list file first, and its entries then drive the data file pass: each entry's block is loaded
 * and measured against the data file's size, and bytes no entry covers are searched for whole
 * records. The scan filters, file type table, companion database and search index are checked
 * after that. CatalogueCheckLines renders one line per file and per record, using StateText for
 * the shared wording, and ends with the verdict from Sound().
 */
#include "core/app/CatalogueCheck.h"

#include "core/app/Messages.h"
#include "core/app/SearchIndexReport.h"
#include "core/base/EscapedText.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/LoadCd.h"
#include "core/store/Record.h"
#include "core/store/UnlistedRecords.h"

#include <cerrno>
#include <string_view>
#include <utility>

namespace kartotex {
namespace {

// Only Unreadable and Damaged count as faults. Missing counts as sound, which is what lets Sound()
// accept absent files.
bool IsFault(StoredFileState state) {
    return state == StoredFileState::Unreadable || state == StoredFileState::Damaged;
}

// A read that failed because the file is missing gives Missing; any other failure gives
// Unreadable.
StoredFileState StateOfFailedRead(const FileContent& content) {
    return content.state == FileContent::State::Missing ? StoredFileState::Missing
                                                        : StoredFileState::Unreadable;
}

// Whether the entry names a block and the data file holds all of it.
bool BlockLiesInside(const CdEntry& entry, std::uint64_t dataSize) {
    // position is 1-based, so position - 1 is the byte offset. The length is compared with the
    // room left after the offset instead of adding the two, so a huge length cannot wrap. For
    // example, with dataSize 100 and position 91, a length of 10 fits (10 ≤ 100 - 90) but 11 does
    // not. Negative values fail the first two tests before any cast.
    return entry.position >= 1 && entry.length >= 0 &&
           static_cast<std::uint64_t>(entry.position) - 1 <= dataSize &&
           static_cast<std::uint64_t>(entry.length) <=
               dataSize - (static_cast<std::uint64_t>(entry.position) - 1);
}

// The entries of the list that describes the data file now, in its order, which is the order
// of their blocks.
std::vector<CdEntry> CheckListFile(const CataloguePaths& paths, CatalogueCheckReport& report) {
    // The state and the count of parsed entries are kept even for a damaged list, because
    // ListDamagedFromLine derives its line from that count.
    CdListReadResult list = ReadCurrentCdList(paths);
    report.listFile = list.state;
    report.entriesRead = list.entries.size();
    return std::move(list.entries);
}

void CheckDataFile(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                   CatalogueCheckReport& report) {
    const FileDescriptor data = OpenRegularFile(paths.dataFile);
    std::uint64_t size = 0;
    const bool sized = RegularFileSize(data, size);
    // The errno left by the failed open or size read tells a missing data file from an unreadable
    // one.
    if (!sized) {
        report.dataFile = errno == ENOENT ? StoredFileState::Missing : StoredFileState::Unreadable;
    }
    const FileTypeTable noTypes; // pictures play no part in whether a block is sound
    for (const CdEntry& entry : entries) {
        // Each record starts as Damaged with no items read, and stays so when the data file has no
        // size. itemsListed always takes the list's count.
        RecordBlockCheck check{entry.name, StoredFileState::Damaged, 0, entry.itemCount};
        if (sized) {
            Record record;
            const LoadCdResult loaded = LoadCd(paths.dataFile, entry, noTypes, record);
            // itemsRead counts what LoadCd delivered, whether or not the block was damaged.
            check.state = loaded.damaged ? StoredFileState::Damaged : StoredFileState::Sound;
            check.itemsRead = record.items.ItemCount();
            check.outsideDataFile = !BlockLiesInside(entry, size);
            report.blocksOutside += check.outsideDataFile ? 1 : 0;
        }
        report.records.push_back(std::move(check));
    }
    // Without a size, neither the layout of the blocks nor unlisted records can be checked, so the
    // function stops here.
    if (!sized) {
        return;
    }
    std::uint64_t end = 0;
    // BlocksLieEndToEnd sets end to where the last block ends. Only when the blocks are contiguous
    // and all inside is the rest counted as unused, so end ≤ size there. For example, size 5000
    // with end 4800 gives 200 unused bytes.
    report.blocksApart = !BlocksLieEndToEnd(entries, end);
    if (report.blocksApart || report.blocksOutside > 0) {
        report.dataFile = StoredFileState::Damaged;
    } else {
        report.unusedDataBytes = size - end;
    }
    // Whole records found in bytes that no entry covers are reported with their name and item
    // count.
    for (UnlistedRecord& found : FindUnlistedRecords(data.get(), size, entries)) {
        report.unlisted.push_back({std::move(found.name), found.itemCount});
    }
}

std::string StateText(StoredFileState state) {
    switch (state) {
    case StoredFileState::Sound:
        return messages::kCheckSound;
    case StoredFileState::Missing:
        return messages::kCheckMissing;
    case StoredFileState::Unreadable:
        return messages::kCheckUnreadable;
    case StoredFileState::Damaged:
        // Damaged leaves the switch, so the return below also covers any value the switch does not
        // name.
        break;
    }
    return messages::kCheckDamaged;
}

// Builds "what: state" and appends ", detail" only when a detail is given; Line("X", "s") gives
// "X: s".
std::string Line(std::string_view what, const std::string& state, const std::string& detail = {}) {
    std::string line = std::string(what) + ": " + state;
    return detail.empty() ? line : line + ", " + detail;
}

std::string Count(const char* label, std::uint64_t count) {
    return std::string(label) + ' ' + std::to_string(count);
}

std::string ListFileLine(const CatalogueCheckReport& report) {
    if (report.listFile == StoredFileState::Damaged) {
        return Line(messages::kCheckListFile,
                    std::string(messages::kCheckDamagedFromLine) + ' ' +
                        std::to_string(report.ListDamagedFromLine()),
                    Count(messages::kCheckRecordsRead, report.entriesRead));
    }
    // Only a sound list also gets the count of records read; a missing or unreadable list gets no
    // detail.
    return Line(messages::kCheckListFile, StateText(report.listFile),
                report.listFile == StoredFileState::Sound
                    ? Count(messages::kCheckRecordsRead, report.entriesRead)
                    : std::string());
}

std::string DataFileLine(const CatalogueCheckReport& report) {
    // A damaged data file tells why: blocks apart, blocks outside with their count, or both joined
    // by a comma. Otherwise unused bytes are added only when there are some.
    if (report.dataFile == StoredFileState::Damaged) {
        std::string detail = report.blocksApart ? messages::kCheckBlocksApart : "";
        if (report.blocksOutside > 0) {
            detail += (detail.empty() ? "" : ", ") +
                      Count(messages::kCheckBlocksOutside, report.blocksOutside);
        }
        return Line(messages::kCheckDataFile, messages::kCheckDamaged, detail);
    }
    return Line(messages::kCheckDataFile, StateText(report.dataFile),
                report.unusedDataBytes > 0
                    ? Count(messages::kCheckUnusedBytes, report.unusedDataBytes)
                    : std::string());
}

std::string RecordLine(const RecordBlockCheck& record) {
    std::string detail =
        record.outsideDataFile ? std::string(messages::kCheckBlockOutside) + ", " : std::string();
    detail += Count(messages::kCheckItemsRead, record.itemsRead);
    // The listed count is shown only for damaged records and only when it is not negative.
    if (record.state == StoredFileState::Damaged && record.itemsListed >= 0) {
        detail += ", " + Count(messages::kCheckItemsListed,
                               static_cast<std::uint64_t>(record.itemsListed));
    }
    return Line(std::string(messages::kCheckRecord) + " '" + PrintedForm(record.name) + "'",
                StateText(record.state), detail);
}

std::string UnlistedLine(const UnlistedRecordCheck& record) {
    return Line(std::string(messages::kCheckUnlistedRecord) + " '" + PrintedForm(record.name) + "'",
                messages::kCheckUnlistedFound, Count(messages::kCheckItemsRead, record.items));
}

std::string CompanionStateText(const CompanionCheck& check) {
    switch (check.state) {
    case CompanionState::Sound:
        // A Sound database with orphaned or pending extras gets its own wording. Damaged and
        // Missing share the damaged wording, though CatalogueCheckLines never renders a Missing
        // one.
        return check.orphans > 0 || check.pending > 0 ? messages::kCheckCompanionStray
                                                      : messages::kCheckSound;
    case CompanionState::ReadOnly:
        return messages::kCheckReadOnly;
    case CompanionState::Locked:
        return messages::kCheckLocked;
    case CompanionState::Unreadable:
        return messages::kCheckUnreadable;
    case CompanionState::Damaged:
    case CompanionState::Missing:
        break;
    }
    return messages::kCheckDamaged;
}

std::string CompanionLine(const CompanionCheck& check) {
    std::string detail;
    // Counts of extras are shown only when the database could be read, sound or read-only. Orphans
    // and pending extras appear only when nonzero.
    if (check.state == CompanionState::Sound || check.state == CompanionState::ReadOnly) {
        detail = Count(messages::kCheckExtrasOwned, check.owned);
        if (check.orphans > 0) {
            detail += ", " + Count(messages::kCheckExtrasOrphaned, check.orphans);
        }
        if (check.pending > 0) {
            detail += ", " + Count(messages::kCheckExtrasPending, check.pending);
        }
    }
    return Line(messages::kCheckCompanion, CompanionStateText(check), detail);
}

} // namespace

bool CatalogueCheckReport::Sound() const {
    // Any unlisted record makes the report unsound before records or files are looked at.
    if (!unlisted.empty()) {
        return false;
    }
    for (const RecordBlockCheck& record : records) {
        if (IsFault(record.state)) {
            return false;
        }
    }
    // The companion decides its own soundness, and only a damaged search index counts as a fault.
    return !IsFault(listFile) && !IsFault(dataFile) && !IsFault(schemes) && !IsFault(fileTypes) &&
           companion.Sound() && searchIndex != SearchIndexState::Damaged;
}

CatalogueCheckReport CheckCatalogue(const DataHomeFiles& files) {
    CatalogueCheckReport report;
    // The list is read first because its entries drive both the data file check and the companion
    // check.
    const std::vector<CdEntry> entries = CheckListFile(files.catalogue, report);
    CheckDataFile(files.catalogue, entries, report);
    const FileContent schemes = ReadWholeFile(files.schemes);
    // A scan filters file that was read at all counts as sound; its content is not examined.
    report.schemes = schemes.read() ? StoredFileState::Sound : StateOfFailedRead(schemes);
    FileTypeTable types;
    report.fileTypes = ReadFileTypes(files.fileTypes, types);
    report.fileTypesRead = types.FileTypeCount();
    report.companion = CheckCompanion(files.catalogue, entries);
    report.searchIndex = ReadSearchIndexStatus(files.catalogue).state;
    return report;
}

std::vector<std::string> CatalogueCheckLines(const CatalogueCheckReport& report) {
    std::vector<std::string> lines{ListFileLine(report), DataFileLine(report)};
    for (const RecordBlockCheck& record : report.records) {
        lines.push_back(RecordLine(record));
    }
    for (const UnlistedRecordCheck& record : report.unlisted) {
        lines.push_back(UnlistedLine(record));
    }
    lines.push_back(Line(messages::kCheckSchemes, StateText(report.schemes)));
    // The count of file types read is shown for a damaged table too, as the number that could be
    // read before the damage.
    lines.push_back(Line(messages::kCheckFileTypes, StateText(report.fileTypes),
                         report.fileTypes == StoredFileState::Sound ||
                                 report.fileTypes == StoredFileState::Damaged
                             ? Count(messages::kCheckTypesRead, report.fileTypesRead)
                             : std::string()));
    // A missing companion database or search index gets no line at all.
    if (report.companion.state != CompanionState::Missing) {
        lines.push_back(CompanionLine(report.companion));
    }
    if (report.searchIndex != SearchIndexState::Missing) {
        lines.push_back(
            Line(messages::kCheckSearchIndex, report.searchIndex == SearchIndexState::Current
                                                  ? messages::kCheckSound
                                                  : SearchIndexStateText(report.searchIndex)));
    }
    // The last line sums up the verdict of Sound().
    lines.push_back(report.Sound() ? messages::kCheckAllSound : messages::kCheckSomeDamaged);
    return lines;
}

} // namespace kartotex
