#pragma once
// Which stored records a volume is the medium of: the records whose medium has the volume's
// UUID, else those whose medium has its label and capacity. Cloned disks share a UUID, so every
// candidate is returned and the user chooses; the program never guesses one.

#include "core/companion/RecordExtras.h"
#include "core/medium/MediumIdentity.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

// The positions in `media` of the records `volume` is the medium of. A volume without a UUID,
// or whose UUID no record has, matches by label and total bytes; an empty label or an unknown
// capacity matches nothing that way, as blank media of one size would all look alike.
std::vector<std::size_t> MatchVolume(const MediumIdentity& volume,
                                     const std::vector<std::optional<RecordExtras>>& media);

struct VolumeRecords {
    std::vector<CdEntry> records; // in the order of the record list
    std::string problem;          // what to tell of the list file; empty when it is sound
};

// The stored records whose medium `volume` is.
VolumeRecords FindRecordsOfVolume(const CataloguePaths& paths, const MediumIdentity& volume);

// What the volume is remembered by (its UUID, else its label and capacity); empty when it has
// neither, as it could not be told from another.
std::string VolumeKey(const MediumIdentity& volume);

} // namespace kartotex
