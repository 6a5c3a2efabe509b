#pragma once
// The bytes of one open file into another: in the kernel where the file systems allow it, else
// through a buffer. The writes go through the file-change seam, so a test can fail one.

#include <atomic>

namespace kartotex {

enum class ContentCopy { Done, Failed, Cancelled };

// Copies from the start of `from` to the end of `to`, looking at `cancel` between pieces. On
// Failed, `error` holds the errno.
ContentCopy CopyWholeFileCancelable(int from, int to, const std::atomic_bool& cancel, int& error);

} // namespace kartotex
