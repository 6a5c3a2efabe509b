// A side's files found by path: by a search, and by a walk whose look-ups mostly come in the
// order of paths but may not; a folder's files in several runs, the root's own files, two files
// at one path, and paths that begin others.

#include "core/app/CompareFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

TEST(FilesByPath, FindsEveryFileAtAPathByASearchAndByAWalkInAnyOrder) {
    std::vector<ComparedFile> files;
    for (const auto& [folder, name] : {std::pair("d", "b"),
                                       {"d", "a"},
                                       {"", "r"},
                                       {"d/b", "x"},
                                       {"d", "c"},
                                       {"dd", "b"},
                                       {"d", "a"}}) {
        files.push_back({folder, name, 0, std::nullopt});
    }
    const FilesByPath index(files);
    struct Case {
        const char* folder;
        const char* name;
        std::string found; // every file at the path, the first one first
    };
    const Case cases[] = {
        {"", "r", "2"},  {"d", "a", "1 6"}, {"d", "b", "0"},   {"d/b", "x", "3"},
        {"d", "c", "4"}, {"dd", "b", "5"},  {"d", "b", "0"},   {"d", "", ""},
        {"d", "bb", ""}, {"e", "a", ""},    {"d", "a", "1 6"}, {"", "d", ""},
    };
    FilesByPath::OrderedWalk walk(index, files);
    for (const Case& c : cases) {
        std::string walked;
        walk.ForEachAt(c.folder, c.name, [&](std::uint32_t i) {
            walked += (walked.empty() ? "" : " ") + std::to_string(i);
        });
        EXPECT_EQ(walked, c.found) << c.folder << "/" << c.name;
        const std::optional<std::uint32_t> first = index.Find(files, c.folder, c.name);
        EXPECT_EQ(first ? std::to_string(*first) : "", c.found.substr(0, c.found.find(' ')))
            << c.folder << "/" << c.name;
    }
}

} // namespace
} // namespace kartotex
