#pragma once
// File access shared by every reader and writer of the program's files. A rewritten file is
// replaced by a copy only once the copy is complete and on disk, by renaming the copy over the
// file, so a crash leaves either the old file or the new one, never neither.

#include "core/base/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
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

// The same for the entry `name` of the open folder `folder` (AT_FDCWD for a path), never through
// a symbolic link; what is not a regular file is not even opened, as opening a device may act.
FileDescriptor OpenRegularFileAt(int folder, const char* name);

// Opens the entry `name` of the open folder `folder` for reading, never through a symbolic link
// and without waiting on a pipe. It takes what is there: the caller has already seen a regular
// file under that name (a folder listing's type) and looks again at what it opened.
FileDescriptor OpenEntryAt(int folder, const char* name);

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

// The catalogue's own temporary copy of one of its files: the file's name with the extension
// ".$$$". A fixed name, so that start-up finds what an interrupted save left behind.
std::filesystem::path TemporaryCopyOf(const std::filesystem::path& file);

// Makes something under a name no file has yet, beside `name`: ".name.XXXXXX", the X's random
// letters and digits, as mkstemp picks them. `make(freshName)` makes it and returns false with
// errno set when it cannot; EEXIST tries another name. `name` is taken relative to the folder
// the maker works in (a folder's descriptor, or the current folder for a path). Returns the
// name made, or an empty one with errno telling why.
std::string MakeUnderFreshName(std::string_view name,
                               const std::function<bool(const std::string& freshName)>& make);

// A new empty file beside `name` in the folder open as `folder` (AT_FDCWD for a path), opened
// for writing, under a fresh name. Unlike mkstemp it works in an open folder and takes the
// file's mode, so the umask applies to it as to any new file.
struct FreshFile {
    FileDescriptor fd; // none when it could not be made, errno telling why
    std::string name;
};
FreshFile CreateFreshFileBeside(int folder, std::string_view name, mode_t mode);

// The file that replacing `file` must rename its copy over: the target of a symbolic link (so
// the link stays a link, and its copy is written beside the target), else the file itself.
std::filesystem::path ReplacementTarget(const std::filesystem::path& file);

enum class Replacement {
    Done,
    NotDone,      // the copy could not be flushed or renamed; the file is as it was
    NotConfirmed, // renamed, but the folder could not be flushed: a power cut may undo it
};

// Flushes a finished copy to disk, renames it over the file and flushes the folder.
// `renamed`, when given, runs once the copy has the file's name, before the folder is flushed.
Replacement ReplaceFileByCopy(const std::filesystem::path& file, const std::filesystem::path& copy,
                              const std::function<void()>& renamed = {});

// Flushes the folder that holds `file`, so that a rename in it survives a power cut. A file
// system that cannot flush folders at all counts as flushed.
bool SyncFolderOf(const std::filesystem::path& file);

// Writes the file anew with `bytes` and flushes it to disk. True only when all of it is there.
bool WriteFileSynced(const std::filesystem::path& file, std::string_view bytes);

// Writes `bytes` to a fresh copy beside the file (beside a link's target), never to a name a
// file of the user might have, and replaces the file by it. True only when the new content is
// in place and on disk; otherwise the file is as it was, no copy is left and errno tells why.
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
