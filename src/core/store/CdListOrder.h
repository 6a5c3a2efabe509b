#pragma once
// The order of the record list: what the exchange passes over its names give, worked out without
// running them wherever their rule allows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kartotex {

// What the exchange rule looks at in one name.
struct CdSortKey {
    double number = 0;          // LeadingNumber of the name
    std::uint32_t nameRank = 0; // the name's place by code points; equal names, equal ranks
};

// The row order (indexes into `keys`) that exchange passes over neighbouring rows give (limit
// from n - 2 down to 0, rows 0..limit), swapping when both names begin with a positive number
// and the second is smaller, or otherwise when the first reads as 0 and the second as positive,
// or the first name is greater by code points.
//
// The rule is no order: a name reading as 0 that sorts below a positive one swaps with it
// whichever comes first, and a negative one between two positive ones by text closes a cycle.
// Still, the passes move whole groups of names in a way that depends only on the groups: the
// names that begin with a positive number; the others in runs by code points, split where the
// runs of 0s, the runs of negatives and the names above every positive one meet. Within a group
// the rule is an order, so each pass is a pass over the group's names. The order is worked out
// from the groups' places in n log n. It falls back to running the passes (n squared) only:
// - when a name that does not begin with a positive number sorts by code points between the
//   lowest and the highest name that does, or
// - in some lists with a name reading as 0 below a negative one, both below every positive one
//   (say "(live)", "-1 dB", "12"), where a group would not come out sorted.
std::vector<std::size_t> ExchangePassOrder(const std::vector<CdSortKey>& keys);

} // namespace kartotex
