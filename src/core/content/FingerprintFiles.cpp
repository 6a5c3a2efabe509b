/*
 * Fingerprints the files of a record one by one. FileRows picks the rows that are files with a
 * non-empty key, FileUnderPlace turns each row into a path under the place its medium is mounted
 * at, and FingerprintFiles reads each path through one ContentReader, whose buffer is reused from
 * file to file. Progress goes out at most every 100 ms and once at the end. The fingerprints taken
 * go to the batch callback every two seconds and once more at the end, so a run stopped midway has
 * already handed on what it finished.
 */
#include "core/content/FingerprintFiles.h"

#include "core/store/PathUnderRoot.h"

#include <utility>

namespace kartotex {
namespace {

// Progress is told only when this much has passed since the last report, except for the final
// report.
constexpr auto kProgressPace = std::chrono::milliseconds(100);
constexpr auto kBatchPace = std::chrono::seconds(2);

} // namespace

std::string FileUnderPlace(const ItemTable& items, std::size_t row, const std::string& place) {
    const ItemView item = items[row];
    std::string path = place;
    // The separator is added only when missing: "/mnt/disk" and "/mnt/disk/" both give
    // "/mnt/disk/" before the path under the root.
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += PathUnderRoot(item.location(), item.actualName(), items[0].location());
    return path;
}

std::vector<std::uint32_t> FileRows(const ItemTable& items) {
    std::vector<std::uint32_t> rows;
    // Starts at row 1: FileUnderPlace uses row 0's location as the root that every path is taken
    // under.
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (item.isFile() && !item.key().empty()) {
            rows.push_back(static_cast<std::uint32_t>(row));
        }
    }
    return rows;
}

FingerprintRunResult FingerprintFiles(const ItemTable& items,
                                      const std::vector<std::uint32_t>& rows,
                                      const std::string& place, const std::atomic_bool* cancel,
                                      const FingerprintCallbacks& callbacks) {
    using Clock = std::chrono::steady_clock;
    FingerprintRunResult result;
    FingerprintProgress progress;
    progress.filesTotal = rows.size();
    for (const std::uint32_t row : rows) {
        // The total comes from the stored sizes, so bytesDone can end above or below it when a
        // file changed after it was listed.
        progress.bytesTotal += items[row].size();
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point lastTold = start;
    Clock::time_point lastBatch = start;
    const auto tell = [&](bool always) {
        const Clock::time_point now = Clock::now();
        if (callbacks.progress && (always || now - lastTold >= kProgressPace)) {
            lastTold = now;
            progress.elapsed = now - start;
            callbacks.progress(progress);
        }
    };
    bool refused = false;
    const auto handOn = [&] {
        // std::exchange leaves taken empty, so each batch holds only what was read since the
        // previous one. refused keeps the final hand-on from asking again after a refusal.
        refused = !callbacks.batch(std::exchange(result.taken, {}));
        return !refused;
    };
    ContentReader reader;
    for (const std::uint32_t row : rows) {
        const std::string path = FileUnderPlace(items, row, place);
        const FileFingerprint read = reader.Fingerprint(path, cancel, [&](std::uint64_t bytes) {
            progress.bytesDone += bytes;
            result.bytesRead += bytes;
            tell(false);
        });
        // A cancelled file counts neither as done nor as a problem.
        if (read.state == FileReadState::Cancelled) {
            result.stopped = true;
            break;
        }
        if (read.state == FileReadState::Read) {
            result.taken.push_back({row, read.fingerprint});
        } else {
            result.problems.push_back({row, path, read.state, read.error});
        }
        ++progress.filesDone;
        tell(false);
        if (callbacks.batch && Clock::now() - lastBatch >= kBatchPace) {
            lastBatch = Clock::now();
            if (!handOn()) {
                result.stopped = true;
                break;
            }
        }
    }
    // What a cancelled run finished is handed on too.
    if (callbacks.batch && !result.taken.empty() && !refused && !handOn()) {
        result.stopped = true;
    }
    tell(true);
    return result;
}

} // namespace kartotex
