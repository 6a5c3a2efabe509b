/*
 * Each call that changes a file first asks Permitted, which consults one process-wide interceptor
 * held as a function pointer in an atomic. The call then either goes to the plain system call or
 * returns -1 with errno EIO without touching the file. SetInterceptor swaps that pointer, and
 * every call reads it afresh, so a test can install or remove it while other threads are making
 * calls.
 */
#include "core/base/FileChanges.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kartotex::filechanges {
namespace {

std::atomic<Interceptor> interceptor{nullptr};

} // namespace

bool Permitted(Call call) {
    const Interceptor current = interceptor.load(std::memory_order_relaxed);
    if (current == nullptr || current(call)) {
        return true;
    }
    // EIO, the error of a failing disk, so callers take their usual error path and need no special
    // case for a refused call.
    errno = EIO;
    return false;
}

void SetInterceptor(Interceptor replacement) {
    interceptor.store(replacement, std::memory_order_relaxed);
}

ssize_t Write(int fd, const void* bytes, std::size_t count) {
    return Permitted(Call::Write) ? ::write(fd, bytes, count) : -1;
}

ssize_t CopyRange(int sourceFd, int targetFd, std::size_t count) {
    // Null offsets make the kernel read and write at both descriptors' own positions and advance
    // them. An interceptor that fails writes therefore fails this kernel copy too.
    return Permitted(Call::Write)
               ? ::copy_file_range(sourceFd, nullptr, targetFd, nullptr, count, 0)
               : -1;
}

int Sync(int fd) {
    return Permitted(Call::Sync) ? ::fsync(fd) : -1;
}

int SyncRange(int fd, off_t offset, off_t count) {
    return Permitted(Call::Sync)
               ? ::sync_file_range(fd, offset, count,
                                   SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                       SYNC_FILE_RANGE_WAIT_AFTER)
               : -1;
}

int Rename(const char* from, const char* to) {
    return Permitted(Call::Rename) ? std::rename(from, to) : -1;
}

int Truncate(int fd, off_t length) {
    return Permitted(Call::Truncate) ? ::ftruncate(fd, length) : -1;
}

} // namespace kartotex::filechanges
