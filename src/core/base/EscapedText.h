#pragma once
// Texts of the catalogue escaped for a line of text output and for JSON. Names come from media
// and files the user does not control, so no control character reaches a terminal or a reader as
// it is.

#include <string>
#include <string_view>

namespace kartotex {

// Appends the UTF-8 text to `out` as it is when it holds no control character and does not begin
// with a double quote; otherwise between double quotes with the escapes of a C string ("\n",
// "\"", "\\", the other controls as octal bytes: "\033", C1 controls "\302\233"), so a path
// stays as it is and an unusual one reads back unambiguously. A byte that is not part of sound
// UTF-8 becomes U+FFFD, as it does on its way through a QString.
void AppendPrintedText(std::string& out, std::string_view utf8);
// The same text alone, for a name quoted in a message.
std::string PrintedForm(std::string_view utf8);

// Appends the UTF-8 text as a JSON string with its quotes: control characters as JSON escapes
// ("\n", "\u001b"; DEL and C1 controls too, though JSON would allow them).
void AppendJsonString(std::string& out, std::string_view utf8);

} // namespace kartotex
