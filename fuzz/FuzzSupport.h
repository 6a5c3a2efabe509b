#pragma once
// What every fuzz target shares: a private folder for the files it writes its input into, and a
// check that stops the run with a message when a reader breaks a promise of its interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kartotex::fuzz {

// A folder made once per process below $TMPDIR (else /tmp) and removed when the process ends.
const std::filesystem::path& ScratchFolder();

// Replaces the file's content by `bytes`, without the flush a catalogue writer does.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Aborts, so libFuzzer saves the input, when `holds` is false.
void Require(bool holds, const char* promise);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace kartotex::fuzz
