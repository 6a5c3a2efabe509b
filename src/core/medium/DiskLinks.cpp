/*
 * Finds the udev link that names a device. The device and every entry of a link folder are
 * resolved with canonical, the resolved paths are compared, and the matching link's name is
 * decoded from udev's \xHH escapes. The error_code overloads are used, so every failure gives an
 * empty string rather than an exception.
 */
#include "core/medium/DiskLinks.h"

#include <cstddef>
#include <system_error>

namespace kartotex {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string DecodeUdevName(std::string_view name) {
    std::string decoded;
    decoded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A backslash counts as an escape only when "x" and two hex digits follow it, otherwise it
        // is copied as it is; "My\x20Disk" gives 2*16+0 = 32, a blank, so "My Disk".
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
            decoded += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
            i += 3;
        } else {
            decoded += name[i];
        }
    }
    return decoded;
}

std::string NameOfLinkTo(const std::filesystem::path& folder, const std::filesystem::path& device) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(device, error);
    if (error) {
        return {};
    }
    std::filesystem::directory_iterator links(folder, error);
    // An error while listing the folder ends the walk, and the result is then empty.
    for (; !error && links != std::filesystem::directory_iterator(); links.increment(error)) {
        std::error_code linkError;
        if (std::filesystem::canonical(links->path(), linkError) == target && !linkError) {
            return DecodeUdevName(links->path().filename().native());
        }
    }
    return {};
}

} // namespace kartotex
