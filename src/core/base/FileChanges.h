#pragma once
// The calls that change files on disk. Every writer of the program's files makes them through
// here, so that a test can end the process at any one of them, or make it fail, and show that
// the files are still whole afterwards. Without an interceptor they are the plain system calls.

#include <cstddef>
#include <sys/types.h>

namespace kartotex::filechanges {

enum class Call { Write, Sync, Rename, Truncate };

// Asked before each call; false makes the call fail with EIO without making it. A test may
// also end the process from inside it. Null (the normal state) lets every call through.
using Interceptor = bool (*)(Call call);
void SetInterceptor(Interceptor interceptor);

// Asks about a call that a library makes itself (the companion database's file layer): false,
// with errno EIO, when the call is to fail.
bool Permitted(Call call);

ssize_t Write(int fd, const void* bytes, std::size_t count);
// Up to `count` bytes from the source's position to the target's, inside the kernel
// (copy_file_range); a Write to the interceptor.
ssize_t CopyRange(int sourceFd, int targetFd, std::size_t count);
int Sync(int fd);
// Writes what is still dirty between `offset` and `offset` + `count` and waits until it is on
// the disk (sync_file_range). A Sync to the interceptor: a write error it reports is not
// reported again by a later fsync of the same file.
int SyncRange(int fd, off_t offset, off_t count);
int Rename(const char* from, const char* to);
int Truncate(int fd, off_t length);

} // namespace kartotex::filechanges
