/*
 * Turns the times statx reported for an entry into its row's created, accessed and modified texts,
 * setting only those whose bit the mask carries.
 */
#include "core/scan/FileDates.h"

namespace kartotex {

bool HasBirthTime(const struct statx& info) {
    return (info.stx_mask & STATX_BTIME) != 0 && info.stx_btime.tv_sec != 0;
}

void SetFileDates(CdItem& item, const struct statx& info, FileTimeTexts& texts) {
    // A birth time counts only when it is in the mask and not zero.
    if (HasBirthTime(info)) {
        item.created = texts.Text(info.stx_btime.tv_sec);
    }
    if (info.stx_mask & STATX_ATIME) {
        item.accessed = texts.Text(info.stx_atime.tv_sec);
    }
    if (info.stx_mask & STATX_MTIME) {
        item.modified = texts.Text(info.stx_mtime.tv_sec);
    }
}

} // namespace kartotex
