#pragma once
// The one check of a record's name, for a new record and for a stored record's new name.

#include "core/app/RecordLoadSave.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kartotex {

// Checks in this order: not empty, no line break (it would break the list file), only
// characters the catalogue's code page holds, then not the name of one of `entries`, ignoring
// letter case. `renamed` is the entry whose new name `name` is: its own name is then refused as
// the same name (InUse, with its own message).
NameCheck CheckRecordName(std::string_view name, const std::vector<CdEntry>& entries,
                          std::optional<std::size_t> renamed = std::nullopt);

} // namespace kartotex
