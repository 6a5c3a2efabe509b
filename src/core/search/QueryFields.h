#pragma once
// The fields a word of a query may name ("name:", "size:", "re:"...), one row of a table each:
// a field added later (the medium, metadata) is one more row and the term it makes.

#include "core/search/QueryTerm.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace kartotex {

// The value of a word, as a term is made of it.
struct TermValue {
    std::string_view text;    // UTF-8, the quotes taken off
    bool quoted = false;      // written in quotes: taken as it stands, no wildcards
    std::string_view token;   // the whole word as written, for messages
    std::size_t position = 0; // of the word, 1-based in characters
};

// The term, or none with `error` told.
using TermMaker = std::unique_ptr<QueryTerm> (*)(const TermValue& value, QueryError& error);

struct QueryField {
    std::string_view name; // lower case, without the colon
    TermMaker make;
};

// The field of that name (lower case); none when there is no such field.
const QueryField* FindQueryField(std::string_view name);

// A word or a phrase that names no field: found in the name or the comment, or with wildcards
// matched against the whole name.
std::unique_ptr<QueryTerm> MakeWordTerm(const TermValue& value);

} // namespace kartotex
