#pragma once
// The core's texts, which are UTF-8, and its sizes as the windows show them.

#include <QString>

#include <cstdint>
#include <string_view>

namespace kartotex {

QString Utf8Text(std::string_view utf8);

// A size as the program writes it everywhere ("5 Mb 120 Kb").
QString SizeText(std::uint64_t bytes);

} // namespace kartotex
