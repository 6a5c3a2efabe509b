// Two sets of files compared, as a table of cases: by fingerprint where both files have one,
// wherever they lie, else by path or name with the size, and marked by which: a file with a
// fingerprint is judged by name and size where the other side has no fingerprint at all.

#include "core/app/CompareFiles.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

ComparedFile File(std::string_view path, std::uint64_t size, std::uint64_t content = 0) {
    const std::size_t slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    return {folder, path.substr(slash + 1), size,
            content == 0 ? std::nullopt : std::optional(ContentFingerprint{content, content})};
}

// "-path/c" for a line judged by content, "/n" by name and size.
std::string Lines(char mark, const std::vector<ComparedLine>& lines) {
    std::string text;
    for (const ComparedLine& line : lines) {
        text += std::string(1, mark) + line.path + (line.by == JudgedBy::Content ? "/c " : "/n ");
    }
    return text;
}

struct Case {
    const char* what;
    std::vector<ComparedFile> a;
    std::vector<ComparedFile> b;
    std::string expected; // the lines, then "all" or "not all"
};

TEST(CompareFiles, TellsWhatOfAIsNotInB) {
    const Case cases[] = {
        {"same content elsewhere under another name",
         {File("x/a", 5, 1)},
         {File("y/b", 5, 1)},
         "all"},
        {"same path, other content", {File("a", 5, 1)}, {File("a", 5, 2)}, "~a/c not all"},
        {"same path and size, no fingerprint in B", {File("a", 5, 1)}, {File("a", 5)}, "all"},
        {"same path, other size, no fingerprints", {File("a", 5)}, {File("a", 6)}, "~a/n not all"},
        {"same name and size in another folder, one fingerprint",
         {File("x/a", 5)},
         {File("y/a", 5, 3)},
         "all"},
        {"same name and size, other fingerprints",
         {File("x/a", 5, 1)},
         {File("y/a", 5, 2)},
         "-x/a/c +y/a/c not all"},
        {"missing in B, which has no fingerprints",
         {File("a", 5), File("b", 7, 4)},
         {},
         "-a/n -b/n not all"},
        {"missing in B",
         {File("a", 5), File("b", 7, 4)},
         {File("c", 1, 5)},
         "-a/n -b/c +c/c not all"},
        {"only in B, A without fingerprints", {}, {File("a", 5), File("b", 7, 4)}, "+a/n +b/n all"},
        {"only in B",
         {File("c", 1, 5)},
         {File("a", 5), File("b", 7, 4), File("c", 1, 5)},
         "+a/n +b/c all"},
        {"the same content twice on each side",
         {File("x/a", 5, 1), File("x/b", 5, 1), File("x/c", 5, 2)},
         {File("y/a", 5, 1), File("y/b", 5, 1), File("y/c", 5, 3)},
         "-x/c/c +y/c/c not all"},
        {"a path that begins others",
         {File("d/b", 5)},
         {File("d/bb", 5), File("d/b/b2", 5), File("d/b2", 5)},
         "-d/b/n +d/bb/n +d/b/b2/n +d/b2/n not all"},
        {"namesakes of one size in several folders, one met by content",
         {File("x/a", 5, 1), File("y/a", 5)},
         {File("z/a", 5, 1), File("w/a", 5, 2)},
         "all"},
        {"content went elsewhere, new content at its path",
         {File("a", 5, 1)},
         {File("a", 5, 2), File("z", 5, 1)},
         "+a/c all"},
    };
    for (const Case& c : cases) {
        const Comparison comparison = CompareFiles(ComparedFiles(c.a), ComparedFiles(c.b));
        const std::string found = Lines('-', comparison.onlyInA) + Lines('+', comparison.onlyInB) +
                                  Lines('~', comparison.different) +
                                  (comparison.AllOfAInB() ? "all" : "not all");
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

} // namespace
} // namespace kartotex
