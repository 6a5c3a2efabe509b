/*
 * Wraps fdopendir so the folder's descriptor is closed once, by closedir or by FileDescriptor.
 */
#include "core/base/DirectoryStream.h"

namespace kartotex {

DirectoryStream::DirectoryStream(FileDescriptor folder) {
    if (folder.valid()) {
        dir_ = ::fdopendir(folder.get());
    }
    if (dir_ != nullptr) {
        folder.Release(); // closedir closes it
    }
}

DirectoryStream::~DirectoryStream() {
    if (dir_ != nullptr) {
        ::closedir(dir_);
    }
}

} // namespace kartotex
