/*
 * Turns the words of a query that name a field into the terms that test items. A constant table
 * maps each field name to a maker; the maker reads the value, reports a QueryError when the value
 * cannot be read, and returns a QueryTerm subclass. Text terms choose between a lowered substring
 * and a whole-text wildcard when they are built, and range terms compare one number per item
 * against a ValueRange. Details terms fetch MediaDetails through the item and fail when there are
 * none. AddLiterals offers texts that every hit must hold, and only for the name and comment
 * fields.
 */
#include "core/search/QueryFields.h"

#include "core/base/DateTextOrder.h"
#include "core/base/TextRules.h"
#include "core/search/QueryErrors.h"
#include "core/search/QueryRegex.h"
#include "core/search/QueryText.h"
#include "core/search/QueryValues.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kartotex {
namespace {

// A literal helps only when every field searched is the name or the comment, since the required
// literals are the texts a hit holds there.
bool IsNameOrComment(TextField field) {
    return field == TextField::ActualName || field == TextField::Comment;
}

// "/" for every "\": a location written either way finds a record made on any system.
std::string SlashesAlike(std::string_view text) {
    std::string alike(text);
    std::replace(alike.begin(), alike.end(), '\\', '/');
    return alike;
}

// A text found within one of the fields, or with wildcards matched against the whole of one.
class TextTerm final : public QueryTerm {
  public:
    TextTerm(std::vector<TextField> fields, const TermValue& value, bool slashesAlike = false)
        : fields_(std::move(fields)), slashesAlike_(slashesAlike) {
        // The pattern is converted here and each item text in Matches, so both sides agree:
        // path:C:\Music matches a location stored as C:/Music.
        const std::string text = slashesAlike ? SlashesAlike(value.text) : std::string(value.text);
        // A quoted value is never a wildcard, so "a*b" in quotes is searched for as it stands.
        if (!value.quoted && HasWildcards(text)) {
            pattern_.emplace<Wildcard>(text);
        } else {
            pattern_.emplace<LoweredText>(text);
        }
    }

    bool Matches(const QueryItem& item) const override {
        return std::any_of(fields_.begin(), fields_.end(), [&](TextField field) {
            std::string_view text = item.Text(field);
            // `text` may point into this buffer, so the buffer must live until the comparison
            // ends. Being thread_local, each thread matching at the same time has its own buffer.
            thread_local std::string alike;
            if (slashesAlike_) {
                alike = SlashesAlike(text);
                text = alike;
            }
            if (const auto* wildcard = std::get_if<Wildcard>(&pattern_)) {
                // `item.stored` tells the pattern whether the text is in the data file's stored
                // form or comes from the record in memory.
                return wildcard->Matches(text, item.stored);
            }
            return std::get<LoweredText>(pattern_).FoundIn(text, item.stored);
        });
    }

    void AddLiterals(std::vector<std::string>& out) const override {
        // If a field such as path is searched, a hit may hold the text only there, so no literal
        // is required of the name or comment.
        if (!std::all_of(fields_.begin(), fields_.end(), IsNameOrComment)) {
            return;
        }
        if (const auto* wildcard = std::get_if<Wildcard>(&pattern_)) {
            const std::vector<std::string> runs = wildcard->Literals();
            out.insert(out.end(), runs.begin(), runs.end());
        } else {
            out.push_back(std::get<LoweredText>(pattern_).Utf8());
        }
    }

  private:
    std::vector<TextField> fields_;
    bool slashesAlike_;
    std::variant<LoweredText, Wildcard> pattern_{std::in_place_type<LoweredText>, ""};
};

// The last part of a file's name after a dot, one of several.
class ExtensionTerm final : public QueryTerm {
  public:
    explicit ExtensionTerm(std::vector<LoweredText> extensions)
        : extensions_(std::move(extensions)) {}

    bool Matches(const QueryItem& item) const override {
        const std::string_view name = item.Text(TextField::ActualName);
        // The last dot decides the extension, so "a.tar.gz" has "gz". A name with no dot never
        // matches, and neither does a folder.
        const std::size_t dot = name.rfind('.');
        if (!item.isFile || dot == std::string_view::npos) {
            return false;
        }
        const std::string_view extension = name.substr(dot + 1);
        return std::any_of(extensions_.begin(), extensions_.end(), [&](const LoweredText& wanted) {
            return wanted.IsWhole(extension, item.stored);
        });
    }

    // One extension is held by every name it matches, its dot before it.
    void AddLiterals(std::vector<std::string>& out) const override {
        // With several extensions a hit holds only one of them, so nothing is required. A single
        // one gives e.g. ".mp3", with the dot, which every matching name holds.
        if (extensions_.size() == 1) {
            out.push_back("." + extensions_.front().Utf8());
        }
    }

  private:
    std::vector<LoweredText> extensions_;
};

class TypeTerm final : public QueryTerm {
  public:
    explicit TypeTerm(bool files) : files_(files) {}
    // type:file makes files_ true and type:folder makes it false, so the term splits items by
    // isFile alone.
    bool Matches(const QueryItem& item) const override { return item.isFile == files_; }

  private:
    bool files_;
};

// The record's name: the whole name, or with wildcards.
class RecordTerm final : public QueryTerm {
  public:
    explicit RecordTerm(const TermValue& value) {
        if (!value.quoted && HasWildcards(value.text)) {
            pattern_.emplace<Wildcard>(value.text);
        } else {
            pattern_.emplace<LoweredText>(value.text);
        }
    }

    bool Matches(const QueryItem& item) const override {
        if (const auto* wildcard = std::get_if<Wildcard>(&pattern_)) {
            // The record's name is not a stored text, so false is always passed.
            return wildcard->Matches(item.record, false);
        }
        return std::get<LoweredText>(pattern_).IsWhole(item.record, false);
    }

  private:
    std::variant<LoweredText, Wildcard> pattern_{std::in_place_type<LoweredText>, ""};
};

class SizeTerm final : public QueryTerm {
  public:
    explicit SizeTerm(ValueRange range) : range_(range) {}

    bool Matches(const QueryItem& item) const override {
        // Sizes above the largest int64 are clamped, so the conversion to a signed value cannot
        // turn negative.
        constexpr auto kLargest =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return range_.Holds(static_cast<std::int64_t>(std::min(item.size, kLargest)));
    }

  private:
    ValueRange range_;
};

// A date text of the item, or a number the text begins with (a tag's year); an item whose text
// holds neither matches no range.
class RangeTerm final : public QueryTerm {
  public:
    RangeTerm(TextField field, ValueRange range, bool date)
        : field_(field), range_(range), date_(date) {}

    bool Matches(const QueryItem& item) const override {
        const std::string_view text = item.Text(field_);
        if (date_) {
            const std::optional<std::int64_t> order = DateTextOrder(text);
            return order && range_.Holds(*order);
        }
        std::size_t digits = 0;
        // At most 18 digits are read, which keeps the value below the int64 limit, so stoll cannot
        // overflow. "1999-05" reads as 1999; a text starting with no digit matches no range.
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 18) {
            ++digits;
        }
        return digits > 0 && range_.Holds(std::stoll(std::string(text.substr(0, digits))));
    }

  private:
    TextField field_;
    ValueRange range_;
    bool date_;
};

// A term of the details kept of an item; an item without them matches none.
class DetailsTerm : public QueryTerm {
  public:
    // Final, so each details term only tests the MediaDetails and never sees an item without them.
    bool Matches(const QueryItem& item) const final {
        const MediaDetails* details = item.Details();
        return details != nullptr && MatchesDetails(*details);
    }
    // Makes Query::AsksDetails true, so a search knows it must look details up.
    bool AsksDetails() const final { return true; }

  private:
    virtual bool MatchesDetails(const MediaDetails& details) const = 0;
};

// The camera's maker or model holds the text, or with wildcards is the whole of it.
class CameraTerm final : public DetailsTerm {
  public:
    explicit CameraTerm(const TermValue& value) {
        if (!value.quoted && HasWildcards(value.text)) {
            pattern_.emplace<Wildcard>(value.text);
        } else {
            pattern_.emplace<LoweredText>(value.text);
        }
    }

  private:
    bool MatchesDetails(const MediaDetails& details) const override {
        // The maker, the model and the combined CameraText are each tried; an empty one is
        // skipped, so a missing maker matches no pattern.
        const std::string texts[] = {details.cameraMake, details.cameraModel, CameraText(details)};
        return std::any_of(std::begin(texts), std::end(texts), [&](const std::string& text) {
            if (const auto* wildcard = std::get_if<Wildcard>(&pattern_)) {
                return !text.empty() && wildcard->Matches(text, false);
            }
            return !text.empty() && std::get<LoweredText>(pattern_).FoundIn(text, false);
        });
    }

    std::variant<LoweredText, Wildcard> pattern_{std::in_place_type<LoweredText>, ""};
};

// A number of the details (the date taken's order, the length, the pixel count) in a range.
class DetailRangeTerm final : public DetailsTerm {
  public:
    using Number = std::optional<std::int64_t> (*)(const MediaDetails& details);
    DetailRangeTerm(Number number, ValueRange range) : number_(number), range_(range) {}

  private:
    bool MatchesDetails(const MediaDetails& details) const override {
        const std::optional<std::int64_t> value = number_(details);
        return value && range_.Holds(*value);
    }

    Number number_;
    ValueRange range_;
};

// "YYYY-MM-DD hh:mm:ss" in the order DateTextOrder gives the item's own dates.
std::optional<std::int64_t> TakenOrder(const MediaDetails& details) {
    // Texts shorter than 10 have no full day. The parts are moved so "YYYY-MM-DD hh:mm:ss" becomes
    // "DD.MM.YYYY hh:mm:ss", the form DateTextOrder reads.
    const std::string_view taken = details.taken;
    if (taken.size() < 10) {
        return std::nullopt;
    }
    std::string dayFirst(taken.substr(8, 2));
    dayFirst.append(".").append(taken.substr(5, 2)).append(".").append(taken.substr(0, 4));
    // Everything from offset 10 on, such as " hh:mm:ss", follows the day unchanged.
    dayFirst.append(taken.substr(10));
    return DateTextOrder(dayFirst);
}

std::optional<std::int64_t> DurationOf(const MediaDetails& details) {
    return details.durationMs ? std::optional(static_cast<std::int64_t>(*details.durationMs))
                              : std::nullopt;
}

std::optional<std::int64_t> PixelsOf(const MediaDetails& details) {
    if (!details.width || !details.height) {
        return std::nullopt;
    }
    // Both sides are widened before multiplying, so the product of two large sides is not cut to a
    // narrower type.
    return static_cast<std::int64_t>(*details.width) * static_cast<std::int64_t>(*details.height);
}

// One maker per list of fields, with the TermMaker signature. It always succeeds, so `error` is
// left untouched.
template <TextField... fields>
std::unique_ptr<QueryTerm> MakeText(const TermValue& value, QueryError&) {
    return std::make_unique<TextTerm>(std::vector<TextField>{fields...}, value);
}

std::unique_ptr<QueryTerm> MakePath(const TermValue& value, QueryError&) {
    return std::make_unique<TextTerm>(std::vector<TextField>{TextField::Location}, value, true);
}

std::unique_ptr<QueryTerm> MakeExtension(const TermValue& value, QueryError& error) {
    std::vector<LoweredText> extensions;
    // Splits the value on commas. `from <= size` also reads the part after the last comma. A
    // leading dot is dropped and empty parts are skipped, so ".mp3,,FLAC" yields mp3 and FLAC,
    // while "," yields nothing and gives MissingValue.
    for (std::size_t from = 0; from <= value.text.size();) {
        const std::size_t comma = std::min(value.text.find(',', from), value.text.size());
        std::string_view extension = value.text.substr(from, comma - from);
        if (extension.starts_with('.')) {
            extension.remove_prefix(1);
        }
        if (!extension.empty()) {
            extensions.emplace_back(extension);
        }
        from = comma + 1;
    }
    if (extensions.empty()) {
        error = queryerrors::MissingValue(value.token, value.position);
        return nullptr;
    }
    return std::make_unique<ExtensionTerm>(std::move(extensions));
}

std::unique_ptr<QueryTerm> MakeType(const TermValue& value, QueryError& error) {
    // Lowered first, so "File" and "FOLDER" are accepted; the Czech words are accepted alongside
    // the English ones.
    const std::string type = LowerCase(value.text);
    for (const char* file : {"file", "soubor"}) {
        if (type == file) {
            return std::make_unique<TypeTerm>(true);
        }
    }
    for (const char* folder : {"folder", "složka", "slozka"}) {
        if (type == folder) {
            return std::make_unique<TypeTerm>(false);
        }
    }
    error = queryerrors::UnknownType(value.token, value.position);
    return nullptr;
}

std::unique_ptr<QueryTerm> MakeRecord(const TermValue& value, QueryError&) {
    return std::make_unique<RecordTerm>(value);
}

// The range a value names, or none with the error told.
std::optional<ValueRange> RangeOf(const TermValue& value, const RangeRead& read,
                                  QueryError (*unreadable)(std::string_view, std::size_t),
                                  QueryError& error) {
    // An unreadable text gets the caller's own message; a range that was read but starts after its
    // end gets UpsideDownRange.
    if (!read.range) {
        error = unreadable(value.token, value.position);
        return std::nullopt;
    }
    if (read.upsideDown) {
        error = queryerrors::UpsideDownRange(value.token, value.position);
        return std::nullopt;
    }
    return read.range;
}

std::unique_ptr<QueryTerm> MakeSize(const TermValue& value, QueryError& error) {
    const std::optional<ValueRange> range =
        RangeOf(value, ReadSizeRange(value.text), queryerrors::UnreadableSize, error);
    return range ? std::make_unique<SizeTerm>(*range) : nullptr;
}

template <TextField field>
std::unique_ptr<QueryTerm> MakeDate(const TermValue& value, QueryError& error) {
    const std::optional<ValueRange> range =
        RangeOf(value, ReadDateRange(value.text), queryerrors::UnreadableDate, error);
    return range ? std::make_unique<RangeTerm>(field, *range, true) : nullptr;
}

// A year compared (year:>=1990, year:1990..1999) as a number, else as the tag's text.
std::unique_ptr<QueryTerm> MakeYear(const TermValue& value, QueryError& error) {
    // A quoted value, or one that is not a comparison, is searched as text in the Year field;
    // year:>=1990 and year:1990..1999 become numeric ranges.
    if (value.quoted || !IsComparison(value.text)) {
        return MakeText<TextField::Year>(value, error);
    }
    const std::optional<ValueRange> range =
        RangeOf(value, ReadNumberRange(value.text), queryerrors::UnreadableNumber, error);
    return range ? std::make_unique<RangeTerm>(TextField::Year, *range, false) : nullptr;
}

std::unique_ptr<QueryTerm> MakeCamera(const TermValue& value, QueryError&) {
    return std::make_unique<CameraTerm>(value);
}

std::unique_ptr<QueryTerm> MakeTaken(const TermValue& value, QueryError& error) {
    const std::optional<ValueRange> range =
        RangeOf(value, ReadDateRange(value.text), queryerrors::UnreadableDate, error);
    return range ? std::make_unique<DetailRangeTerm>(TakenOrder, *range) : nullptr;
}

std::unique_ptr<QueryTerm> MakeDuration(const TermValue& value, QueryError& error) {
    const std::optional<ValueRange> range =
        RangeOf(value, ReadDurationRange(value.text), queryerrors::UnreadableDuration, error);
    return range ? std::make_unique<DetailRangeTerm>(DurationOf, *range) : nullptr;
}

std::unique_ptr<QueryTerm> MakePixels(const TermValue& value, QueryError& error) {
    const std::optional<ValueRange> range =
        RangeOf(value, ReadPixelRange(value.text), queryerrors::UnreadableNumber, error);
    return range ? std::make_unique<DetailRangeTerm>(PixelsOf, *range) : nullptr;
}

// FindQueryField searches this table row by row and compares names exactly, so each name is
// written in lower case and without its colon.
constexpr std::array kFields = {
    QueryField{"name", MakeText<TextField::ActualName>},
    QueryField{"comment", MakeText<TextField::Comment>},
    QueryField{"path", MakePath},
    QueryField{"ext", MakeExtension},
    QueryField{"type", MakeType},
    QueryField{"in", MakeRecord},
    QueryField{"size", MakeSize},
    QueryField{"modified", MakeDate<TextField::Modified>},
    QueryField{"created", MakeDate<TextField::Created>},
    QueryField{"accessed", MakeDate<TextField::Accessed>},
    QueryField{"title", MakeText<TextField::Title>},
    QueryField{"artist", MakeText<TextField::Artist>},
    QueryField{"album", MakeText<TextField::Album>},
    QueryField{"year", MakeYear},
    QueryField{"genre", MakeText<TextField::Genre>},
    QueryField{"tagcomment", MakeText<TextField::Mp3Comment>},
    QueryField{"taken", MakeTaken},
    QueryField{"camera", MakeCamera},
    QueryField{"duration", MakeDuration},
    QueryField{"pixels", MakePixels},
    QueryField{"re", MakeRegexTerm},
};

} // namespace

const QueryField* FindQueryField(std::string_view name) {
    // A linear search over the table; the first row whose name equals `name` exactly is returned.
    const auto found = std::find_if(kFields.begin(), kFields.end(),
                                    [&](const QueryField& field) { return field.name == name; });
    return found == kFields.end() ? nullptr : &*found;
}

std::unique_ptr<QueryTerm> MakeWordTerm(const TermValue& value) {
    // A bare word with wildcards must match the whole name. A plain word or a phrase is searched
    // for in the name and in the comment.
    if (!value.quoted && HasWildcards(value.text)) {
        return std::make_unique<TextTerm>(std::vector<TextField>{TextField::ActualName}, value);
    }
    return std::make_unique<TextTerm>(
        std::vector<TextField>{TextField::ActualName, TextField::Comment}, value);
}

} // namespace kartotex
