#include "core/edit/CarryOver.h"

#include "core/store/PathUnderRoot.h"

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
        // A folder's rows mostly follow one another, so the last text answers most asks.
        if (location.data() == lastText_) {
            return lastNumber_;
        }
        const auto known = byText_.find(location.data());
        const std::uint32_t number =
            known != byText_.end()
                ? known->second
                : byText_
                      .emplace(location.data(),
                               NumberOfFolder(FolderUnderRoot(location, rootLocation)))
                      .first->second;
        lastText_ = location.data();
        lastNumber_ = number;
        return number;
    }

  private:
    std::uint32_t NumberOfFolder(std::string&& folder) {
        return byFolder_
            .try_emplace(std::move(folder), static_cast<std::uint32_t>(byFolder_.size()))
            .first->second;
    }

    std::unordered_map<const char*, std::uint32_t> byText_;
    std::unordered_map<std::string, std::uint32_t> byFolder_;
    const char* lastText_ = nullptr;
    std::uint32_t lastNumber_ = 0;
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

std::uint64_t HashOf(const PathKey& key) {
    return Mixed(Mixed(std::hash<std::string_view>()(key.name), key.folder), key.isFile);
}

struct MoveKeyHash {
    std::size_t operator()(const MoveKey& key) const {
        return Mixed(Mixed(std::hash<std::string_view>()(key.name), key.size),
                     std::hash<std::string_view>()(key.modified));
    }
};

bool IsLiveItem(const ItemView& item) {
    return !item.key().empty();
}

// The live rows of the stored record by where they lie under the root: one flat table with open
// addressing, as a record of a million rows would otherwise make a million map nodes. Where two
// rows lie at the same place (a damaged record), the first one is the one found.
class StoredRowsByPath final {
  public:
    StoredRowsByPath(const ItemTable& stored, FoldersUnderRoot& folders)
        : stored_(stored), folderOf_(stored.ItemCount(), 0), first_(stored.ItemCount(), false) {
        std::size_t capacity = 16;
        while (capacity < 2 * stored.LiveItemCount()) {
            capacity *= 2;
        }
        slots_.resize(capacity);
        const std::string_view root = stored[0].location();
        for (std::size_t row = 1; row < stored.ItemCount(); ++row) {
            const ItemView item = stored[row];
            if (IsLiveItem(item)) {
                folderOf_[row] = folders.NumberOf(item.location(), root);
                Insert(row, {folderOf_[row], item.isFile(), item.actualName()});
            }
        }
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t Find(const PathKey& key) const {
        const std::uint64_t hash = HashOf(key);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.rowAfter == 0) {
                return kNone;
            }
            if (slot.tag == TagOf(hash) && Holds(slot.rowAfter - 1, key)) {
                return slot.rowAfter - 1;
            }
        }
    }

    // Whether `row` is live, lies at `key` and is the row Find gives for it, told without hashing.
    bool IsFoundAt(std::size_t row, const PathKey& key) const {
        return row < first_.size() && first_[row] && Holds(row, key);
    }

  private:
    struct Slot {
        std::uint32_t tag = 0;      // the high bits of the key's hash, to skip most comparisons
        std::uint32_t rowAfter = 0; // the row + 1; 0 for an empty slot
    };

    static std::uint32_t TagOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32);
    }

    bool Holds(std::size_t row, const PathKey& key) const {
        const ItemView item = stored_[row];
        return folderOf_[row] == key.folder && item.isFile() == key.isFile &&
               item.actualName() == key.name;
    }

    void Insert(std::size_t row, const PathKey& key) {
        const std::uint64_t hash = HashOf(key);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.rowAfter == 0) {
                slot = {TagOf(hash), static_cast<std::uint32_t>(row + 1)};
                first_[row] = true;
                return;
            }
            if (slot.tag == TagOf(hash) && Holds(slot.rowAfter - 1, key)) {
                return;
            }
        }
    }

    const ItemTable& stored_;
    std::vector<std::uint32_t> folderOf_;
    std::vector<bool> first_;
    std::vector<Slot> slots_;
};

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
    const std::string_view freshRoot = fresh[0].location();
    FoldersUnderRoot folders;

    const StoredRowsByPath storedByPath(stored, folders);

    std::vector<bool> storedMatched(stored.ItemCount(), false);
    std::vector<std::size_t> arrived;
    // A tree that changed little is scanned in the order it was stored, so the row after the
    // last one matched is tried before the table.
    std::size_t next = 1;
    for (std::size_t row = 1; row < fresh.ItemCount(); ++row) {
        const ItemView item = fresh[row];
        if (!IsLiveItem(item)) {
            continue;
        }
        const PathKey key{folders.NumberOf(item.location(), freshRoot), item.isFile(),
                          item.actualName()};
        const std::size_t found = storedByPath.IsFoundAt(next, key) ? next : storedByPath.Find(key);
        if (found == StoredRowsByPath::kNone || storedMatched[found]) {
            arrived.push_back(row);
            continue;
        }
        next = found + 1;
        const ItemView before = stored[found];
        storedMatched[found] = true;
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
