/*
 * Declares the makers of the query's error messages. Each returns a QueryError holding the Czech
 * text and the position passed in. The field makers pass the word's own token and its TermValue
 * position, which is 1-based in characters, so the message quotes the word as the user wrote it.
 */
#pragma once
// The Czech texts of a query that cannot be read or run, each naming the token and where it is.

#include "core/search/QueryTerm.h"

#include <cstddef>
#include <string_view>

namespace kartotex::queryerrors {

QueryError EmptyQuery();
// `longest` is a count of bytes, and the message quotes no token.
QueryError TooLong(std::size_t longest, std::size_t position);
QueryError UnclosedQuote(std::string_view token, std::size_t position);
QueryError UnclosedParenthesis(std::size_t position);
QueryError StrayParenthesis(std::size_t position);
QueryError EmptyParentheses(std::size_t position);
QueryError NestedTooDeeply(std::string_view token, std::size_t position, std::size_t deepest);
QueryError NothingAfter(std::string_view token, std::size_t position);
QueryError NothingBefore(std::string_view token, std::size_t position);
QueryError UnknownField(std::string_view token, std::size_t position);
QueryError MissingValue(std::string_view token, std::size_t position);
QueryError UnreadableSize(std::string_view token, std::size_t position);
QueryError UnreadableDate(std::string_view token, std::size_t position);
QueryError UnreadableNumber(std::string_view token, std::size_t position);
QueryError UnreadableDuration(std::string_view token, std::size_t position);
QueryError UpsideDownRange(std::string_view token, std::size_t position);
QueryError UnknownType(std::string_view token, std::size_t position);
// `patternOffset` counts from 0 within the pattern and is shown from 1.
QueryError BadPattern(std::string_view token, std::size_t position, std::size_t patternOffset);
QueryError RunawayPattern(std::string_view token, std::size_t position);

} // namespace kartotex::queryerrors
