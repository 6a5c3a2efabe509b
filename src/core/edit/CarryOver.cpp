#include "core/edit/CarryOver.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kartotex {
namespace {

// The item's folder under the record's root, "/" between folders whatever separator the record
// uses, so a record made with "\\" still meets a fresh scan.
std::string FolderUnderRoot(std::string_view location, std::string_view rootLocation) {
    if (location.substr(0, rootLocation.size()) == rootLocation) {
        location.remove_prefix(rootLocation.size());
    }
    std::string folder(location);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const std::size_t first = folder.find_first_not_of('/');
    const std::size_t last = folder.find_last_not_of('/');
    return first == std::string::npos ? std::string() : folder.substr(first, last - first + 1);
}

// Names hold no NUL, so it keeps the parts of a key apart.
std::string PathKey(const ItemView& item, std::string_view rootLocation) {
    std::string key(item.isFile() ? "f" : "d");
    key += FolderUnderRoot(item.location(), rootLocation);
    key += '\0';
    key += item.actualName();
    return key;
}

// A moved file is known by its name, size and modification date; one without a date is never
// taken for a moved one.
std::string MoveKey(const ItemView& item) {
    std::string key(item.actualName());
    key += '\0';
    key += std::to_string(item.size());
    key += '\0';
    key += item.modified();
    return key;
}

bool IsLiveItem(const ItemView& item) {
    return !item.key().empty();
}

void CarryTexts(const ItemView& from, ItemTable& fresh, std::size_t row) {
    fresh.SetComment(row, from.comment());
    fresh.SetDisplayText(row, from.displayText());
}

} // namespace

RecordChanges CarryOverEdits(const ItemTable& stored, ItemTable& fresh) {
    RecordChanges changes;
    if (stored.ItemCount() == 0 || fresh.ItemCount() == 0) {
        return changes;
    }
    const std::string storedRoot(stored[0].location());
    const std::string freshRoot(fresh[0].location());

    std::unordered_map<std::string, std::size_t> storedByPath;
    storedByPath.reserve(stored.LiveItemCount());
    for (std::size_t row = 1; row < stored.ItemCount(); ++row) {
        if (IsLiveItem(stored[row])) {
            storedByPath.try_emplace(PathKey(stored[row], storedRoot), row);
        }
    }

    std::vector<bool> storedMatched(stored.ItemCount(), false);
    std::vector<std::size_t> arrived;
    for (std::size_t row = 1; row < fresh.ItemCount(); ++row) {
        const ItemView item = fresh[row];
        if (!IsLiveItem(item)) {
            continue;
        }
        const auto found = storedByPath.find(PathKey(item, freshRoot));
        if (found == storedByPath.end() || storedMatched[found->second]) {
            arrived.push_back(row);
            continue;
        }
        const ItemView before = stored[found->second];
        storedMatched[found->second] = true;
        if (item.isFile() &&
            (item.size() != before.size() || item.modified() != before.modified())) {
            changes.changed.push_back(row);
        }
        CarryTexts(before, fresh, row);
    }

    // A file that left and one that arrived pair up when each is the only one of its kind.
    struct Candidates {
        std::size_t leftCount = 0;
        std::size_t leftRow = 0;
        std::size_t arrivedCount = 0;
    };
    std::unordered_map<std::string, Candidates> byMoveKey;
    std::vector<std::size_t> left;
    for (std::size_t row = 1; row < stored.ItemCount(); ++row) {
        const ItemView item = stored[row];
        if (!IsLiveItem(item) || storedMatched[row]) {
            continue;
        }
        left.push_back(row);
        if (item.isFile() && !item.modified().empty()) {
            Candidates& candidates = byMoveKey[MoveKey(item)];
            ++candidates.leftCount;
            candidates.leftRow = row;
        }
    }
    for (const std::size_t row : arrived) {
        if (fresh[row].isFile()) {
            const auto found = byMoveKey.find(MoveKey(fresh[row]));
            if (found != byMoveKey.end()) {
                ++found->second.arrivedCount;
            }
        }
    }
    for (const std::size_t row : arrived) {
        const auto found =
            fresh[row].isFile() ? byMoveKey.find(MoveKey(fresh[row])) : byMoveKey.end();
        if (found != byMoveKey.end() && found->second.leftCount == 1 &&
            found->second.arrivedCount == 1) {
            storedMatched[found->second.leftRow] = true;
            CarryTexts(stored[found->second.leftRow], fresh, row);
            changes.moved.push_back({found->second.leftRow, row});
        } else {
            changes.added.push_back(row);
        }
    }
    for (const std::size_t row : left) {
        if (!storedMatched[row]) {
            changes.removed.push_back(row);
        }
    }
    return changes;
}

} // namespace kartotex
