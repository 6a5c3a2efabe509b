/*
 * Backs the shared fuzz helpers: one scratch folder per process, made on first use and removed at
 * normal exit, a file writer that checks its own writes, and the check that aborts.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace kartotex::fuzz {
namespace {

std::filesystem::path MakeScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kartotex-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so the pattern returned is the path of the folder it
    // made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("kartotex fuzz: no scratch folder");
        std::abort();
    }
    return pattern;
}

// Removes the folder at exit; a crashing run leaves it behind for a look at the files.
struct Scratch {
    std::filesystem::path folder = MakeScratchFolder();
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

const std::filesystem::path& ScratchFolder() {
    // The static is made on the first call and destroyed at normal exit, so every target shares
    // one folder.
    static const Scratch scratch;
    return scratch.folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checking after close also catches errors in the final write of the buffer.
    Require(out.good(), "the scratch file is written");
}

void Require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "kartotex fuzz: broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace kartotex::fuzz
