/*
 * Runs a whole scan into a new record, and writes and reads back the root comment that notes the
 * scan's choices. RunScanCore adds the root row and lets ScanFolder walk the place. It then prunes
 * the folders the walk noted as empty, reads details and takes fingerprints, each step only when
 * its option asks for it. Every step reads the same cancel flag, and a cancel during the walk, the
 * pruning or the details returns at once with the outcome Cancelled. ScanInformationText writes
 * the comment in a fixed line layout and ScanChoicesNotedIn parses that same layout back, so the
 * two must change together.
 */
#include "core/scan/ScanRun.h"

#include "core/base/Cp1250.h"
#include "core/base/DirectoryStream.h"
#include "core/base/Files.h"
#include "core/edit/DeleteItem.h"
#include "core/medium/MediumReader.h"

#include <cerrno>
#include <fcntl.h>

namespace kartotex {
namespace {

// The line of the scan information text that notes the tags of every audio format.
constexpr std::string_view kAllTagsNote = "*Značky všech zvukových formátů";

} // namespace

bool IsPlaceReady(const std::string& place) {
    const DirectoryStream listing(
        FileDescriptor(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!listing.valid()) {
        return false;
    }
    // readdir returns null both at the end of the listing and on failure, and only a failure sets
    // errno; clearing errno first lets an empty folder count as ready while a read error does not.
    errno = 0;
    return ::readdir(listing.get()) != nullptr || errno == 0;
}

std::string ScanInformationText(const ScanOptions& options, std::string_view dateText,
                                std::string_view timeText) {
    const std::string end(kLineEnd);
    std::string text = "        +++ Kořen stromu +++" + end + end;
    text += "Scanováno " + std::string(dateText) + ", v " + std::string(timeText) + end + end;
    text += "Schéma:" + end;
    for (const std::string& entry : options.filter) {
        text += entry + "; ";
    }
    text += end + end + "Nastavení: " + end;
    // The switches are noted along with the filter entries, so an empty filter notes none.
    if (!options.filter.empty()) {
        // With mp3 off the all-tags note is never written, so a parsed comment turns allTags on
        // only where mp3 stays on.
        if (!options.mp3) {
            text += "*Bez mp3 informací" + end;
        } else if (options.allTags) {
            text += std::string(kAllTagsNote) + end;
        }
        if (options.ignoreEmpty) {
            text += "*Prázdné adresáře ignorovány" + end;
        }
    }
    return text;
}

namespace {

// The comment's lines, ended by CR LF as written, or by LF alone after an edit elsewhere.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // For "a\r\n\r\nb\n" the lines are "a", "" and "b": a final line end adds no empty last
        // line, and a last line without a line end is kept whole.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace

std::optional<ScanOptions> ScanChoicesNotedIn(std::string_view rootComment) {
    const std::vector<std::string_view> lines = LinesOf(rootComment);
    // The title, an empty line, the moment, an empty line, "Schéma:", the entries.
    if (lines.size() < 6 || lines[0] != "        +++ Kořen stromu +++" || lines[4] != "Schéma:") {
        return std::nullopt;
    }
    ScanOptions options;
    // Empty folders count as kept unless their note appears, whereas the ScanOptions default
    // ignores them; mp3 stays on unless its opposite note is found.
    options.ignoreEmpty = false;
    // The entries line is a run of entries, each followed by "; " as ScanInformationText writes
    // them: "mp3; zip; " gives mp3 and zip, while a tail without "; " rejects the whole comment.
    for (std::string_view entries = lines[5]; !entries.empty();) {
        const std::size_t end = entries.find("; ");
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        options.filter.emplace_back(entries.substr(0, end));
        entries.remove_prefix(end + 2);
    }
    // A comment whose Schéma line is empty was written without switches too, so it counts as
    // noting no choices.
    if (options.filter.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 6; i < lines.size(); ++i) {
        options.mp3 = options.mp3 && lines[i] != "*Bez mp3 informací";
        options.allTags = options.allTags || lines[i] == kAllTagsNote;
        options.ignoreEmpty = options.ignoreEmpty || lines[i] == "*Prázdné adresáře ignorovány";
    }
    return options;
}

namespace {

bool IsCancelled(const std::atomic_bool* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Removes every noted folder that holds no file below it, in the order noted: deeper folders
// before the folders holding them, so a folder of empty folders goes after them.
bool PruneEmptyFolders(Record& record, const std::vector<std::string>& emptyFolderKeys,
                       const std::atomic_bool* cancel,
                       const PruneProgressCallback& onPruneProgress) {
    if (onPruneProgress) {
        onPruneProgress(0);
    }
    // One remover and one confirmation flag serve every deletion of the run; the flag is passed by
    // reference to each DeleteItem.
    ItemRemover remover(record);
    bool deleteConfirmed = false;
    const std::size_t count = emptyFolderKeys.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (IsCancelled(cancel)) {
            return false;
        }
        // The walk's note is checked again against the record when the folder's turn comes, after
        // deeper folders may already have been removed; a folder that is not empty stays.
        if (remover.IsEmptyFolder(emptyFolderKeys[k])) {
            remover.DeleteItem(emptyFolderKeys[k], DeleteMode::Pruning, deleteConfirmed);
        }
        // Percent runs from 0 at the first key to 100 at the last: with 5 keys the calls after the
        // first 0 give 0, 25, 50, 75 and 100; with one or two keys only the first 0 is reported.
        if (count > 2 && onPruneProgress) {
            onPruneProgress(static_cast<double>(k) * 100.0 / static_cast<double>(count - 1));
        }
    }
    return true;
}

} // namespace

ScanResult RunScanCore(const std::string& place, const ScanOptions& options,
                       const FileTypeTable& fileTypes, const ScanMoment& moment,
                       const std::atomic_bool* cancel, const FolderCallback& onFolder,
                       const PruneProgressCallback& onPruneProgress,
                       const std::function<void(const FingerprintProgress&)>& onReading) {
    ScanResult result;
    Record& record = result.record;
    CdItem root;
    // The root is row 0 with key 0, and the walk adds every other row after it.
    root.key = ItemKey(0);
    const std::string placeText = Utf8OrCp1250(place);
    root.displayText = options.name.empty() ? placeText : options.name;
    root.image = root.selectedImage = kRecordRootImage;
    root.actualName = root.location = placeText;
    // With info off the comment is "-", which ScanChoicesNotedIn rejects, so such a record notes
    // no choices.
    root.comment = options.info ? ScanInformationText(options, moment.date, moment.time) : "-";
    record.AddItem(std::move(root));

    const WalkOptions walk{options.filter,      options.mp3,      options.notSub,
                           options.ignoreEmpty, options.archives, options.allTags};
    const ScanFolderResult walked = ScanFolder(record, place, walk, fileTypes, cancel, onFolder);
    if (walked.cancelled) {
        result.outcome = ScanOutcome::Cancelled;
        return result;
    }
    // The root's size is set only after the walk, when the total is known; a cancelled walk
    // returns before this, so the root has no size.
    record.items.SetSize(0, walked.totalSize);
    // The medium is read only when the walk was not cancelled.
    result.medium = ReadMediumIdentity(place, moment.secondsSinceEpoch);
    result.changedNames = walked.changedNames;
    result.unreadableFolders = walked.unreadableFolders;
    result.unreadableArchives = walked.unreadableArchives;
    result.unreadableTags = walked.unreadableTags;

    if (!walked.EmptyFolderKeys.empty() &&
        !PruneEmptyFolders(record, walked.EmptyFolderKeys, cancel, onPruneProgress)) {
        result.outcome = ScanOutcome::Cancelled;
        return result;
    }
    if (options.details) {
        DetailsRunResult read = ReadDetailsOfFiles(record.items, place, cancel);
        if (read.cancelled) {
            result.outcome = ScanOutcome::Cancelled;
            return result;
        }
        result.details = std::move(read.read);
        result.unreadableDetails = read.unreadable;
    }
    if (options.fingerprints) {
        FingerprintRunResult read =
            FingerprintFiles(record.items, FileRows(record.items), place, cancel, {onReading, {}});
        // A stopped fingerprint run still keeps the fingerprints and problems gathered so far,
        // while the outcome becomes Cancelled.
        if (read.stopped) {
            result.outcome = ScanOutcome::Cancelled;
        }
        result.fingerprints = std::move(read.taken);
        result.unfingerprinted = std::move(read.problems);
    }
    return result;
}

} // namespace kartotex
