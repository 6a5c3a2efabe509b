#pragma once
// File access shared by every reader and writer of the program's files. A rewritten file is
// replaced by its "$$$" copy only once the copy is complete and on disk, by renaming the copy
// over the file, so a crash leaves either the old file or the new one, never neither.

#include "core/base/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// What a reader found of a stored file. A missing file is an empty one, not a fault.
enum class StoredFileState {
    Sound,
    Missing,
    Unreadable, // there, but it cannot be read
    Damaged,    // read, but only its part before the damage is sound
};

// Opens a stored file for reading when it is a regular file. A pipe, a device or a folder in
// its place is refused (errno EINVAL) without waiting on it or reading from it, so no command
// hangs on a FIFO or reads /dev/zero forever. Holds no descriptor on failure, errno telling why.
FileDescriptor OpenRegularFile(const std::filesystem::path& file);

// The files read whole (the list file, schemes.idx, Asociace.idx) are small; a larger one is no
// file of ours and is refused as unreadable rather than exhausting memory.
inline constexpr std::uint64_t kLargestFileReadWhole = std::uint64_t{1} << 30;

// A file read whole: its bytes, or why there are none.
struct FileContent {
    enum class State { Read, Missing, Unreadable };
    State state = State::Read;
    std::string bytes; // empty unless read
    int error = 0;     // errno of the failure; 0 when read

    bool read() const { return state == State::Read; }
};

// Reads a regular file of at most kLargestFileReadWhole bytes.
FileContent ReadWholeFile(const std::filesystem::path& file);

// The temporary copy's name: the file's name with the extension ".$$$".
std::filesystem::path TemporaryCopyOf(const std::filesystem::path& file);

// The file that replacing `file` must rename its copy over: the target of a symbolic link (so
// the link stays a link, and its copy is written beside the target), else the file itself.
std::filesystem::path ReplacementTarget(const std::filesystem::path& file);

enum class Replacement {
    Done,
    NotDone,      // the copy could not be flushed or renamed; the file is as it was
    NotConfirmed, // renamed, but the folder could not be flushed: a power cut may undo it
};

// Flushes a finished copy to disk, renames it over the file and flushes the folder.
Replacement ReplaceFileByCopy(const std::filesystem::path& file, const std::filesystem::path& copy);

// Flushes the folder that holds `file`, so that a rename in it survives a power cut. A file
// system that cannot flush folders at all counts as flushed.
bool SyncFolderOf(const std::filesystem::path& file);

// Writes the file anew with `bytes` and flushes it to disk. True only when all of it is there.
bool WriteFileSynced(const std::filesystem::path& file, std::string_view bytes);

// Writes `bytes` to the temporary copy of the file (of a link's target) and replaces the file
// by it. True only when the new content is in place and on disk.
bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes);
// The same for content written piece by piece: `write` writes it to the open copy and tells
// whether all of it was written.
bool ReplaceFileWritten(const std::filesystem::path& file,
                        const std::function<bool(int fd)>& write);

// Creates the file empty when it does not exist. False when it is missing and cannot be made,
// or a folder stands in its place.
bool EnsureFileExists(const std::filesystem::path& file);

// Splits text into lines ended by CR LF (a lone CR or LF also ends a line, and CR CR LF, which a
// CR LF text gets from an editor that turns LF into CR LF, is one line end). A last line without
// an end is returned too; `lastLineEnded` tells whether the text ended with a line end.
std::vector<std::string_view> SplitLines(std::string_view text, bool* lastLineEnded = nullptr);

inline constexpr std::string_view kLineEnd = "\r\n";

} // namespace kartotex
