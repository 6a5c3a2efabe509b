#pragma once
// Videos' details read in a child process, as libmediainfo can loop for ever on a crafted
// container. The child is started at the first video and kept for the next ones, since forking
// a process that holds a large record costs tens of milliseconds; a child stuck on one file longer
// than kVideoSecondsAllowed, or dead, is stopped and the file told Unreadable, and the next video
// starts another.

#include "core/base/FileBytes.h"
#include "core/filedetails/MediaDetails.h"

#include <sys/types.h>

namespace kartotex {

class VideoReader final {
  public:
    VideoReader() = default;
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    // The details of the open regular file `fd` (left open); Unreadable when the format is
    // unknown or broken, or the reading was stopped.
    DetailsReadResult Read(int fd);

  private:
    bool Start();
    // Ends the child: killed when it may be stuck, else told to go by its socket's end.
    void Stop(bool kill);

    pid_t child_ = -1;
    FileDescriptor socket_;
};

} // namespace kartotex
