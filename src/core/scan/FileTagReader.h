#pragma once
// The reading step of a scan for one kept file: the tags the scan's choices ask for, read from
// the file opened once. The walk runs it for some files itself and hands the rest, opened, to
// the thread that builds the rows (ScanRows), so that reading inside files keeps both cores busy.

#include "core/scan/ScanRows.h"
#include "core/scan/clsMP3.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kartotex {

struct WalkOptions;

class FileTagReader final {
  public:
    explicit FileTagReader(const WalkOptions& options);

    // Whether a kept file of this name is read at all.
    bool Reads(std::string_view name) const;
    // Whether reading it goes beyond the last 128 bytes, so it is worth handing to another thread.
    bool ReadsWhole(std::string_view name) const;

    // The tags of the file `name`, open as `fd` (none when negative: it could not be opened),
    // `length` bytes long; null when none are kept. Valid until the next call.
    const TagTexts* Read(int fd, std::uint64_t length, std::string_view name);

    // Files whose tags could not be read (a broken file) so far.
    std::size_t unreadable() const { return unreadable_; }

  private:
    bool mp3_;
    bool allTags_;
    clsMP3 id3v1_;
    TagTexts tags_;
    std::size_t unreadable_ = 0;
};

} // namespace kartotex
