#pragma once
// Where a stored record's medium is likely mounted now, for the folder chooser to open on.

#include "core/companion/RecordExtras.h"
#include "core/store/Record.h"

#include <QString>

#include <optional>

namespace kartotex {

// The place the record was scanned from, else its medium's mount point, when it is a folder
// now; else empty.
QString MediumFolder(const Record& record, const std::optional<RecordExtras>& extras);

} // namespace kartotex
