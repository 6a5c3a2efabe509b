#pragma once
// re:PATTERN, a regular expression (PCRE2) over the name, letter case ignored. Matching is held
// to limits, so a pattern that would run away fails instead of hanging the search.

#include "core/search/QueryFields.h"

namespace kartotex {

std::unique_ptr<QueryTerm> MakeRegexTerm(const TermValue& value, QueryError& error);

} // namespace kartotex
