/*
 * Keeps every byte of a file name in a QString. LocalText decodes UTF-8 and stores each byte that
 * fails to decode as U+DC00 plus the byte; for example, a lone 0xE9 becomes U+DCE9. LocalBytes
 * maps that range back to the raw byte, joins surrogate pairs into one code point, and writes
 * other code units as UTF-8. LocalPath and AbsolutePlace are built on LocalBytes.
 */
#include "platform/LocalPath.h"

#include "core/base/Utf8.h"

#include <QDir>

namespace kartotex {
namespace {

// The code points that stand for the bytes 0x80 to 0xFF that are not UTF-8: unpaired low
// surrogates, which no well-formed text holds.
constexpr char16_t kEscapedByteBase = 0xDC00;
constexpr char16_t kFirstEscapedByte = kEscapedByteBase + 0x80;
constexpr char16_t kLastEscapedByte = kEscapedByteBase + 0xFF;

} // namespace

QString LocalText(std::string_view bytes) {
    QString text;
    // A UTF-16 text never has more code units than its UTF-8 source has bytes, so this reserve is
    // enough.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(bytes, pos);
        if (cp == kInvalidCodePoint) {
            // ASCII bytes always decode, so an escaped byte is 0x80 or higher and lands in U+DC80
            // to U+DCFF.
            text.append(QChar(static_cast<char16_t>(kEscapedByteBase +
                                                    static_cast<unsigned char>(bytes[start]))));
        } else {
            // Code points above U+FFFF become a surrogate pair here.
            text.append(QString::fromUcs4(&cp, 1));
        }
    }
    return text;
}

std::string LocalBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // An escaped byte is written back as the single byte, for example U+DCE9 as 0xE9, not as
        // UTF-8.
        if (unit >= kFirstEscapedByte && unit <= kLastEscapedByte) {
            bytes.push_back(static_cast<char>(unit - kEscapedByteBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            bytes.push_back('?'); // half of a pair: no character at all
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::filesystem::path LocalPath(const QString& path) {
    return std::filesystem::path(LocalBytes(path));
}

std::string AbsolutePlace(const QString& place) {
    // absolutePath resolves against the working folder, and cleanPath removes "." and ".." steps
    // and doubled slashes.
    return LocalBytes(QDir::cleanPath(QDir(place).absolutePath()));
}

} // namespace kartotex
