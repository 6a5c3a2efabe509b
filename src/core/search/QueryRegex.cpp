/*
 * Builds the re: term. MakeRegexTerm compiles the pattern as UTF-8 with Unicode properties and
 * case ignored, tries to JIT it, and attaches a match context holding step, depth and heap limits.
 * RegexTerm runs the pattern against an item's actual name, decoding stored code-page bytes to
 * UTF-8 first. Any outcome other than a match or no match sets a flag, which MatchFailure turns
 * into an error naming the pattern and its place in the query.
 */
#include "core/search/QueryRegex.h"

#include "core/base/Cp1250.h"
#include "core/base/Utf8.h"
#include "core/search/QueryErrors.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace kartotex {
namespace {

// Far more steps than any sound pattern takes on a name; a pattern that backtracks without end
// reaches them in well under a second.
constexpr std::uint32_t kMatchLimit = 1000000;
// Caps how deep backtracking may go within one match.
constexpr std::uint32_t kDepthLimit = 10000;
// In kibibytes, the unit pcre2_set_heap_limit takes: about 20 MB of heap for one match.
constexpr std::uint32_t kHeapLimitKib = 20000;

// Deleters that free each PCRE2 object with its own release function when its owner goes.
struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct ContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Match data of one pair of offsets serves every pattern; each thread keeps its own.
pcre2_match_data* ThreadMatchData() {
    thread_local const std::unique_ptr<pcre2_match_data, MatchDataFree> data(
        pcre2_match_data_create(1, nullptr));
    // A failed creation stays null for the thread's lifetime, so every later call on that thread
    // throws again.
    if (!data) {
        throw std::bad_alloc();
    }
    return data.get();
}

class RegexTerm final : public QueryTerm {
  public:
    RegexTerm(std::unique_ptr<pcre2_code, CodeFree> code,
              std::unique_ptr<pcre2_match_context, ContextFree> context, const TermValue& value)
        : code_(std::move(code)), context_(std::move(context)), token_(value.token),
          position_(value.position) {}

    bool Matches(const QueryItem& item) const override {
        std::string_view name = item.Text(TextField::ActualName);
        // Stored names are in the code page, but the pattern expects UTF-8. The buffer allows
        // three bytes per input byte, enough for any code-page character, and is then cut to the
        // length written.
        if (item.stored) {
            thread_local std::string decoded;
            decoded.resize(name.size() * 3);
            decoded.resize(DecodeCp1250Into(name, decoded.data()));
            name = decoded;
        }
        // Starts at offset 0 with no options; one offset pair is enough for a yes-or-no answer.
        const int result = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(name.data()),
                                       name.size(), 0, 0, ThreadMatchData(), context_.get());
        if (result >= 0) {
            return true;
        }
        // A limit hit or other error counts as no match for this item, but it marks the term as
        // failed, and the search checks that after delivering hits.
        if (result != PCRE2_ERROR_NOMATCH) {
            failed_.store(true, std::memory_order_relaxed);
        }
        return false;
    }

    std::optional<QueryError> MatchFailure() const override {
        if (!failed_.load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        return queryerrors::RunawayPattern(token_, position_);
    }

  private:
    std::unique_ptr<pcre2_code, CodeFree> code_;
    std::unique_ptr<pcre2_match_context, ContextFree> context_;
    std::string token_;
    std::size_t position_;
    // Mutable so the const Matches can set it; atomic because matching may run on several threads,
    // and relaxed because no other data is ordered by it.
    mutable std::atomic<bool> failed_{false};
};

} // namespace

std::unique_ptr<QueryTerm> MakeRegexTerm(const TermValue& value, QueryError& error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, CodeFree> compiled(pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(value.text.data()), value.text.size(),
        PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MATCH_INVALID_UTF, &code, &offset, nullptr));
    if (!compiled) {
        std::size_t characters = 0;
        // pcre2_compile gives the error offset in bytes; counting the code points before it turns
        // that into a character index. An offset of 3 in "żab", where ż takes two bytes, gives 2.
        for (std::size_t at = 0; at < offset && at < value.text.size(); ++characters) {
            NextCodePoint(value.text, at);
        }
        error = queryerrors::BadPattern(value.token, value.position, characters);
        return nullptr;
    }
    // Without JIT (a machine it does not support) the pattern is interpreted, under the same
    // limits.
    pcre2_jit_compile(compiled.get(), PCRE2_JIT_COMPLETE);
    // The term keeps the context, since pcre2_match reads the limits from it on every call.
    std::unique_ptr<pcre2_match_context, ContextFree> context(pcre2_match_context_create(nullptr));
    if (!context) {
        throw std::bad_alloc();
    }
    pcre2_set_match_limit(context.get(), kMatchLimit);
    pcre2_set_depth_limit(context.get(), kDepthLimit);
    pcre2_set_heap_limit(context.get(), kHeapLimitKib);
    return std::make_unique<RegexTerm>(std::move(compiled), std::move(context), value);
}

} // namespace kartotex
