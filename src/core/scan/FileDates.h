#pragma once
// The created, accessed and modified texts of a scanned entry, from what statx reported.

#include "core/scan/DateText.h"
#include "core/store/CdItem.h"

#include <sys/stat.h>

namespace kartotex {

// Whether the file system gave a birth time: many leave STATX_BTIME out of the mask, and some
// set it but report zero.
bool HasBirthTime(const struct statx& info);

// A time the file system does not keep stays empty.
void SetFileDates(CdItem& item, const struct statx& info, FileTimeTexts& texts);

} // namespace kartotex
