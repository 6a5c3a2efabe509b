#pragma once
// Copies a file, or a folder with everything in it, into a destination folder: the destination
// folder is made when missing, an existing file is replaced only when the caller agrees,
// symbolic links are copied as links and never followed, and modification and access times are
// kept. Each file is copied under a fresh name beside its target and renamed over it once whole:
// a cancel or a failure removes only that copy, and a file that was there stays as it was. The job
// asks and reports through callbacks, so it runs on any thread; it stops at the first failure, with
// a Czech message naming the file.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kartotex {

enum class ReplaceAnswer { Yes, No, YesToAll, Cancel };

struct CopyCallbacks {
    // The source path of each file, link and folder as its copy begins. Called for every entry:
    // a caller that shows it paces it.
    std::function<void(const std::string& source)> copying;
    // Whether to replace the existing `target` (a file or a link; folders are merged).
    std::function<ReplaceAnswer(const std::string& target)> replace;
};

enum class CopyEnd {
    Copied,    // everything asked for
    SomeKept,  // everything but existing files the caller chose to keep
    Failed,    // stopped at a failure; `message` names the file
    Cancelled, // stopped by the cancel flag or a Cancel answer
};

struct CopyResult {
    CopyEnd end = CopyEnd::Copied;
    std::string message; // for Failed
    std::size_t kept = 0;
};

// Copies `source` (a trailing "/" is ignored) into `destinationFolder` under its own name. A
// folder is never copied into itself or below itself.
CopyResult CopyInto(std::string_view source, std::string_view destinationFolder,
                    const std::atomic_bool& cancel, const CopyCallbacks& callbacks);

} // namespace kartotex
