#pragma once
// The details of stored items (photos', videos' and sounds'), for their properties and exports.

#include "core/export/RecordExport.h"
#include "core/filedetails/MediaDetails.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/ItemTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kartotex {

// The details the companion database keeps of the item at `row` of the listed record `entry`,
// while the item still has the size and date they were read for; none otherwise.
std::optional<MediaDetails> StoredItemDetails(const CataloguePaths& paths, const CdEntry& entry,
                                              const ItemTable& items, std::size_t row);

// The same for every live item of the record that has details, for an export.
DetailsByRow StoredDetailsOfRecord(const CataloguePaths& paths, const CdEntry& entry,
                                   const ItemTable& items);

// When a photo was taken, as the program writes dates ("4.5.2019 12:34:56"), from the stored
// "2019-05-04 12:34:56"; a stored text of another form is shown as it stands.
std::string TakenDateText(std::string_view taken);

} // namespace kartotex
