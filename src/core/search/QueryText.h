#pragma once
// The texts a query looks for, made ready for both forms of an item's texts: UTF-8 in memory and
// the code page in the data file. Both sides are compared in lower case by the find's rule.

#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// The field lowered: UTF-8 by LowerCase, the code page byte by byte. Valid until the next call
// on the same thread.
std::string_view LoweredField(std::string_view field, bool stored);

// Whether the text holds * or ?.
bool HasWildcards(std::string_view text);

// A text searched for within a field, or as the whole field.
class LoweredText final {
  public:
    explicit LoweredText(std::string_view utf8);

    bool FoundIn(std::string_view field, bool stored) const;
    bool IsWhole(std::string_view field, bool stored) const;
    const std::string& Utf8() const { return utf8_; }

  private:
    std::string utf8_;   // lowered
    std::string stored_; // lowered, in the code page
    bool storedCanMatch_ = true;
};

// A pattern matched against a whole field: * any run of characters, ? one character, anything
// else itself, letter case ignored.
class Wildcard final {
  public:
    explicit Wildcard(std::string_view utf8);

    bool Matches(std::string_view field, bool stored) const;
    // Matches on a field already lowered.
    bool MatchesLowered(std::string_view loweredField, bool stored) const;
    // The lowered runs between the wildcards.
    std::vector<std::string> Literals() const;

  private:
    std::string utf8_;
    std::string stored_;
    bool storedCanMatch_ = true;
};

} // namespace kartotex
