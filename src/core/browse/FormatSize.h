#pragma once
// Byte counts as the user reads them: "0 byte", "1 Kb ", "5 Mb 251 Kb".

#include <cstdint>
#include <string>

namespace kartotex {

// Sizes of 2 GiB and more are computed in 64 bits, so today's media show their real size.
std::string FormatSize(std::int64_t bytes);

} // namespace kartotex
