#pragma once
// The one conversion between texts of paths (a path the user typed, Qt gave or the command line
// received) and paths of the file system. File names are bytes: a byte that is not part of UTF-8
// is held in the text as the code point U+DC00 plus the byte, so every path survives the trip
// through a QString and names the same file again.

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace kartotex {

// Bytes of the file system, or of a command-line argument, as text.
QString LocalText(std::string_view bytes);

// The bytes LocalText was given back; other texts as UTF-8.
std::string LocalBytes(const QString& text);

// The path in the file system's own encoding (the bytes of the name as the system stores them).
std::filesystem::path LocalPath(const QString& path);

// A place to scan as a record keeps it: absolute (from the working folder) and without "." or
// ".." steps, in the file system's own encoding.
std::string AbsolutePlace(const QString& place);

} // namespace kartotex
