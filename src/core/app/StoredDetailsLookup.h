#pragma once
// The details the companion database keeps of the items of the stored records, looked up by a
// query's terms that test them (taken:, camera:, duration:, pixels:) as the data file is searched.

#include "core/companion/ItemExtras.h"
#include "core/search/QueryTerm.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kartotex {

class StoredDetailsLookup final : public ItemDetailsLookup {
  public:
    // Reads the details of the listed records that have some, with each one's root location,
    // which their items' paths are kept under.
    StoredDetailsLookup(const CataloguePaths& paths, const std::vector<CdEntry>& entries);

    // The item's details while it has the size and modification date they were read for.
    const MediaDetails* Find(const QueryItem& item) const override;

  private:
    struct RecordDetails {
        std::string rootLocation;
        ItemExtrasByPath rows; // only those with details
    };
    std::map<std::string, RecordDetails, std::less<>> byRecord_;
};

} // namespace kartotex
