#pragma once
// The one conversion of a path the user typed or Qt gave into a path of the file system.

#include <QString>

#include <filesystem>

namespace kartotex {

// The path in the file system's own encoding (the bytes of the name as the system stores them).
std::filesystem::path LocalPath(const QString& path);

// A path of the file system as text for the user.
QString PathText(const std::filesystem::path& path);

} // namespace kartotex
