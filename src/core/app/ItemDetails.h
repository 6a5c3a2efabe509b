#pragma once
// The details of one stored item (a photo's, a video's or a sound's), for its properties.

#include "core/filedetails/MediaDetails.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/ItemTable.h"

#include <cstddef>
#include <optional>

namespace kartotex {

// The details the companion database keeps of the item at `row` of the listed record `entry`,
// while the item still has the size and date they were read for; none otherwise.
std::optional<MediaDetails> StoredItemDetails(const CataloguePaths& paths, const CdEntry& entry,
                                              const ItemTable& items, std::size_t row);

} // namespace kartotex
