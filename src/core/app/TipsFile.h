#pragma once
// tips.dat, the hints of the tip window: Windows-1250 text, one tip a line, in the order shown.
// It ships with the program and is only read.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

// The tips in file order, an empty line an empty tip; none when the file is missing or cannot
// be read.
std::optional<std::vector<std::string>> ReadTips(const std::filesystem::path& file);

} // namespace kartotex
