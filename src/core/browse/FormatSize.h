#pragma once
// Byte counts as the user reads them: "0 byte", "1 Kb ", "5 Mb 251 Kb".

#include <cstdint>
#include <string>

namespace kartotex {

std::string FormatSize(std::uint64_t bytes);

} // namespace kartotex
