/*
 * Matches items against a parsed Query and collects the texts an index can narrow by. Both
 * matching entry points fill a QueryItem, each text in the slot its TextField indexes, and then
 * walk the node tree from root_. All, Any and Not nodes combine their children, and Term nodes ask
 * terms_. RequiredLiterals walks the same tree but follows only the branches every hit must meet.
 */
#include "core/search/Query.h"

#include "core/base/Utf8.h"
#include "core/store/ItemTable.h"

#include <algorithm>

namespace kartotex {

bool Query::Matches(const ItemView& item, std::string_view record) const {
    // Each text goes into the slot its TextField indexes, so a term finds it by field whatever the
    // item's source.
    QueryItem seen;
    seen.isFile = item.isFile();
    seen.size = item.size();
    seen.record = record;
    const Mp3Texts mp3 = item.mp3();
    const auto put = [&](TextField field, std::string_view text) {
        seen.texts[static_cast<std::size_t>(field)] = text;
    };
    put(TextField::Comment, item.comment());
    put(TextField::ActualName, item.actualName());
    put(TextField::Location, item.location());
    put(TextField::Created, item.created());
    put(TextField::Modified, item.modified());
    put(TextField::Accessed, item.accessed());
    put(TextField::Album, mp3.Album);
    put(TextField::Artist, mp3.Artist);
    put(TextField::Mp3Comment, mp3.Comment);
    put(TextField::Genre, mp3.Genre);
    put(TextField::Title, mp3.Title);
    put(TextField::Year, mp3.Year);
    return Matches(seen);
}

bool Query::MatchesStored(const StoredItem& item, std::string_view record,
                          const ItemDetailsLookup* details) const {
    QueryItem seen;
    seen.details = details;
    seen.stored = true;
    seen.isFile = item.isFile;
    seen.size = item.size;
    seen.record = record;
    // The stored item already keeps its texts in TextField order, taken over in one assignment.
    seen.texts = item.texts;
    return Matches(seen);
}

bool Query::AsksDetails() const {
    return std::any_of(terms_.begin(), terms_.end(),
                       [](const std::unique_ptr<QueryTerm>& term) { return term->AsksDetails(); });
}

bool Query::Matches(const QueryItem& item) const {
    return NodeMatches(root_, item);
}

// The parser bounds how deep nodes nest, so this recursion stays shallow.
bool Query::NodeMatches(std::size_t node, const QueryItem& item) const {
    const Node& at = nodes_[node];
    const auto child = [&](std::size_t c) { return NodeMatches(c, item); };
    switch (at.kind) {
    case Node::Kind::All:
        return std::all_of(at.children.begin(), at.children.end(), child);
    case Node::Kind::Any:
        return std::any_of(at.children.begin(), at.children.end(), child);
    case Node::Kind::Not:
        return !child(at.children.front());
    case Node::Kind::Term:
        return terms_[at.term]->Matches(item);
    }
    return false;
}

std::optional<QueryError> Query::MatchFailure() const {
    // Reports the first failure in the order of terms_, even when several terms failed.
    for (const std::unique_ptr<QueryTerm>& term : terms_) {
        if (std::optional<QueryError> failure = term->MatchFailure()) {
            return failure;
        }
    }
    return std::nullopt;
}

// Descends only through All nodes, since a literal under Any or Not need not be held by every hit.
// For `live mp3 OR flac` only the term live adds a literal.
void Query::AddRequiredLiterals(std::size_t node, std::vector<std::string>& out) const {
    const Node& at = nodes_[node];
    if (at.kind == Node::Kind::Term) {
        terms_[at.term]->AddLiterals(out);
    } else if (at.kind == Node::Kind::All) {
        for (const std::size_t child : at.children) {
            AddRequiredLiterals(child, out);
        }
    }
}

std::vector<std::string> Query::RequiredLiterals(std::size_t shortest) const {
    std::vector<std::string> literals;
    AddRequiredLiterals(root_, literals);
    std::erase_if(literals, [&](const std::string& literal) {
        std::size_t characters = 0;
        // Code points are counted, not bytes, so a two-byte letter counts once. With shortest 3,
        // "mp3" stays and "ab" is dropped.
        for (std::size_t at = 0; at < literal.size(); ++characters) {
            NextCodePoint(literal, at);
        }
        return characters < shortest;
    });
    // Sorted and made unique, so a word written twice is asked of the index once.
    std::sort(literals.begin(), literals.end());
    literals.erase(std::unique(literals.begin(), literals.end()), literals.end());
    return literals;
}

std::vector<std::string> IndexLiterals(const Query& query) {
    constexpr std::size_t kShortestIndexed = 3;
    return query.RequiredLiterals(kShortestIndexed);
}

} // namespace kartotex
