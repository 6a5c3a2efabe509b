/*
 * Builds every Czech error message of the query to one pattern: a leading text, the offending
 * token in „“ quotes, cut short past 40 characters, the position, an optional tail and a closing
 * full stop. Each maker returns the message together with the position it names, so the place
 * shown in the text and the place reported always agree. The tails add what the reader needs to
 * correct the query, such as the allowed depth or the allowed type words.
 */
#include "core/search/QueryErrors.h"

#include "core/base/Utf8.h"

#include <string>

namespace kartotex::queryerrors {
namespace {

// A token is shown whole up to this many characters, then cut short.
constexpr std::size_t kShownCharacters = 40;

// Steps over whole code points, so a cut never splits a UTF-8 sequence. A token of 45 characters
// keeps its first 40 and gets an ellipsis; a token of exactly 40 stays whole.
std::string Shown(std::string_view token) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < token.size() && count < kShownCharacters; ++count) {
        NextCodePoint(token, at);
    }
    std::string shown(token.substr(0, at));
    if (at < token.size()) {
        shown += "…";
    }
    return shown;
}

// "<before> „token“ na pozici N<after>."
QueryError At(std::string_view before, std::string_view token, std::size_t position,
              std::string_view after = {}) {
    // For UnclosedParenthesis at position 7 this gives: Neuzavřená závorka „(“ na pozici 7.
    std::string message(before);
    message += " „";
    message += Shown(token);
    message += "“ na pozici ";
    message += std::to_string(position);
    message += after;
    message += '.';
    return {message, position};
}

} // namespace

QueryError EmptyQuery() {
    // An empty query has no token to show, so the text is fixed and points at position 1.
    return {"Dotaz je prázdný.", 1};
}

QueryError TooLong(std::size_t longest, std::size_t position) {
    // Names the limit in bytes and quotes no token.
    return {"Dotaz je příliš dlouhý: nejvýše " + std::to_string(longest) + " bajtů.", position};
}

QueryError UnclosedQuote(std::string_view token, std::size_t position) {
    return At("Neuzavřené uvozovky", token, position);
}

QueryError UnclosedParenthesis(std::size_t position) {
    // The token shown is the parenthesis itself, so the message points at the bracket left open.
    return At("Neuzavřená závorka", "(", position);
}

QueryError StrayParenthesis(std::size_t position) {
    return At("Nadbytečná závorka", ")", position);
}

QueryError EmptyParentheses(std::size_t position) {
    return At("Prázdné závorky", "()", position);
}

QueryError NestedTooDeeply(std::string_view token, std::size_t position, std::size_t deepest) {
    return At("Příliš hluboké vnoření", token, position,
              ": nejvýše " + std::to_string(deepest) + " úrovní");
}

QueryError NothingAfter(std::string_view token, std::size_t position) {
    return At("Chybí výraz za", token, position);
}

QueryError NothingBefore(std::string_view token, std::size_t position) {
    return At("Chybí výraz před", token, position);
}

QueryError UnknownField(std::string_view token, std::size_t position) {
    return At("Neznámé pole", token, position);
}

QueryError MissingValue(std::string_view token, std::size_t position) {
    return At("Chybí hodnota pole", token, position);
}

QueryError UnreadableSize(std::string_view token, std::size_t position) {
    return At("Nelze přečíst velikost", token, position);
}

QueryError UnreadableDate(std::string_view token, std::size_t position) {
    return At("Nelze přečíst datum", token, position);
}

QueryError UnreadableNumber(std::string_view token, std::size_t position) {
    return At("Nelze přečíst číslo", token, position);
}

QueryError UnreadableDuration(std::string_view token, std::size_t position) {
    return At("Nelze přečíst délku", token, position);
}

QueryError UpsideDownRange(std::string_view token, std::size_t position) {
    return At("Obrácený rozsah", token, position, ": začátek je za koncem");
}

QueryError UnknownType(std::string_view token, std::size_t position) {
    return At("Neznámý typ", token, position, ": má být file, nebo folder");
}

QueryError BadPattern(std::string_view token, std::size_t position, std::size_t patternOffset) {
    // The offset within the pattern counts from 0 and is shown from 1: an offset of 0 reads as the
    // 1st character.
    return At("Chybný regulární výraz", token, position,
              " (chyba u " + std::to_string(patternOffset + 1) + ". znaku výrazu)");
}

QueryError RunawayPattern(std::string_view token, std::size_t position) {
    return At("Regulární výraz", token, position, " se vyhodnocuje příliš dlouho");
}

} // namespace kartotex::queryerrors
