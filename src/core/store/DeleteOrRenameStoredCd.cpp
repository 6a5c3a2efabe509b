#include "core/store/DeleteOrRenameStoredCd.h"

#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/base/FileChanges.h"
#include "core/base/Files.h"
#include "core/store/CdList.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

// The list file as read for a change, with the entry to change.
struct ListToChange {
    std::string bytes;
    std::vector<std::string_view> lines; // the entries' lines, 4 an entry, into `bytes`
    std::vector<CdEntry> entries;        // in the order of the file
    std::size_t changed = 0;
    FileDescriptor data;
    std::uint64_t dataSize = 0;
};

RecordChangeOutcome ReadListToChange(const CataloguePaths& paths, const std::string& name,
                                     ListToChange& target) {
    FileContent content = ReadWholeFile(paths.listFile);
    if (content.state == FileContent::State::Missing) {
        return RecordChangeOutcome::NotStored;
    }
    if (!content.read()) {
        return RecordChangeOutcome::CatalogueDamaged;
    }
    target.bytes = std::move(content.bytes);
    CdListReadResult list = ParseCdList(target.bytes);
    target.data = OpenRegularFile(paths.dataFile);
    std::uint64_t blocksEnd = 0;
    if (list.state != StoredFileState::Sound || !RegularFileSize(target.data, target.dataSize) ||
        !BlocksLieEndToEnd(list.entries, blocksEnd) || blocksEnd > target.dataSize) {
        return RecordChangeOutcome::CatalogueDamaged;
    }
    const std::optional<std::size_t> found = FindEntryToChange(list.entries, name);
    if (!found) {
        return RecordChangeOutcome::NotStored;
    }
    target.entries = std::move(list.entries);
    target.changed = *found;
    target.lines = SplitLines(target.bytes);
    target.lines.resize(4 * target.entries.size()); // empty lines after the last entry go
    return RecordChangeOutcome::Done;
}

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

// The list without the deleted entry; the positions of the entries after it are lowered by its
// block's length. Every other line stays as it was.
std::string ListWithout(const ListToChange& target) {
    const std::int64_t droppedLength = target.entries[target.changed].length;
    std::string out;
    out.reserve(target.bytes.size());
    for (std::size_t i = 0; i < target.entries.size(); ++i) {
        if (i == target.changed) {
            continue;
        }
        AppendLine(out, target.lines[4 * i]);
        if (i > target.changed) {
            out += BlankedNumberLine(target.entries[i].position - droppedLength);
        } else {
            AppendLine(out, target.lines[4 * i + 1]);
        }
        AppendLine(out, target.lines[4 * i + 2]);
        AppendLine(out, target.lines[4 * i + 3]);
    }
    return out;
}

// The data file's copy without the deleted block: the bytes before it and, when a block follows
// it, everything from that block on.
bool WriteDataWithout(const CataloguePaths& paths, const ListToChange& target) {
    const CdEntry& dropped = target.entries[target.changed];
    const auto offset = static_cast<std::uint64_t>(dropped.position - 1);
    const std::uint64_t next = offset + static_cast<std::uint64_t>(dropped.length);
    const bool blockFollows = target.changed + 1 < target.entries.size();
    FileDescriptor copy(
        ::open(paths.dataCopy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    return copy.valid() && ::lseek(target.data.get(), 0, SEEK_SET) == 0 &&
           CopyBytesWithWriteBack(target.data.get(), copy.get(), offset) &&
           (!blockFollows ||
            (::lseek(target.data.get(), static_cast<off_t>(next), SEEK_SET) >= 0 &&
             CopyBytesWithWriteBack(target.data.get(), copy.get(), target.dataSize - next))) &&
           filechanges::Sync(copy.get()) == 0 && copy.Close();
}

// The list with `newName` in place of the changed entry's name line.
std::string ListRenamed(const ListToChange& target, const std::string& newName) {
    std::string out;
    out.reserve(target.bytes.size() + newName.size());
    const std::string nameLine = EncodeCp1250(newName);
    for (std::size_t line = 0; line < target.lines.size(); ++line) {
        AppendLine(out,
                   line == 4 * target.changed ? std::string_view(nameLine) : target.lines[line]);
    }
    return out;
}

} // namespace

RecordChangeOutcome DeleteStoredCd(const CatalogueLock& /*held*/, const CataloguePaths& catalogue,
                                   const std::string& name, const CommitSteps& steps) {
    const CataloguePaths paths = WithLinksFollowed(catalogue);
    ListToChange target;
    if (const RecordChangeOutcome read = ReadListToChange(paths, name, target);
        read != RecordChangeOutcome::Done) {
        return read;
    }
    // The data copy exists before the list copy is begun: a list copy beside a data copy is
    // never taken, however far it was written.
    const bool copiesWritten =
        WriteDataWithout(paths, target) && WriteFileSynced(paths.listCopy, ListWithout(target));
    if (copiesWritten && steps.beforeCommit) {
        steps.beforeCommit();
    }
    const Replacement dataReplaced =
        copiesWritten ? ReplaceFileByCopy(paths.dataFile, paths.dataCopy) : Replacement::NotDone;
    if (dataReplaced == Replacement::NotDone) {
        std::remove(paths.dataCopy.c_str());
        std::remove(paths.listCopy.c_str());
        return RecordChangeOutcome::WriteFailed;
    }
    // From here on the list copy is the only list that describes the data file. Should its
    // rename fail, it stays behind complete and the recovery puts it in place, as after a crash.
    switch (ReplaceFileByCopy(paths.listFile, paths.listCopy, steps.inPlace)) {
    case Replacement::NotDone:
        return RecordChangeOutcome::ListPending;
    case Replacement::NotConfirmed:
        return RecordChangeOutcome::NotConfirmed;
    case Replacement::Done:
        break;
    }
    return dataReplaced == Replacement::Done ? RecordChangeOutcome::Done
                                             : RecordChangeOutcome::NotConfirmed;
}

RecordChangeOutcome RenameStoredCd(const CatalogueLock& /*held*/, const CataloguePaths& catalogue,
                                   const std::string& name, const std::string& newName,
                                   const NewNameCheck& acceptsNewName, const CommitSteps& steps) {
    const CataloguePaths paths = WithLinksFollowed(catalogue);
    ListToChange target;
    if (const RecordChangeOutcome read = ReadListToChange(paths, name, target);
        read != RecordChangeOutcome::Done) {
        return read;
    }
    if (!acceptsNewName(target.entries, target.changed)) {
        return RecordChangeOutcome::NameRefused;
    }
    // A list copy without a data copy is taken by the recovery as complete, so it only ever
    // comes into being by the rename of a complete, flushed draft.
    const bool draftWritten = WriteFileSynced(paths.listDraft, ListRenamed(target, newName));
    if (draftWritten && steps.beforeCommit) {
        steps.beforeCommit();
    }
    if (!draftWritten ||
        filechanges::Rename(paths.listDraft.c_str(), paths.listCopy.c_str()) != 0) {
        std::remove(paths.listDraft.c_str());
        return RecordChangeOutcome::WriteFailed;
    }
    switch (ReplaceFileByCopy(paths.listFile, paths.listCopy, steps.inPlace)) {
    case Replacement::NotDone: {
        // The list file is as it was; a copy that cannot be removed is finished later.
        std::error_code error;
        std::filesystem::remove(paths.listCopy, error);
        return std::filesystem::exists(paths.listCopy, error) ? RecordChangeOutcome::ListPending
                                                              : RecordChangeOutcome::WriteFailed;
    }
    case Replacement::NotConfirmed:
        return RecordChangeOutcome::NotConfirmed;
    case Replacement::Done:
        break;
    }
    return RecordChangeOutcome::Done;
}

} // namespace kartotex
