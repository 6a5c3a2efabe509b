/*
 * Builds the lowered UTF-8 text the index stores for an item, and the FTS5 query a search sends to
 * it. The query splits literals into pieces by code point, not by byte. So a piece is three
 * characters even where one character takes several UTF-8 bytes, as the trigram tokenizer counts
 * them.
 */
#include "core/searchindex/IndexedText.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"
#include "core/base/Utf8.h"

#include <cstddef>
#include <set>

namespace kartotex {
namespace {

constexpr std::size_t kPieceLength = 3;

// Where each character of the text begins, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
    // The trailing end offset lets piece i run from starts[i] to starts[i+3]. For "abcd" the
    // starts are [0,1,2,3,4], giving "abc" and "bcd". For "ab" they are [0,1,2], which gives no
    // piece, so short literals drop out.
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        (void)NextCodePoint(text, pos);
    }
    starts.push_back(text.size());
    return starts;
}

void AppendQuoted(std::string& out, std::string_view term) {
    out += '"';
    for (const char c : term) {
        if (c == '"') {
            // FTS5 string syntax escapes a double quote by doubling it.
            out += '"'; // a quote inside a quoted term is doubled
        }
        out += c;
    }
    out += '"';
}

} // namespace

std::string IndexedTextOf(const StoredItem& item) {
    // The name comes first. A comment adds a second line only when it is not empty.
    std::string text = LowerCase(DecodeCp1250(item.Text(TextField::ActualName)));
    const std::string_view comment = item.Text(TextField::Comment);
    if (!comment.empty()) {
        text += '\n';
        text += LowerCase(DecodeCp1250(comment));
    }
    return text;
}

std::string TrigramQueryOf(const std::vector<std::string>& literals) {
    // The set removes repeated pieces and sorts them. So the same literals give the same query in
    // any order.
    std::set<std::string_view> pieces; // each asked once, in a stable order
    for (const std::string& literal : literals) {
        const std::vector<std::size_t> starts = CharacterStarts(literal);
        for (std::size_t i = 0; i + kPieceLength < starts.size(); ++i) {
            pieces.insert(
                std::string_view(literal).substr(starts[i], starts[i + kPieceLength] - starts[i]));
        }
    }
    std::string query;
    for (const std::string_view piece : pieces) {
        if (!query.empty()) {
            query += ' ';
        }
        AppendQuoted(query, piece);
    }
    return query;
}

} // namespace kartotex
