/*
 * Converts the core's UTF-8 strings and byte counts into QStrings for the windows.
 */
#include "gui/shared/CoreText.h"

#include "core/browse/FormatSize.h"

namespace kartotex {

QString Utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString SizeText(std::uint64_t bytes) {
    return QString::fromStdString(FormatSize(bytes));
}

} // namespace kartotex
