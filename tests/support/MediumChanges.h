#pragma once
// Changes made to a scanned medium in tests of its check: a copy that keeps every file's and
// folder's times (one made later would differ once a second has passed), and damage that keeps
// a file's size and times while its bytes change.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kartotex::test {

inline int CopyKeepingTimes(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::system(("cp -a '" + from.string() + "' '" + to.string() + "'").c_str());
}

// Rewrites the file with other bytes of the same length and gives it back its times.
inline void Damage(const std::filesystem::path& file) {
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    std::ofstream(file, std::ios::binary)
        << std::string(static_cast<std::size_t>(before.st_size), 'Z');
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

} // namespace kartotex::test
