/*
 * Matches a volume's identity against the medium kept in each record's extras: by UUID first, and
 * by label and capacity only when no record shares the UUID. Extras are read only for the records
 * either rule could take.
 */
#include "core/app/VolumeRecords.h"

#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"

namespace kartotex {
namespace {

// An empty UUID never matches, not even another empty one.
bool SameUuid(const MediumIdentity& a, const MediumIdentity& b) {
    return !a.uuid.empty() && a.uuid == b.uuid;
}

// The first identity needs a non-empty label and a set capacity, and both must equal the second's.
bool SameLabelAndCapacity(const MediumIdentity& a, const MediumIdentity& b) {
    return !a.label.empty() && a.totalBytes && a.label == b.label && a.totalBytes == b.totalBytes;
}

// Absent extras are skipped but still counted, so positions index the original vector.
template <typename Matches>
std::vector<std::size_t> Positions(const std::vector<std::optional<RecordExtras>>& media,
                                   Matches matches) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < media.size(); ++i) {
        if (media[i] && matches(media[i]->medium)) {
            found.push_back(i);
        }
    }
    return found;
}

} // namespace

std::vector<std::size_t> MatchVolume(const MediumIdentity& volume,
                                     const std::vector<std::optional<RecordExtras>>& media) {
    std::vector<std::size_t> byUuid =
        Positions(media, [&](const MediumIdentity& m) { return SameUuid(volume, m); });
    if (!byUuid.empty()) {
        return byUuid;
    }
    return Positions(media,
                     [&](const MediumIdentity& m) { return SameLabelAndCapacity(volume, m); });
}

VolumeRecords FindRecordsOfVolume(const CataloguePaths& paths, const MediumIdentity& volume) {
    const RecordListRead list = ReadRecordList(paths);
    VolumeRecords found;
    found.problem = list.problem;
    // Only the records that either rule could take are read to the end.
    const auto candidate = [&](const RecordExtras& extras) {
        return SameUuid(volume, extras.medium) || SameLabelAndCapacity(volume, extras.medium);
    };
    // The positions are used as indexes into list.entries, so the extras vector lines up with the
    // list.
    for (const std::size_t i :
         MatchVolume(volume, ReadListedExtras(paths, list.entries, candidate))) {
        found.records.push_back(list.entries[i]);
    }
    return found;
}

// With no UUID, the label "DATA" and 700 bytes give "DATA (700 B)"; a UUID, when present, is used
// whatever the label.
std::string VolumeKey(const MediumIdentity& volume) {
    if (!volume.uuid.empty()) {
        return "UUID " + volume.uuid;
    }
    if (volume.label.empty() || !volume.totalBytes) {
        return {};
    }
    return volume.label + " (" + std::to_string(*volume.totalBytes) + " B)";
}

} // namespace kartotex
