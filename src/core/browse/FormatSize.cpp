/*
 * Shows whole units only and drops remainders: 1536 bytes give "1 Kb " and 3,000,000 give "2 Mb
 * 881 Kb".
 */
#include "core/browse/FormatSize.h"

namespace kartotex {

std::string FormatSize(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + " byte";
    }
    if (bytes < 1048576) {
        return std::to_string(bytes / 1024) + " Kb ";
    }
    const std::uint64_t megabytes = bytes / 1048576;
    const std::uint64_t kilobytes = (bytes - megabytes * 1048576) / 1024;
    return std::to_string(megabytes) + " Mb " + std::to_string(kilobytes) + " Kb";
}

} // namespace kartotex
