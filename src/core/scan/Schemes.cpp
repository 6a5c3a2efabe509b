/*
 * Reads and edits the filter lines of schemes.idx as stored bytes, without touching the file.
 * FindScheme finds a filter's header and the lines up to the next header, and each function that
 * works on one filter uses that span, so the lines outside it stay byte for byte. Typed text is
 * encoded to Windows-1250 and kept to one line by LineBytes. Stored lines are decoded only for
 * display and for comparisons that ignore letter case.
 */
#include "core/scan/Schemes.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"

#include <algorithm>
#include <utility>

namespace kartotex {
namespace {

bool IsHeader(std::string_view line) {
    return line.starts_with('#');
}

// The lines [first, last) of one filter: its header and its entries.
struct SchemeSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool found = false;
};

SchemeSpan FindScheme(const SchemeLines& lines, std::size_t index) {
    std::size_t headers = 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        // Because of the short-circuit, headers counts header lines only: for "x", "#A", "a",
        // "#B", index 1 finds row 3 with the span [3, 4), and "x" belongs to no filter.
        if (!IsHeader(lines[row]) || headers++ != index) {
            continue;
        }
        std::size_t end = row + 1;
        // The span ends at the next header or at the last line, so a filter without entries has
        // last equal to first + 1.
        while (end < lines.size() && !IsHeader(lines[end])) {
            ++end;
        }
        return {row, end, true};
    }
    return {};
}

// A typed text always becomes exactly one line of the file.
std::string LineBytes(std::string_view text) {
    std::string bytes = EncodeCp1250(text);
    // Line breaks inside the typed text become spaces, so the text cannot split into extra lines
    // or start a header of its own on a following line.
    std::replace_if(
        bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return bytes;
}

} // namespace

std::string BuiltInSchemesFile() {
    // One filter a row: the header, then the entries. 47 lines in all.
    // clang-format off
    static constexpr const char* kLines[] = {
        "#Standartní", "mp3", "exe", "rar", "zip", "arj", "ace", "001",
        "#Dokumenty", "doc", "txt",
        "#Archívy", "exe", "rar", "zip", "arj", "ace", "001",
        "#Multimedia (hudba)", "wav", "xm", "mod", "mid", "mp3", "wma", "exe", "ram", "s3m",
        "#Multimedia (video)", "mpeg", "mpg", "avi", "exe", "ram",
        "#Multimedia (vše)", "ram", "mpeg", "mpg", "avi", "xm", "mod", "wav", "mid", "mp3", "exe",
            "s3m", "wma",
    };
    // clang-format on
    std::string file;
    for (const char* line : kLines) {
        // Each line is encoded and ended the way WriteSchemes writes lines, so the built-in file
        // has the same form as a rewritten one.
        file += EncodeCp1250(line);
        file += kLineEnd;
    }
    return file;
}

std::vector<std::string> SchemeNames(const SchemeLines& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (IsHeader(line)) {
            // The "#" is dropped and the name is cut at its first comma: "#Foo, bar" shows as
            // "Foo", and a line of just "#" gives an empty name.
            const std::string_view name = std::string_view(line).substr(1);
            names.push_back(DecodeCp1250(name.substr(0, name.find(','))));
        }
    }
    return names;
}

std::vector<std::string> SchemeEntries(const SchemeLines& lines, std::size_t index) {
    const SchemeSpan span = FindScheme(lines, index);
    std::vector<std::string> entries;
    if (span.found) {
        // Entries start on the line after the header; an unknown index gives an empty list.
        for (std::size_t row = span.first + 1; row < span.last; ++row) {
            entries.push_back(DecodeCp1250(lines[row]));
        }
    }
    return entries;
}

std::vector<std::string> SortedSchemeEntries(std::vector<std::string> entries) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(entries.size());
    for (std::string& entry : entries) {
        std::string key = LowerCase(entry);
        keyed.emplace_back(std::move(key), std::move(entry));
    }
    // A stable sort on the lowered keys keeps entries that differ only in case in file order: "B",
    // "a", "b" becomes "a", "B", "b".
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        entries[i] = std::move(keyed[i].second);
    }
    return entries;
}

SchemeLines WithoutScheme(SchemeLines lines, std::size_t index) {
    const SchemeSpan span = FindScheme(lines, index);
    if (span.found) {
        // Erasing the span removes the header together with its entries, so the filters after it
        // move down one index.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span.first),
                    lines.begin() + static_cast<std::ptrdiff_t>(span.last));
    }
    return lines;
}

SchemeLines WithNewScheme(SchemeLines lines, std::string_view name) {
    if (!name.empty()) {
        // The header goes after every existing line, so the new filter is the last one and gets
        // the highest index.
        lines.push_back('#' + LineBytes(name));
    }
    return lines;
}

ExtensionAdd WithExtensionAdded(SchemeLines lines, std::size_t index, std::string_view extension) {
    const SchemeSpan span = FindScheme(lines, index);
    if (extension.empty() || !span.found) {
        return {ExtensionAddOutcome::Unchanged, std::move(lines)};
    }
    // Compared as it will be stored: a letter the code page lacks is stored as "?".
    std::string line = LineBytes(extension);
    const std::string wanted = LowerCase(DecodeCp1250(line));
    for (std::size_t row = span.first + 1; row < span.last; ++row) {
        if (LowerCase(DecodeCp1250(lines[row])) == wanted) {
            return {ExtensionAddOutcome::AlreadyListed, std::move(lines)};
        }
    }
    // Inserted right after the header, so the new entry becomes the filter's first.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(span.first + 1), std::move(line));
    return {ExtensionAddOutcome::Added, std::move(lines)};
}

SchemeLines WithoutExtension(SchemeLines lines, std::size_t index, std::string_view extension) {
    const SchemeSpan span = FindScheme(lines, index);
    if (!span.found) {
        return lines;
    }
    const std::string unwanted = LowerCase(extension);
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(span.first + 1);
    const auto last = lines.begin() + static_cast<std::ptrdiff_t>(span.last);
    // remove_if works only on the entries inside the span and keeps the order of those it keeps;
    // the erase closes the gap, and the lines after the span follow unchanged.
    lines.erase(std::remove_if(first, last,
                               [&](const std::string& line) {
                                   return LowerCase(DecodeCp1250(line)) == unwanted;
                               }),
                last);
    return lines;
}

} // namespace kartotex
