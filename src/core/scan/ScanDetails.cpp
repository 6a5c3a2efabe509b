/*
 * Goes over the file rows of a record once the scan is done and reads MediaDetails for each file
 * whose name HasMediaDetails accepts. Each file is opened relative to its folder, and only
 * non-empty details are kept, paired with their row. One folder descriptor and one VideoReader
 * serve every row, and the cancel flag is checked before each row.
 */
#include "core/scan/ScanDetails.h"

#include "core/base/FileBytes.h"
#include "core/content/FingerprintFiles.h"
#include "core/filedetails/VideoReader.h"

#include <fcntl.h>

namespace kartotex {

DetailsRunResult ReadDetailsOfFiles(const ItemTable& items, const std::string& place,
                                    const std::atomic_bool* cancel) {
    DetailsRunResult result;
    // Files of one folder follow one another, so its descriptor serves them all.
    std::string openFolder;
    FileDescriptor folder;
    VideoReader videos;
    for (const std::uint32_t row : FileRows(items)) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            break;
        }
        if (!HasMediaDetails(items[row].actualName())) {
            continue;
        }
        const std::string path = FileUnderPlace(items, row, place);
        const std::size_t slash = path.rfind('/');
        // Example: "/m/a/b.jpg" gives slash 4, folder "/m/a/" and name "b.jpg". With no slash,
        // rfind gives npos, slash + 1 wraps to 0, and the folder text is empty.
        const std::string folderPath = path.substr(0, slash + 1);
        if (folderPath != openFolder) {
            openFolder = folderPath;
            // Assigning a new descriptor replaces the previous folder's, so only one folder is
            // held open at a time.
            folder = FileDescriptor(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        if (!folder.valid()) {
            continue; // inside an archive, or gone since the walk
        }
        DetailsReadResult read = ReadMediaDetails(folder.get(), path.c_str() + slash + 1, videos);
        if (read.outcome == DetailsRead::Unreadable) {
            ++result.unreadable;
        }
        if (!read.details.Empty()) {
            result.read.push_back({row, std::move(read.details)});
        }
    }
    return result;
}

} // namespace kartotex
