#include "core/base/Cp1250.h"

#include "core/base/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kartotex {
namespace {

// Code points of the bytes 0x80 to 0xFF; 0 marks the bytes the code page leaves undefined.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

char32_t CodePointOf(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    const char16_t mapped = kUpperHalf[byte - 0x80];
    return mapped != 0 ? mapped : byte;
}

// The byte of every code point up to the highest one the code page holds (U+2122); "?" where
// it holds none.
constexpr char32_t kHighestMapped = 0x2122;
constexpr char kReplacement = '?';
// The bytes that end a field and an item of the data file (the letters U+02D9 and U+0163).
constexpr char kFieldEndByte = static_cast<char>(0xFF);
constexpr char kItemEndByte = static_cast<char>(0xFE);

const std::array<char, kHighestMapped + 1>& EncodingTable() {
    static const auto table = [] {
        std::array<char, kHighestMapped + 1> bytes;
        bytes.fill(kReplacement);
        for (int byte = 0; byte <= 0xFF; ++byte) {
            bytes[CodePointOf(static_cast<unsigned char>(byte))] = static_cast<char>(byte);
        }
        return bytes;
    }();
    return table;
}

bool IsSeparator(char byte) {
    return byte == kFieldEndByte || byte == kItemEndByte;
}

// The byte of every code point in a field of the data file: the separator bytes become "?".
const std::array<char, kHighestMapped + 1>& FieldEncodingTable() {
    static const auto table = [] {
        std::array<char, kHighestMapped + 1> bytes = EncodingTable();
        for (char& byte : bytes) {
            if (IsSeparator(byte)) {
                byte = kReplacement;
            }
        }
        return bytes;
    }();
    return table;
}

// How many of the `size` bytes at `text` in a row are below 0x80, checked eight at a time.
std::size_t AsciiRunLength(const char* text, std::size_t size) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t length = 0;
    for (std::uint64_t word = 0; length + 8 <= size; length += 8) {
        std::memcpy(&word, text + length, 8);
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    while (length < size && static_cast<unsigned char>(text[length]) < 0x80) {
        ++length;
    }
    return length;
}

// Both code pages agree below 0x80: copies the run of such bytes that starts at `pos` and
// returns where it ends.
std::size_t AppendAsciiRun(std::string& out, std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) {
        ++end;
    }
    out.append(text.substr(pos, end - pos));
    return end;
}

// The byte of a code point that is not ASCII; kReplacement where the code page has none.
char ByteOf(char32_t cp) {
    return cp <= kHighestMapped ? EncodingTable()[cp] : kReplacement;
}

bool HeldExactly(std::string_view utf8, bool separatorsReplaced) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp == kInvalidCodePoint) {
            return false;
        }
        const char byte = ByteOf(cp);
        if (byte == kReplacement || (separatorsReplaced && IsSeparator(byte))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string DecodeCp1250(std::string_view bytes) {
    std::string out(bytes.size() * 3, '\0');
    out.resize(DecodeCp1250Into(bytes, out.data()));
    return out;
}

std::size_t DecodeCp1250Into(std::string_view bytes, char* out) {
    // The UTF-8 of each byte of the upper half, worked out once.
    struct Utf8Bytes {
        char bytes[3];
        std::uint8_t length;
    };
    static const auto kUpperHalfUtf8 = [] {
        std::array<Utf8Bytes, 128> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::string utf8;
            AppendUtf8(utf8, CodePointOf(static_cast<unsigned char>(0x80 + i)));
            utf8.copy(table[i].bytes, utf8.size());
            table[i].length = static_cast<std::uint8_t>(utf8.size());
        }
        return table;
    }();
    char* const start = out;
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    const auto decodeByte = [&out](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            *out++ = byte;
            return;
        }
        const Utf8Bytes& utf8 = kUpperHalfUtf8[value - 0x80];
        out[0] = utf8.bytes[0];
        out[1] = utf8.bytes[1];
        out[2] = utf8.bytes[2];
        out += utf8.length;
    };
    // Eight bytes at a time: most texts are mostly ASCII, which is copied as it is.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - in >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, in, sizeof word);
        if ((word & kHighBits) == 0) {
            std::memcpy(out, in, sizeof word);
            out += sizeof word;
        } else {
            for (int i = 0; i < 8; ++i) {
                decodeByte(in[i]);
            }
        }
        in += 8;
    }
    for (; in != end; ++in) {
        decodeByte(*in);
    }
    return static_cast<std::size_t>(out - start);
}

std::string EncodeCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        pos = AppendAsciiRun(out, utf8, pos);
        if (pos < utf8.size()) {
            out.push_back(ByteOf(NextCodePoint(utf8, pos)));
        }
    }
    return out;
}

void AppendCp1250Field(std::string& out, std::string_view utf8) {
    const std::size_t start = out.size();
    out.resize(start + utf8.size());
    out.resize(static_cast<std::size_t>(WriteCp1250Field(out.data() + start, utf8) - out.data()));
}

char* WriteCp1250Field(char* out, std::string_view utf8) {
    const auto& table = FieldEncodingTable();
    const char* in = utf8.data();
    const char* const end = in + utf8.size();
    while (in != end) {
        // ASCII eight bytes at a time, copied as they are tested.
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        for (std::uint64_t word = 0; end - in >= 8; in += 8, out += 8) {
            std::memcpy(&word, in, sizeof word);
            if ((word & kHighBits) != 0) {
                break;
            }
            std::memcpy(out, &word, sizeof word);
        }
        if (in == end) {
            break;
        }
        const auto lead = static_cast<unsigned char>(*in);
        if (lead < 0x80) {
            *out++ = *in++;
            continue;
        }
        char32_t cp = 0;
        const auto second = end - in >= 2 ? static_cast<unsigned char>(in[1]) : 0;
        if (lead >= 0xC2 && lead <= 0xDF && (second & 0xC0) == 0x80) {
            // A well-formed pair, as every Czech letter is: read without a call.
            cp = static_cast<char32_t>((lead & 0x1Fu) << 6 | (second & 0x3Fu));
            in += 2;
        } else {
            std::size_t pos = static_cast<std::size_t>(in - utf8.data());
            cp = NextCodePoint(utf8, pos);
            in = utf8.data() + pos;
        }
        *out++ = cp <= kHighestMapped ? table[cp] : kReplacement;
    }
    return out;
}

bool Cp1250HoldsExactly(std::string_view utf8) {
    return HeldExactly(utf8, false);
}

bool Cp1250FieldHoldsExactly(std::string_view utf8) {
    return HeldExactly(utf8, true);
}

std::string Utf8OrCp1250(std::string_view bytes) {
    return IsUtf8(bytes) ? std::string(bytes) : DecodeCp1250(bytes);
}

std::size_t Cp1250Length(std::string_view utf8) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t ascii = AsciiRunLength(utf8.data() + pos, utf8.size() - pos);
        count += ascii;
        pos += ascii;
        if (pos < utf8.size()) {
            NextCodePoint(utf8, pos);
            ++count;
        }
    }
    return count;
}

} // namespace kartotex
