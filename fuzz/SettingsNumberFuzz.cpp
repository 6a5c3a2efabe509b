// The numbers of the settings and the catalogue files: LeadingNumber reads any text as a finite
// number, and the whole-number helpers keep it within what the files can hold.

#include "FuzzSupport.h"

#include "core/base/TextRules.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using namespace kartotex;
using kartotex::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    // This holds for empty or non-numeric text too: no infinity or NaN comes out.
    const double value = LeadingNumber(text);
    Require(std::isfinite(value), "a leading number is finite");

    // Only space, tab and line feed are dropped; a carriage return or other control byte stays in,
    // so the property claims nothing for them.
    std::string withoutBlanks;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            withoutBlanks.push_back(c);
        }
    }
    Require(LeadingNumber(withoutBlanks) == value, "blanks, tabs and line feeds do not count");

    // ClampedWholeNumber must give a non-negative value for any finite input, negative or
    // fractional ones included.
    const std::int64_t clamped = ClampedWholeNumber(value);
    Require(clamped >= 0, "a clamped whole number is not negative");
    const std::optional<std::int64_t> exact = ExactWholeNumber(value);
    if (exact) {
        Require(*exact >= 0 && static_cast<double>(*exact) == value,
                "an exact whole number is the number itself");
        Require(clamped == *exact, "clamping keeps a whole number in range");
        Require(LeadingNumber(WholeNumberText(*exact)) == value,
                "a whole number reads back from its digits");
    } else {
        // Example: int64 max becomes 2^63 as a double, since 9223372036854775807 rounds up to
        // 9223372036854775808, so the >= counts 2^63 itself as too large.
        Require(value < 0 || value != std::floor(value) ||
                    value >= static_cast<double>(std::numeric_limits<std::int64_t>::max()),
                "only a negative, fractional or too large number has no exact whole number");
    }
    return 0;
}
