/*
 * Turns a medium's identity into ordered pairs of a detail name and its text. Empty texts and
 * absent sizes are left out.
 */
#include "core/app/MediumDetails.h"

#include "core/app/Messages.h"
#include "core/base/Cp1250.h"
#include "core/browse/FormatSize.h"
#include "core/scan/DateText.h"

namespace kartotex {

std::vector<MediumDetail> MediumDetails(const MediumIdentity& medium) {
    std::vector<MediumDetail> details;
    // Skips empty texts, so callers never get a detail with no text.
    const auto addText = [&details](const char* name, const std::string& bytes) {
        if (!bytes.empty()) {
            details.push_back({name, Utf8OrCp1250(bytes)});
        }
    };
    addText(messages::kMediumLabel, medium.label);
    addText(messages::kMediumUuid, medium.uuid);
    addText(messages::kMediumFileSystem, medium.fileSystem);
    addText(messages::kMediumDevice, medium.device);
    addText(messages::kMediumMountPoint, medium.mountPoint);
    if (medium.totalBytes) {
        details.push_back({messages::kMediumTotal, FormatSize(*medium.totalBytes)});
    }
    if (medium.freeBytes) {
        details.push_back({messages::kMediumFree, FormatSize(*medium.freeBytes)});
    }
    // A zero moment means no scan time was kept, so that detail is left out.
    if (medium.scanMoment != 0) {
        addText(messages::kMediumScanned, FileTimeText(medium.scanMoment));
    }
    return details;
}

} // namespace kartotex
