#include "core/edit/CarryOver.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kartotex {
namespace {

// The folders of both records under their roots, numbered alike: "/" between folders whatever
// separator a record uses, so a record made with "\\" still meets a fresh scan. A folder's
// rows share one location text, so each text is worked out once, by where it lies.
class FoldersUnderRoot final {
  public:
    std::uint32_t NumberOf(std::string_view location, std::string_view rootLocation) {
        const auto known = byText_.find(location.data());
        if (known != byText_.end()) {
            return known->second;
        }
        const std::uint32_t number = NumberOfFolder(Relative(location, rootLocation));
        byText_.emplace(location.data(), number);
        return number;
    }

  private:
    static std::string Relative(std::string_view location, std::string_view rootLocation) {
        if (location.substr(0, rootLocation.size()) == rootLocation) {
            location.remove_prefix(rootLocation.size());
        }
        std::string folder(location);
        std::replace(folder.begin(), folder.end(), '\\', '/');
        const std::size_t first = folder.find_first_not_of('/');
        const std::size_t last = folder.find_last_not_of('/');
        return first == std::string::npos ? std::string() : folder.substr(first, last - first + 1);
    }

    std::uint32_t NumberOfFolder(std::string&& folder) {
        return byFolder_
            .try_emplace(std::move(folder), static_cast<std::uint32_t>(byFolder_.size()))
            .first->second;
    }

    std::unordered_map<const char*, std::uint32_t> byText_;
    std::unordered_map<std::string, std::uint32_t> byFolder_;
};

// Where an item lies under the root: a folder matches a folder, a file a file.
struct PathKey {
    std::uint32_t folder = 0;
    bool isFile = false;
    std::string_view name;
    bool operator==(const PathKey&) const = default;
};

// What a moved file is known by; one without a date is never taken for a moved one.
struct MoveKey {
    std::string_view name;
    std::uint64_t size = 0;
    std::string_view modified;
    bool operator==(const MoveKey&) const = default;
};

std::size_t Mixed(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

struct PathKeyHash {
    std::size_t operator()(const PathKey& key) const {
        return Mixed(Mixed(std::hash<std::string_view>()(key.name), key.folder), key.isFile);
    }
};

struct MoveKeyHash {
    std::size_t operator()(const MoveKey& key) const {
        return Mixed(Mixed(std::hash<std::string_view>()(key.name), key.size),
                     std::hash<std::string_view>()(key.modified));
    }
};

bool IsLiveItem(const ItemView& item) {
    return !item.key().empty();
}

MoveKey MoveKeyOf(const ItemView& item) {
    return {item.actualName(), item.size(), item.modified()};
}

// Texts equal to what the scan gave are left alone, so an unchanged item stores nothing anew.
void CarryTexts(const ItemView& from, ItemTable& fresh, std::size_t row) {
    if (from.comment() != fresh[row].comment()) {
        fresh.SetComment(row, from.comment());
    }
    if (from.displayText() != fresh[row].displayText()) {
        fresh.SetDisplayText(row, from.displayText());
    }
}

} // namespace

RecordChanges CarryOverEdits(const ItemTable& stored, ItemTable& fresh) {
    RecordChanges changes;
    if (stored.ItemCount() == 0 || fresh.ItemCount() == 0) {
        return changes;
    }
    const std::string_view storedRoot = stored[0].location();
    const std::string_view freshRoot = fresh[0].location();
    FoldersUnderRoot folders;

    std::unordered_map<PathKey, std::size_t, PathKeyHash> storedByPath;
    storedByPath.reserve(stored.LiveItemCount());
    for (std::size_t row = 1; row < stored.ItemCount(); ++row) {
        const ItemView item = stored[row];
        if (IsLiveItem(item)) {
            storedByPath.try_emplace(
                {folders.NumberOf(item.location(), storedRoot), item.isFile(), item.actualName()},
                row);
        }
    }

    std::vector<bool> storedMatched(stored.ItemCount(), false);
    std::vector<std::size_t> arrived;
    for (std::size_t row = 1; row < fresh.ItemCount(); ++row) {
        const ItemView item = fresh[row];
        if (!IsLiveItem(item)) {
            continue;
        }
        const auto found = storedByPath.find(
            {folders.NumberOf(item.location(), freshRoot), item.isFile(), item.actualName()});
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
    std::unordered_map<MoveKey, Candidates, MoveKeyHash> byMoveKey;
    std::vector<std::size_t> left;
    for (std::size_t row = 1; row < stored.ItemCount(); ++row) {
        const ItemView item = stored[row];
        if (!IsLiveItem(item) || storedMatched[row]) {
            continue;
        }
        left.push_back(row);
        if (item.isFile() && !item.modified().empty()) {
            Candidates& candidates = byMoveKey[MoveKeyOf(item)];
            ++candidates.leftCount;
            candidates.leftRow = row;
        }
    }
    const auto candidatesOf = [&](std::size_t row) {
        const ItemView item = fresh[row];
        return item.isFile() ? byMoveKey.find(MoveKeyOf(item)) : byMoveKey.end();
    };
    for (const std::size_t row : arrived) {
        const auto found = candidatesOf(row);
        if (found != byMoveKey.end()) {
            ++found->second.arrivedCount;
        }
    }
    for (const std::size_t row : arrived) {
        const auto found = candidatesOf(row);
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
