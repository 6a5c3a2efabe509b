/*
 * Row 5 gives the key "x 5".
 */
#include "core/store/CdItem.h"

namespace kartotex {

std::string ItemKey(std::size_t row) {
    return "x " + std::to_string(row);
}

} // namespace kartotex
