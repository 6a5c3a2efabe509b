#pragma once
// A scan from start to end without a window: the root row of the new record, the walk, and the
// pruning of the folders left without files. The run builds a record of its own, which the
// caller puts in place of the loaded one only when the run completed.

#include "core/content/FingerprintFiles.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/medium/MediumIdentity.h"
#include "core/scan/ScanDetails.h"
#include "core/scan/ScanFolder.h"
#include "core/scan/ScanMoment.h"
#include "core/store/Record.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct ScanOptions {
    std::vector<std::string> filter; // entries of the filter list, in list order
    bool info = true;                // the scan information text becomes the root's comment
    bool mp3 = true;
    bool notSub = false;
    bool ignoreEmpty = true;
    bool archives = false;     // the entries of archive files become their children
    std::string name;          // the root's display text; the place when empty
    bool allTags = false;      // with `mp3`, the tags of every audio format
    bool fingerprints = false; // every file's content read for its fingerprint
    bool details = false;      // photos', videos' and sounds' details read (ScanDetails)
};

// Whether the place can be opened and listed as a folder. The working folder stays as it is.
bool IsPlaceReady(const std::string& place);

// The root's comment: the title, the date and time of the scan, the filter entries and the
// switches, every line ended by CR LF. `dateText` is the short date, `timeText` hh:mm:ss.
std::string ScanInformationText(const ScanOptions& options, std::string_view dateText,
                                std::string_view timeText);

// The choices a root comment notes, when it is a scan information text that lists filter
// entries: the entries, MP3 tags and empty folders. Sub folders are not noted, so they are
// scanned. None for any other comment (the user's own, or "-").
std::optional<ScanOptions> ScanChoicesNotedIn(std::string_view rootComment);

// Told the pruning's progress in percent, 0 first; never told when nothing is to be pruned.
using PruneProgressCallback = std::function<void(double percent)>;

enum class ScanOutcome { Completed, Cancelled };

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Completed;
    Record record;                      // complete only when the run completed
    std::size_t changedNames = 0;       // as the walk counted them
    std::size_t unreadableFolders = 0;  // as the walk counted them
    std::size_t unreadableArchives = 0; // as the walk counted them
    std::size_t unreadableTags = 0;     // as the walk counted them
    MediumIdentity medium;              // of the volume holding the place; read once the walk ends
    // With the fingerprints choice: those of the files read, and the files that were not.
    std::vector<RowFingerprint> fingerprints;
    std::vector<FileProblem> unfingerprinted;
    // With the details choice: those read, and the files whose details could not be read.
    std::vector<RowDetails> details;
    std::size_t unreadableDetails = 0;
};

// Scans `place` (the bytes of its path, "/" as separator) into a new record: row 0 is the root ("x
// 0"), the walk adds the rest, and with `ignoreEmpty` the folders without a file below them are
// removed again; with `details` the photos, videos and sounds are read for theirs, and with
// `fingerprints` every file is then read for its fingerprint. `moment` is the
// scan's, for the root's comment and the medium. `cancel` is read during the walk, the pruning
// and the reading.
ScanResult RunScanCore(const std::string& place, const ScanOptions& options,
                       const FileTypeTable& fileTypes, const ScanMoment& moment,
                       const std::atomic_bool* cancel = nullptr,
                       const FolderCallback& onFolder = {},
                       const PruneProgressCallback& onPruneProgress = {},
                       const std::function<void(const FingerprintProgress&)>& onReading = {});

} // namespace kartotex
