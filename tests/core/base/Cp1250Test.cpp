#include "core/base/Cp1250.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace kartotex {
namespace {

// glibc's converter, the reference for every byte the code page defines.
std::string IconvDecode(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1)) {
        return {};
    }
    return std::string(out, sizeof out - outLeft);
}

TEST(Cp1250, DecodesEveryByteAsIconvDoes) {
    int undefined = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string decoded = DecodeCp1250(std::string(1, static_cast<char>(byte)));
        const std::string expected = IconvDecode(static_cast<unsigned char>(byte));
        if (expected.empty()) {
            ++undefined; // undefined bytes survive as the C1 control of the same value
            EXPECT_EQ(EncodeCp1250(decoded), std::string(1, static_cast<char>(byte))) << byte;
            continue;
        }
        EXPECT_EQ(decoded, expected) << "byte " << byte;
        EXPECT_EQ(EncodeCp1250(decoded), std::string(1, static_cast<char>(byte))) << byte;
    }
    EXPECT_EQ(undefined, 5);
}

TEST(Cp1250, DecodesLongTextsAsEachOfTheirBytes) {
    // Runs of ASCII and of the upper half, of every length around the eight bytes the decoder
    // takes at once, at every offset.
    const std::string pieces[] = {"abcdefgh", "x",          "\x9E\xE8", "Praha 1 ", "\xFF",
                                  "\x81\x83", "0123456789", "\xBE",     "\x7F\x80"};
    std::string text;
    for (int round = 0; round < 60; ++round) {
        text += pieces[(round * 7 + round / 3) % std::size(pieces)];
        std::string expected;
        for (const char byte : text) {
            expected += DecodeCp1250(std::string(1, byte));
        }
        ASSERT_EQ(DecodeCp1250(text), expected) << text.size();
    }
}

TEST(Cp1250, LongFieldsEncodeAsEachOfTheirPieces) {
    // Czech letters, other characters, malformed bytes and ASCII runs of every length around
    // the eight bytes the encoder copies at once; a malformed piece is always followed by ASCII,
    // so no two pieces join into one character.
    const std::string pieces[] = {"abcdefgh", "č",        "Řeka ",           "\xE2\x80\x9E",
                                  "\x80",     "\xC0\x80", "\xE2\x82",        "ť",
                                  "ˇ",        "€",        "\xF0\x9F\x98\x80"};
    const std::string ascii = "0123456789";
    std::string text;
    std::string expected;
    for (std::size_t round = 0; round < 60; ++round) {
        const std::string piece = pieces[(round * 7 + round / 3) % std::size(pieces)];
        const std::string run = ascii.substr(0, 1 + round % 9);
        text += piece + run;
        expected += EncodeCp1250(piece) + run;
        std::string field;
        AppendCp1250Field(field, text);
        ASSERT_EQ(field, expected) << text.size();
        EXPECT_EQ(Cp1250Length(text), expected.size()) << text.size();
    }
}

TEST(Cp1250, EncodesCzechTextAndReplacesWhatItCannotHold) {
    EXPECT_EQ(EncodeCp1250("Žluťoučký kůň"), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    EXPECT_EQ(EncodeCp1250("日本"), "??");
    EXPECT_EQ(EncodeCp1250("ţ˙"), "\xFE\xFF");
    EXPECT_EQ(EncodeCp1250("a\xC3"), "a?"); // a cut UTF-8 sequence
}

TEST(Cp1250, DataFileFieldsNeverHoldTheSeparators) {
    std::string field = "x";
    AppendCp1250Field(field, "ţ˙ čΩ");
    EXPECT_EQ(field, "x?? \xE8?");
}

TEST(Cp1250, TellsWhetherATextIsHeldExactly) {
    const struct {
        const char* text;
        bool held;
    } cases[] = {
        {"", true},         {"Žluťoučký kůň", true}, {"ţ˙€", true},
        {"\xC2\x81", true}, {"Ωmega", false},        {"日本", false},
        {"a\xC3", false},   {"\xE8", false},         {"\xED\xA0\x80", false}, // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1250HoldsExactly(c.text), c.held) << c.text;
    }
}

TEST(Cp1250, ReadsBytesThatAreNotUtf8AsTheCodePage) {
    EXPECT_EQ(Utf8OrCp1250("ko\xE8ka"), "kočka");
    EXPECT_EQ(Utf8OrCp1250("kočka"), "kočka");
    // One stray byte makes the whole name the code page's, so "č" already in UTF-8 is not mixed.
    EXPECT_EQ(Utf8OrCp1250("\xC4\x8D\xE8"), "ÄŤč");
    EXPECT_EQ(Utf8OrCp1250(""), "");
}

TEST(Cp1250, LengthCountsBytesOfTheCodePage) {
    EXPECT_EQ(Cp1250Length("Žluťoučký"), 9u);
    EXPECT_EQ(Cp1250Length("日本"), 2u);
    EXPECT_EQ(Cp1250Length(""), 0u);
}

} // namespace
} // namespace kartotex
