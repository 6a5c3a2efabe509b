/*
 * Turns a typed query into a Query. The text is first split into tokens: parentheses, negations,
 * the bare words OR, NOT and AND, and words with an optional field name. A recursive descent then
 * builds the node tree in result_, where a plain sequence needs all of its operands, OR joins
 * alternatives, and a glued "-" or NOT negates one operand. Parse fills a byte-to-character table,
 * then tokens_, then walks the tokens with the cursor next_, appending nodes and terms as it goes.
 * Every error goes through Fail, and each failing step unwinds to Parse, which returns that error
 * with a 1-based character position.
 */
#include "core/base/TextRules.h"
#include "core/base/Utf8.h"
#include "core/search/Query.h"
#include "core/search/QueryErrors.h"
#include "core/search/QueryFields.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kartotex {
namespace {

// Far longer than anything typed; a longer text is refused before it is read.
constexpr std::size_t kLongestQuery = 65536;
// Parentheses and negations within each other; the matcher recurses this deep.
constexpr std::size_t kDeepestNesting = 64;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Only ASCII letters count, so a field name is a run of Latin letters before the colon, and no
// byte of a multi-byte UTF-8 character ever counts.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// begin and raw point into the query, so a token is only valid while that text lives; field stays
// empty for signs and for words without a field name.
struct Token {
    enum class Kind { Open, Close, Not, Or, And, Word };
    Kind kind = Kind::Word;
    std::size_t begin = 0; // byte offset in the query
    std::string_view raw;  // as written
    std::string field;     // lower case, for a word naming one
    std::string text;      // the word's value, quotes taken off
    bool quoted = false;
};

} // namespace

class QueryParser final {
  public:
    // Keeps only a view of `query`, which must outlive the parser.
    explicit QueryParser(std::string_view query) : query_(query) {}

    QueryParser(const QueryParser&) = delete;
    QueryParser& operator=(const QueryParser&) = delete;

    std::variant<Query, QueryError> Parse() {
        // The limit is checked before positions_ is built, so the position reported comes from
        // Position's count of code points up to the limit.
        if (query_.size() > kLongestQuery) {
            return queryerrors::TooLong(kLongestQuery, Position(kLongestQuery));
        }
        // One entry per byte plus one for the end, each holding the 1-based number of the
        // character the byte belongs to; for "żx", whose ż takes two bytes, it becomes [1, 1, 2,
        // 3].
        positions_.assign(query_.size() + 1, 0);
        std::size_t characters = 1;
        for (std::size_t at = 0; at < query_.size(); ++characters) {
            const std::size_t begin = at;
            NextCodePoint(query_, at);
            std::fill(positions_.begin() + static_cast<std::ptrdiff_t>(begin),
                      positions_.begin() + static_cast<std::ptrdiff_t>(at), characters);
        }
        positions_.back() = characters;
        // Tokenize and Sequence report failure only by their result; the error itself was stored
        // in error_ by Fail.
        if (!Tokenize()) {
            return std::move(*error_);
        }
        // A query of blanks alone yields no tokens.
        if (tokens_.empty()) {
            return queryerrors::EmptyQuery();
        }
        const std::optional<std::size_t> root = Sequence(std::nullopt, 0);
        if (!root) {
            return std::move(*error_);
        }
        // root_ indexes nodes_, like every child index; a lone term is its own root because Group
        // adds no node for one child.
        result_.root_ = *root;
        return std::move(result_);
    }

  private:
    // The 1-based character position of a byte offset.
    std::size_t Position(std::size_t offset) const {
        // Every call but the over-long refusal passes a token's start, which is below
        // positions_.size(); that refusal comes before the table exists and counts code points
        // from the start instead.
        if (offset < positions_.size()) {
            return positions_[offset];
        }
        std::size_t characters = 1;
        for (std::size_t at = 0; at < offset; ++characters) {
            NextCodePoint(query_, at);
        }
        return characters;
    }

    // Keeps the first error only, so a later failure cannot replace the cause; returning false
    // lets a bool step return it directly.
    bool Fail(QueryError error) {
        if (!error_) {
            error_ = std::move(error);
        }
        return false;
    }

    // ---- splitting the text into tokens

    bool Tokenize() {
        std::size_t at = 0;
        while (at < query_.size()) {
            const char c = query_[at];
            if (IsBlank(c)) {
                ++at;
            } else if (c == '(' || c == ')') {
                tokens_.push_back(Sign(c == '(' ? Token::Kind::Open : Token::Kind::Close, at));
                ++at;
            } else if (c == '-' && at + 1 < query_.size() && !IsBlank(query_[at + 1]) &&
                       query_[at + 1] != ')') {
                // A '-' is a negation only when it is glued to what follows; a '-' at the end,
                // before a blank or before ')' is read as a word instead.
                tokens_.push_back(Sign(Token::Kind::Not, at));
                ++at;
            } else if (!Word(at)) {
                return false;
            }
        }
        return true;
    }

    // A token of one character.
    Token Sign(Token::Kind kind, std::size_t at) const {
        Token token;
        token.kind = kind;
        token.begin = at;
        token.raw = query_.substr(at, 1);
        return token;
    }

    // The word that starts at `at`, which moves past it: an optional field name and colon, then
    // a text in quotes or a run up to a blank or a ")" it did not open.
    bool Word(std::size_t& at) {
        Token token;
        token.begin = at;
        // The letters are a field name only when a ':' follows them directly; otherwise they stay
        // part of the word and `at` does not move.
        std::size_t letters = at;
        while (letters < query_.size() && IsLetter(query_[letters])) {
            ++letters;
        }
        if (letters > at && letters < query_.size() && query_[letters] == ':') {
            // The field is kept lowered, so Name: and NAME: pick the same field, while raw keeps
            // the case as typed for messages.
            token.field = LowerCase(query_.substr(at, letters - at));
            at = letters + 1;
        }
        if (at < query_.size() && query_[at] == '"') {
            // The value runs to the next '"' with no escape. Text right after the closing quote
            // starts a new token, so "a"b gives the words a and b.
            const std::size_t close = query_.find('"', at + 1);
            if (close == std::string_view::npos) {
                return Fail(
                    queryerrors::UnclosedQuote(query_.substr(token.begin), Position(token.begin)));
            }
            token.text = query_.substr(at + 1, close - at - 1);
            token.quoted = true;
            at = close + 1;
        } else {
            const std::size_t start = at;
            // Parentheses opened inside the run are matched within it, so f(x) stays one word. An
            // unmatched ')' ends the run and becomes a Close token: (ab) gives Open, ab, Close.
            for (std::size_t open = 0; at < query_.size() && !IsBlank(query_[at]); ++at) {
                if (query_[at] == ')' && open == 0) {
                    break;
                }
                open += query_[at] == '(' ? 1 : 0;
                open -= query_[at] == ')' ? 1 : 0;
            }
            token.text = query_.substr(start, at - start);
        }
        token.raw = query_.substr(token.begin, at - token.begin);
        if (token.field.empty() && !token.quoted) {
            // Only the exact upper-case forms written bare are operators; or, "OR" and a field's
            // value OR all stay words.
            token.kind = token.text == "OR"    ? Token::Kind::Or
                         : token.text == "NOT" ? Token::Kind::Not
                         : token.text == "AND" ? Token::Kind::And
                                               : Token::Kind::Word;
        }
        tokens_.push_back(std::move(token));
        return true;
    }

    // ---- the grammar: a sequence of OR-groups, each of negated or plain operands

    const Token* Peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }

    // Nodes live in one vector and refer to each other by index; the index returned is that of the
    // new node.
    std::size_t AddNode(Query::Node node) {
        result_.nodes_.push_back(std::move(node));
        return result_.nodes_.size() - 1;
    }

    // One child needs no node of its own, since the child's index stands for the group: "a b" adds
    // one All node, "a" alone adds none.
    std::size_t Group(Query::Node::Kind kind, std::vector<std::size_t> children) {
        if (children.size() == 1) {
            return children.front();
        }
        return AddNode({kind, std::move(children), 0});
    }

    // Operands up to the end, or up to the ")" closing the "(" at `open`.
    std::optional<std::size_t> Sequence(std::optional<std::size_t> open, std::size_t depth) {
        std::vector<std::size_t> operands;
        for (;;) {
            const Token* token = Peek();
            if (token == nullptr) {
                if (open) {
                    Fail(queryerrors::UnclosedParenthesis(Position(*open)));
                    return std::nullopt;
                }
                break;
            }
            if (token->kind == Token::Kind::Close) {
                // Only a nested sequence may end at ')'. The ')' is consumed here, so the caller
                // resumes after it.
                if (!open) {
                    Fail(queryerrors::StrayParenthesis(Position(token->begin)));
                    return std::nullopt;
                }
                ++next_;
                break;
            }
            // AND between operands adds nothing, because juxtaposition already means all of them.
            // At the start of a sequence AND falls through to Operand, which reports that nothing
            // stands before it.
            if (token->kind == Token::Kind::And && !operands.empty()) {
                ++next_;
                // AND must be followed by an operand, so AND at the end, before ')', before OR or
                // before another AND fails.
                if (!StartsOperand(Peek())) {
                    Fail(queryerrors::NothingAfter(token->raw, Position(token->begin)));
                    return std::nullopt;
                }
                continue;
            }
            const std::optional<std::size_t> either = Alternatives(depth);
            if (!either) {
                return std::nullopt;
            }
            operands.push_back(*either);
        }
        // Reached with no operands when ')' directly follows '('.
        if (operands.empty()) {
            Fail(open ? queryerrors::EmptyParentheses(Position(*open)) : queryerrors::EmptyQuery());
            return std::nullopt;
        }
        return Group(Query::Node::Kind::All, std::move(operands));
    }

    // An operand can begin only with Word, Not or Open; the null returned at the end of the tokens
    // never begins one.
    static bool StartsOperand(const Token* token) {
        return token != nullptr &&
               (token->kind == Token::Kind::Word || token->kind == Token::Kind::Not ||
                token->kind == Token::Kind::Open);
    }

    // OR binds tighter than the juxtaposition in Sequence: "a b OR c" means a and (b or c).
    std::optional<std::size_t> Alternatives(std::size_t depth) {
        std::vector<std::size_t> alternatives;
        for (;;) {
            const std::optional<std::size_t> operand = Operand(depth);
            if (!operand) {
                return std::nullopt;
            }
            alternatives.push_back(*operand);
            const Token* token = Peek();
            if (token == nullptr || token->kind != Token::Kind::Or) {
                break;
            }
            ++next_;
            // A trailing OR, or an OR followed by ')', is reported at the OR.
            if (!StartsOperand(Peek())) {
                Fail(queryerrors::NothingAfter(token->raw, Position(token->begin)));
                return std::nullopt;
            }
        }
        return Group(Query::Node::Kind::Any, std::move(alternatives));
    }

    std::optional<std::size_t> Operand(std::size_t depth) {
        // Callers only come here with a token left: Sequence has checked for the end, and the OR
        // and negation paths have checked StartsOperand.
        const Token& token = tokens_[next_];
        // OR or AND where an operand must begin, as in "OR a", is reported as having nothing
        // before it.
        if (!StartsOperand(&token)) {
            Fail(queryerrors::NothingBefore(token.raw, Position(token.begin)));
            return std::nullopt;
        }
        ++next_;
        if (token.kind == Token::Kind::Word) {
            return Term(token);
        }
        // Each parenthesis and each negation adds one level, while words add none. The check comes
        // before descending, so 64 nested parentheses pass and the 65th fails at depth 64.
        if (depth == kDeepestNesting) {
            Fail(queryerrors::NestedTooDeeply(token.raw, Position(token.begin), kDeepestNesting));
            return std::nullopt;
        }
        if (token.kind == Token::Kind::Open) {
            return Sequence(token.begin, depth + 1);
        }
        // A negation needs an operand right after it, so NOT alone, NOT) and -OR all fail.
        if (!StartsOperand(Peek())) {
            Fail(queryerrors::NothingAfter(token.raw, Position(token.begin)));
            return std::nullopt;
        }
        // Only a single operand is negated, not an OR-group: "-a OR b" means (not a) or b.
        const std::optional<std::size_t> negated = Operand(depth + 1);
        if (!negated) {
            return std::nullopt;
        }
        return AddNode({Query::Node::Kind::Not, {*negated}, 0});
    }

    std::optional<std::size_t> Term(const Token& token) {
        // The term gets the character position of the token's start, which it uses for its own
        // errors.
        const TermValue value{token.text, token.quoted, token.raw, Position(token.begin)};
        std::unique_ptr<QueryTerm> term;
        if (token.field.empty()) {
            term = MakeWordTerm(value);
        } else {
            const QueryField* field = FindQueryField(token.field);
            // The field name as typed, with its colon (Re: for Re:x), used in messages.
            const std::string_view name = token.raw.substr(0, token.field.size() + 1);
            if (field == nullptr) {
                Fail(queryerrors::UnknownField(name, value.position));
                return std::nullopt;
            }
            // A bare "field:" with nothing after it is refused here; an empty quoted value such as
            // field:"" is left for the field to accept or refuse.
            if (token.text.empty() && !token.quoted) {
                Fail(queryerrors::MissingValue(name, value.position));
                return std::nullopt;
            }
            QueryError error;
            // make either returns the term, or returns null and fills `error`.
            term = field->make(value, error);
            if (!term) {
                Fail(std::move(error));
                return std::nullopt;
            }
        }
        result_.terms_.push_back(std::move(term));
        // A Term node has no children; its last value indexes terms_.
        return AddNode({Query::Node::Kind::Term, {}, result_.terms_.size() - 1});
    }

    std::string_view query_;
    std::vector<Token> tokens_;
    // Index of the next token to read; it only moves forward.
    std::size_t next_ = 0;
    Query result_;
    std::vector<std::size_t> positions_; // by byte offset
    std::optional<QueryError> error_;
};

std::variant<Query, QueryError> ParseQuery(std::string_view utf8) {
    // Each call uses a fresh parser, because Parse moves the result out and leaves the cursor at
    // the end.
    return QueryParser(utf8).Parse();
}

} // namespace kartotex
