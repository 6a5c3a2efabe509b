/*
 * Looks up the media details the companion store keeps for a record's items, and turns a stored
 * date of taking into the program's date text. Kept extras are keyed by a path built from the item
 * and row 0's location. They are used only when ExtrasFitItem accepts them for the item as it now
 * is.
 */
#include "core/app/ItemDetails.h"

#include "core/companion/CompanionStore.h"
#include "core/companion/ItemExtras.h"
#include "core/scan/DateText.h"

#include <charconv>
#include <ctime>

namespace kartotex {

namespace {

// The number of `length` digits at `at` of `text`, or -1.
int DigitsAt(std::string_view text, std::size_t at, std::size_t length) {
    int value = -1;
    // Checked before forming the pointer, so a short text is never read past its end.
    if (at + length > text.size()) {
        return -1;
    }
    const char* first = text.data() + at;
    const std::from_chars_result read = std::from_chars(first, first + length, value);
    // All `length` characters must be digits that parse, so reading "1a" or "12 " as digits gives
    // -1.
    return read.ptr == first + length && read.ec == std::errc() ? value : -1;
}

} // namespace

std::optional<MediaDetails> StoredItemDetails(const CataloguePaths& paths, const CdEntry& entry,
                                              const ItemTable& items, std::size_t row) {
    // Row 0 must exist, because it supplies the root location for the path.
    if (entry.name.empty() || row >= items.ItemCount() || items.ItemCount() == 0) {
        return std::nullopt;
    }
    const ItemView item = items[row];
    const std::string path = ItemExtrasPath(item, items[0].location());
    const ItemExtrasByPath read = ReadItemExtras(paths, entry, path);
    const auto found = read.find(path);
    if (found == read.end() || !ExtrasFitItem(found->second, item)) {
        return std::nullopt;
    }
    return found->second.details;
}

DetailsByRow StoredDetailsOfRecord(const CataloguePaths& paths, const CdEntry& entry,
                                   const ItemTable& items) {
    DetailsByRow details;
    if (entry.name.empty() || items.ItemCount() == 0) {
        return details;
    }
    ItemExtrasByPath read = ReadItemExtras(paths, entry);
    // Rows without details are dropped first, so a record with none returns before any item is
    // walked.
    std::erase_if(read, [](const auto& row) { return !row.second.details; });
    if (read.empty()) {
        return details;
    }
    const std::string_view rootLocation = items[0].location();
    // Row 0 is skipped; only file rows with a non-empty key are matched.
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (item.key().empty() || !item.isFile()) {
            continue;
        }
        const auto found = read.find(ItemExtrasPath(item, rootLocation));
        if (found != read.end() && ExtrasFitItem(found->second, item)) {
            // The map is local, so the details are moved out, not copied.
            details.emplace(row, std::move(*found->second.details));
        }
    }
    return details;
}

std::string TakenDateText(std::string_view taken) {
    std::tm time{};
    // The size is tested before any character is indexed, so a short text such as "2019" is
    // returned unchanged, not read out of range.
    const bool hasClock = taken.size() == 19;
    if ((taken.size() != 10 && !hasClock) || taken[4] != '-' || taken[7] != '-' ||
        (hasClock && (taken[10] != ' ' || taken[13] != ':' || taken[16] != ':'))) {
        return std::string(taken);
    }
    time.tm_year = DigitsAt(taken, 0, 4) - 1900;
    time.tm_mon = DigitsAt(taken, 5, 2) - 1;
    time.tm_mday = DigitsAt(taken, 8, 2);
    if (hasClock) {
        time.tm_hour = DigitsAt(taken, 11, 2);
        time.tm_min = DigitsAt(taken, 14, 2);
        time.tm_sec = DigitsAt(taken, 17, 2);
    }
    // A field that fails to parse becomes -1: a bad year gives -1 - 1900 = -1901, below -1900.
    // Clock fields stay 0 for a date alone.
    if (time.tm_year < -1900 || time.tm_mon < 0 || time.tm_mday < 0 || time.tm_hour < 0 ||
        time.tm_min < 0 || time.tm_sec < 0) {
        return std::string(taken);
    }
    return DateTimeText(time);
}

} // namespace kartotex
