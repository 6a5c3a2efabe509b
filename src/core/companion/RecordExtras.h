#pragma once
// What the catalogue files cannot hold of a record and the companion database keeps beside it:
// the medium it was scanned from and the choices of that scan.

#include "core/medium/MediumIdentity.h"
#include "core/scan/ScanRun.h"

#include <optional>

namespace kartotex {

struct RecordExtras {
    MediumIdentity medium;
    // The filter entries and switches the record was scanned with; the root's name is not kept.
    std::optional<ScanOptions> scanChoices;
};

} // namespace kartotex
