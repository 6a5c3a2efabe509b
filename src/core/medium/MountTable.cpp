/*
 * Reads mountinfo text. Each line is split at blanks, the variable optional fields are skipped up
 * to the "-" separator, and the mount point, source and type are decoded from octal escapes.
 * FindMountHolding goes over every line and keeps the longest mount point that is a whole-path
 * prefix of the path.
 */
#include "core/medium/MountTable.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes a space, tab, newline or backslash of a field as a backslash and three
// octal digits.
std::string DecodeEscapes(std::string_view field) {
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            // "\040" gives (0<<6)|(4<<3)|0 = 32, a space; a backslash without three octal digits
            // after it is kept as it is.
            decoded += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                         (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::vector<std::string_view> SplitAtSpaces(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        // find gives npos when there is no further blank, and min clamps it to the line's end.
        // Runs of blanks give empty pieces, which are skipped.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

bool Contains(std::string_view mountPoint, std::string_view path) {
    if (!path.starts_with(mountPoint)) {
        return false;
    }
    // The prefix must end at a path boundary: "/media/a" holds "/media/a/x" but not "/media/ab",
    // and "/" ends with '/', so it holds every path.
    return path.size() == mountPoint.size() || mountPoint.ends_with('/') ||
           path[mountPoint.size()] == '/';
}

} // namespace

std::optional<Mount> ParseMountInfoLine(std::string_view line) {
    // id parent major:minor root mount-point options [optional fields...] - type source options
    const std::vector<std::string_view> fields = SplitAtSpaces(line);
    // Fields 0 to 5 are fixed, so the search for "-" starts at the first optional field. In "36 35
    // 98:0 /mnt1 /mnt2 rw master:1 - ext3 /dev/root rw" the separator is field 7, the type field 8
    // and the source field 9.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") {
        ++separator;
    }
    // Both the type and the source must follow the separator; a line with no "-" leaves separator
    // equal to the field count and is rejected.
    if (separator + 2 >= fields.size()) {
        return std::nullopt;
    }
    // The source, two fields past the separator, fills device, and the type, one past, fills
    // fileSystem.
    return Mount{DecodeEscapes(fields[4]), DecodeEscapes(fields[separator + 2]),
                 DecodeEscapes(fields[separator + 1])};
}

std::optional<Mount> FindMountHolding(std::string_view mountInfo, std::string_view realPath) {
    std::optional<Mount> holding;
    // Lines end with LF alone: a carriage return in a mount point is written as it is.
    std::size_t start = 0;
    while (start < mountInfo.size()) {
        const std::size_t end = std::min(mountInfo.find('\n', start), mountInfo.size());
        std::optional<Mount> mount = ParseMountInfoLine(mountInfo.substr(start, end - start));
        start = end + 1;
        if (mount && Contains(mount->mountPoint, realPath) &&
            (!holding || mount->mountPoint.size() >= holding->mountPoint.size())) {
            holding = std::move(mount);
        }
    }
    return holding;
}

} // namespace kartotex
