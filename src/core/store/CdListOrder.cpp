#include "core/store/CdListOrder.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <utility>

namespace kartotex {
namespace {

// Whether the exchange rule swaps neighbours `a` (first) and `b`.
bool Exchanges(const CdSortKey& a, const CdSortKey& b) {
    if (a.number > 0 && b.number > 0) {
        return b.number < a.number;
    }
    return (a.number == 0 && b.number > 0) || a.nameRank > b.nameRank;
}

// The exchange passes as they are: for limit from n - 2 down to 0, neighbours 0..limit. A pass
// without an exchange leaves nothing for the shorter passes after it, so the passes stop there.
std::vector<std::size_t> ExchangePasses(const std::vector<CdSortKey>& keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<CdSortKey> row = keys;
    for (std::size_t limit = keys.size() < 2 ? 0 : keys.size() - 1; limit > 0; --limit) {
        bool exchanged = false;
        for (std::size_t i = 0; i < limit; ++i) {
            if (Exchanges(row[i], row[i + 1])) {
                std::swap(row[i], row[i + 1]);
                std::swap(order[i], order[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged) {
            break;
        }
    }
    return order;
}

// Group 0 holds the names that begin with a positive number; groups from 1 up hold the others
// in runs by code points.
constexpr int kPositive = 0;
constexpr int kEmptySlot = -1;

enum class RunKind { Zero, Negative, AbovePositives };

// The groups of the names, or none when a name that does not begin with a positive number lies
// between positive ones by code points.
struct Groups {
    std::vector<int> ofRow;
    std::vector<RunKind> kindOf; // by group; group 0 unused
};

std::optional<Groups> GroupsOf(const std::vector<CdSortKey>& keys) {
    bool anyPositive = false;
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t highest = 0;
    for (const CdSortKey& key : keys) {
        if (key.number > 0) {
            anyPositive = true;
            lowest = std::min(lowest, key.nameRank);
            highest = std::max(highest, key.nameRank);
        }
    }
    std::vector<std::pair<std::uint32_t, RunKind>> others;
    for (const CdSortKey& key : keys) {
        if (key.number > 0) {
            continue;
        }
        if (!anyPositive || key.nameRank > highest) {
            others.emplace_back(key.nameRank, RunKind::AbovePositives);
        } else if (key.nameRank < lowest) {
            others.emplace_back(key.nameRank, key.number == 0 ? RunKind::Zero : RunKind::Negative);
        } else {
            return std::nullopt;
        }
    }
    std::sort(others.begin(), others.end());
    Groups groups;
    groups.kindOf.push_back(RunKind::Zero);
    std::vector<int> groupOfOther(others.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i == 0 || others[i].second != others[i - 1].second) {
            groups.kindOf.push_back(others[i].second);
        }
        groupOfOther[i] = static_cast<int>(groups.kindOf.size()) - 1;
    }
    groups.ofRow.resize(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        const CdSortKey& key = keys[row];
        if (key.number > 0) {
            groups.ofRow[row] = kPositive;
        } else {
            const auto at = std::lower_bound(others.begin(), others.end(),
                                             std::pair(key.nameRank, RunKind::Zero));
            groups.ofRow[row] = groupOfOther[static_cast<std::size_t>(at - others.begin())];
        }
    }
    return groups;
}

// The group of every slot of the list, answering where the next slot lies that stops a carried
// name: one of a group above a given one, or one of the positive group.
class SlotGroups final {
  public:
    explicit SlotGroups(const std::vector<int>& groupOfSlot) : size_(groupOfSlot.size()) {
        while (leaves_ < size_) {
            leaves_ *= 2;
        }
        highestGroup_.assign(2 * leaves_, 0);
        positives_.assign(2 * leaves_, false);
        for (std::size_t slot = 0; slot < size_; ++slot) {
            SetLeaf(slot, groupOfSlot[slot]);
        }
        for (std::size_t node = leaves_ - 1; node > 0; --node) {
            Combine(node);
        }
    }

    void Set(std::size_t slot, int group) {
        SetLeaf(slot, group);
        for (std::size_t node = (slot + leaves_) / 2; node > 0; node /= 2) {
            Combine(node);
        }
    }

    // The first slot after `after` whose group is above `group`, or positive when
    // `positiveStops`; the list's size when there is none.
    std::size_t NextStop(std::size_t after, int group, bool positiveStops) const {
        return Find(1, 0, leaves_, after + 1, group, positiveStops);
    }

  private:
    void SetLeaf(std::size_t slot, int group) {
        highestGroup_[leaves_ + slot] = std::max(group, 0);
        positives_[leaves_ + slot] = group == kPositive;
    }

    void Combine(std::size_t node) {
        highestGroup_[node] = std::max(highestGroup_[2 * node], highestGroup_[2 * node + 1]);
        positives_[node] = positives_[2 * node] || positives_[2 * node + 1];
    }

    std::size_t Find(std::size_t node, std::size_t begin, std::size_t end, std::size_t from,
                     int group, bool positiveStops) const {
        if (end <= from || (highestGroup_[node] <= group && !(positiveStops && positives_[node]))) {
            return size_;
        }
        if (end - begin == 1) {
            return begin;
        }
        const std::size_t middle = (begin + end) / 2;
        const std::size_t left = Find(2 * node, begin, middle, from, group, positiveStops);
        return left != size_ ? left : Find(2 * node + 1, middle, end, from, group, positiveStops);
    }

    std::size_t size_;
    std::size_t leaves_ = 1;
    std::vector<int> highestGroup_;
    std::vector<bool> positives_;
};

// The passes followed group by group. A pass carries a name from the first slot on; at a slot
// of a group the carried one does not pass, the carried name stays there and the slot's name is
// carried on; the last one carried ends the pass at the end of the list. Names of one group
// meet as a pass over that group's names, so only the groups' slots are followed here. A group
// comes out sorted when every pass ending with it picked it up at the group's first slot (the
// pass then ran over all of the group's names); otherwise there is no answer.
std::optional<std::vector<std::size_t>> OrderByGroups(const std::vector<CdSortKey>& keys) {
    std::optional<Groups> groups = GroupsOf(keys);
    if (!groups) {
        return std::nullopt;
    }
    const std::size_t count = keys.size();
    const int groupCount = static_cast<int>(groups->kindOf.size());
    const bool aboveExists = groupCount > 1 && groups->kindOf.back() == RunKind::AbovePositives;
    // Positive names pass every run below them and stop at the names above them.
    const int positiveStopsAbove = aboveExists ? groupCount - 2 : groupCount - 1;

    std::vector<int> slotGroup = groups->ofRow;
    SlotGroups slots(slotGroup);
    std::vector<std::set<std::size_t>> slotsOfGroup(static_cast<std::size_t>(groupCount));
    for (std::size_t slot = 0; slot < count; ++slot) {
        slotsOfGroup[static_cast<std::size_t>(slotGroup[slot])].insert(slot);
    }
    std::vector<int> groupAt(count);
    for (std::size_t pass = 0; pass < count; ++pass) {
        int carried = slotGroup[pass];
        slotsOfGroup[static_cast<std::size_t>(carried)].erase(pass);
        slots.Set(pass, kEmptySlot);
        bool fromGroupStart = true;
        for (std::size_t at = pass;;) {
            const bool positive = carried == kPositive;
            const std::size_t stop =
                slots.NextStop(at, positive ? positiveStopsAbove : carried,
                               !positive && groups->kindOf[static_cast<std::size_t>(carried)] ==
                                                RunKind::Negative);
            if (stop == count) {
                break;
            }
            const int met = slotGroup[stop];
            std::set<std::size_t>& metSlots = slotsOfGroup[static_cast<std::size_t>(met)];
            fromGroupStart = *metSlots.begin() == stop;
            metSlots.erase(stop);
            slotsOfGroup[static_cast<std::size_t>(carried)].insert(stop);
            slotGroup[stop] = carried;
            slots.Set(stop, carried);
            carried = met;
            at = stop;
        }
        if (!fromGroupStart) {
            return std::nullopt;
        }
        groupAt[count - 1 - pass] = carried;
    }

    // Each group in its own order, equal ones as they came, dealt to the group's final places.
    std::vector<std::size_t> byGroup(count);
    std::iota(byGroup.begin(), byGroup.end(), 0);
    std::stable_sort(byGroup.begin(), byGroup.end(), [&](std::size_t a, std::size_t b) {
        const int groupA = groups->ofRow[a];
        const int groupB = groups->ofRow[b];
        if (groupA != groupB) {
            return groupA < groupB;
        }
        return groupA == kPositive ? keys[a].number < keys[b].number
                                   : keys[a].nameRank < keys[b].nameRank;
    });
    std::vector<std::size_t> nextOfGroup(static_cast<std::size_t>(groupCount), count);
    for (std::size_t i = count; i-- > 0;) {
        nextOfGroup[static_cast<std::size_t>(groups->ofRow[byGroup[i]])] = i;
    }
    std::vector<std::size_t> order(count);
    for (std::size_t place = 0; place < count; ++place) {
        order[place] = byGroup[nextOfGroup[static_cast<std::size_t>(groupAt[place])]++];
    }
    return order;
}

} // namespace

std::vector<std::size_t> ExchangePassOrder(const std::vector<CdSortKey>& keys) {
    std::optional<std::vector<std::size_t>> order = OrderByGroups(keys);
    return order ? std::move(*order) : ExchangePasses(keys);
}

} // namespace kartotex
