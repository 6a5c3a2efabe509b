#pragma once
// An open listing of a folder, for reading its entries with readdir.

#include "core/base/FileBytes.h"

#include <dirent.h>

namespace kartotex {

// Owns a directory stream and closes it, with the descriptor it was opened on.
class DirectoryStream final {
  public:
    // Opens the listing of the folder open as `folder`, which the stream then owns; when that
    // fails, `folder` is closed and the stream is not valid.
    explicit DirectoryStream(FileDescriptor folder);
    ~DirectoryStream();
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    DIR* get() const { return dir_; }
    bool valid() const { return dir_ != nullptr; }

  private:
    DIR* dir_ = nullptr;
};

} // namespace kartotex
