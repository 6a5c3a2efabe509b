#include "core/app/CatalogueCheck.h"

#include "core/app/Messages.h"
#include "core/base/EscapedText.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/LoadCd.h"
#include "core/store/Record.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

namespace kartotex {
namespace {

bool IsFault(StoredFileState state) {
    return state == StoredFileState::Unreadable || state == StoredFileState::Damaged;
}

StoredFileState StateOfFailedRead(const FileContent& content) {
    return content.state == FileContent::State::Missing ? StoredFileState::Missing
                                                        : StoredFileState::Unreadable;
}

// The list file's entries in the file's order, which is the order of their blocks.
std::vector<CdEntry> CheckListFile(const CataloguePaths& paths, CatalogueCheckReport& report) {
    const FileContent content = ReadWholeFile(paths.listFile);
    if (!content.read()) {
        report.listFile = StateOfFailedRead(content);
        return {};
    }
    CdListReadResult list = ParseCdList(content.bytes);
    report.listFile = list.state;
    report.entriesRead = list.entries.size();
    return std::move(list.entries);
}

// The size of the data file, or none with the report saying why.
std::optional<std::uint64_t> DataFileSize(const CataloguePaths& paths,
                                          CatalogueCheckReport& report) {
    const FileDescriptor data = OpenRegularFile(paths.dataFile);
    std::uint64_t size = 0;
    if (!RegularFileSize(data, size)) {
        report.dataFile = errno == ENOENT ? StoredFileState::Missing : StoredFileState::Unreadable;
        return std::nullopt;
    }
    return size;
}

void CheckDataFile(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                   CatalogueCheckReport& report) {
    const std::optional<std::uint64_t> size = DataFileSize(paths, report);
    const FileTypeTable noTypes; // pictures play no part in whether a block is sound
    for (const CdEntry& entry : entries) {
        RecordBlockCheck check{entry.name, StoredFileState::Damaged, 0, entry.itemCount};
        if (size) {
            Record record;
            const LoadCdResult loaded = LoadCd(paths.dataFile, entry, noTypes, record);
            check.state = loaded.damaged ? StoredFileState::Damaged : StoredFileState::Sound;
            check.itemsRead = record.items.ItemCount();
        }
        report.records.push_back(std::move(check));
    }
    if (!size) {
        return;
    }
    std::uint64_t end = 0;
    if (!BlocksLieEndToEnd(entries, end)) {
        report.dataFile = StoredFileState::Damaged;
    } else if (end <= *size) {
        report.unusedDataBytes = *size - end;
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
        break;
    }
    return messages::kCheckDamaged;
}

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
    return Line(messages::kCheckListFile, StateText(report.listFile),
                report.listFile == StoredFileState::Sound
                    ? Count(messages::kCheckRecordsRead, report.entriesRead)
                    : std::string());
}

std::string DataFileLine(const CatalogueCheckReport& report) {
    if (report.dataFile == StoredFileState::Damaged) {
        return Line(messages::kCheckDataFile, messages::kCheckDamaged, messages::kCheckBlocksApart);
    }
    return Line(messages::kCheckDataFile, StateText(report.dataFile),
                report.unusedDataBytes > 0
                    ? Count(messages::kCheckUnusedBytes, report.unusedDataBytes)
                    : std::string());
}

std::string RecordLine(const RecordBlockCheck& record) {
    std::string detail = Count(messages::kCheckItemsRead, record.itemsRead);
    if (record.state == StoredFileState::Damaged && record.itemsListed >= 0) {
        detail += ", " + Count(messages::kCheckItemsListed,
                               static_cast<std::uint64_t>(record.itemsListed));
    }
    return Line(std::string(messages::kCheckRecord) + " '" + PrintedForm(record.name) + "'",
                StateText(record.state), detail);
}

} // namespace

bool CatalogueCheckReport::Sound() const {
    for (const RecordBlockCheck& record : records) {
        if (IsFault(record.state)) {
            return false;
        }
    }
    return !IsFault(listFile) && !IsFault(dataFile) && !IsFault(schemes) && !IsFault(fileTypes);
}

CatalogueCheckReport CheckCatalogue(const DataHomeFiles& files) {
    CatalogueCheckReport report;
    const std::vector<CdEntry> entries = CheckListFile(files.catalogue, report);
    CheckDataFile(files.catalogue, entries, report);
    const FileContent schemes = ReadWholeFile(files.schemes);
    report.schemes = schemes.read() ? StoredFileState::Sound : StateOfFailedRead(schemes);
    FileTypeTable types;
    report.fileTypes = ReadFileTypes(files.fileTypes, types);
    report.fileTypesRead = types.FileTypeCount();
    return report;
}

std::vector<std::string> CatalogueCheckLines(const CatalogueCheckReport& report) {
    std::vector<std::string> lines{ListFileLine(report), DataFileLine(report)};
    for (const RecordBlockCheck& record : report.records) {
        lines.push_back(RecordLine(record));
    }
    lines.push_back(Line(messages::kCheckSchemes, StateText(report.schemes)));
    lines.push_back(Line(messages::kCheckFileTypes, StateText(report.fileTypes),
                         report.fileTypes == StoredFileState::Sound ||
                                 report.fileTypes == StoredFileState::Damaged
                             ? Count(messages::kCheckTypesRead, report.fileTypesRead)
                             : std::string()));
    lines.push_back(report.Sound() ? messages::kCheckAllSound : messages::kCheckSomeDamaged);
    return lines;
}

} // namespace kartotex
