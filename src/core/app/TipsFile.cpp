/*
 * Reads the file whole and decodes each line from code page 1250 as one tip; an unreadable file
 * yields no list, not an empty one.
 */
#include "core/app/TipsFile.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"

namespace kartotex {

std::optional<std::vector<std::string>> ReadTips(const std::filesystem::path& file) {
    const FileContent content = ReadWholeFile(file);
    if (!content.read()) {
        return std::nullopt;
    }
    std::vector<std::string> tips;
    for (const std::string_view line : SplitLines(content.bytes)) {
        tips.push_back(DecodeCp1250(line));
    }
    return tips;
}

} // namespace kartotex
