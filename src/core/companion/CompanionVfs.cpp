#include "core/companion/CompanionVfs.h"

#include "core/base/FileChanges.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace kartotex {
namespace {

constexpr const char* kName = "kartotex";

// The system layer's file follows this header in the memory SQLite gives each open file.
struct GuardedFile {
    sqlite3_file base;
};

sqlite3_vfs* systemVfs = nullptr;

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<GuardedFile*>(file) + 1);
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}

int Read(sqlite3_file* file, void* out, int count, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), out, count, offset);
}

int Write(sqlite3_file* file, const void* bytes, int count, sqlite3_int64 offset) {
    if (!filechanges::Permitted(filechanges::Call::Write)) {
        return SQLITE_IOERR_WRITE;
    }
    return Real(file)->pMethods->xWrite(Real(file), bytes, count, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (!filechanges::Permitted(filechanges::Call::Truncate)) {
        return SQLITE_IOERR_TRUNCATE;
    }
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    if (!filechanges::Permitted(filechanges::Call::Sync)) {
        return SQLITE_IOERR_FSYNC;
    }
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}

int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, mapped);
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Memory-mapped pages would let SQLite write past the seam; the layer offers none.
int Fetch(sqlite3_file* /*file*/, sqlite3_int64 /*offset*/, int /*count*/, void** page) {
    *page = nullptr;
    return SQLITE_OK;
}

int Unfetch(sqlite3_file* /*file*/, sqlite3_int64 /*offset*/, void* /*page*/) {
    return SQLITE_OK;
}

const sqlite3_io_methods kGuardedMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// SQLite flushes the folder at the first flush of a log it opened to create, for every
// connection. A log that holds frames was flushed by the writer that put them there, its entry
// in the folder with it, so it is opened as it is and a change spares that flush.
bool IsWrittenLog(const char* name, int flags) {
    struct stat status {};
    return (flags & SQLITE_OPEN_WAL) != 0 && name != nullptr && ::stat(name, &status) == 0 &&
           S_ISREG(status.st_mode) && status.st_size > 0;
}

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_file* real = Real(file);
    int opened = SQLITE_CANTOPEN;
    if ((flags & SQLITE_OPEN_CREATE) != 0 && IsWrittenLog(name, flags)) {
        opened = systemVfs->xOpen(systemVfs, name, real, flags & ~SQLITE_OPEN_CREATE, outFlags);
    }
    if (opened != SQLITE_OK && real->pMethods == nullptr) {
        opened = systemVfs->xOpen(systemVfs, name, real, flags, outFlags);
    }
    // SQLite closes a file whose methods are set even when the open failed.
    file->pMethods = real->pMethods != nullptr ? &kGuardedMethods : nullptr;
    return opened;
}

int Delete(sqlite3_vfs* /*vfs*/, const char* name, int syncFolder) {
    return systemVfs->xDelete(systemVfs, name, syncFolder);
}

int Access(sqlite3_vfs* /*vfs*/, const char* name, int flags, int* result) {
    return systemVfs->xAccess(systemVfs, name, flags, result);
}

int FullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
    return systemVfs->xFullPathname(systemVfs, name, size, out);
}

int Randomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return systemVfs->xRandomness(systemVfs, size, out);
}

int Sleep(sqlite3_vfs* /*vfs*/, int microseconds) {
    return systemVfs->xSleep(systemVfs, microseconds);
}

int CurrentTime(sqlite3_vfs* /*vfs*/, double* now) {
    return systemVfs->xCurrentTime(systemVfs, now);
}

int LastError(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return systemVfs->xGetLastError(systemVfs, size, out);
}

int CurrentTimeInt64(sqlite3_vfs* /*vfs*/, sqlite3_int64* now) {
    return systemVfs->xCurrentTimeInt64(systemVfs, now);
}

sqlite3_vfs guardedVfs{};

bool Register() {
    systemVfs = sqlite3_vfs_find(nullptr);
    if (systemVfs == nullptr) {
        return false;
    }
    guardedVfs.iVersion = 2;
    guardedVfs.szOsFile = static_cast<int>(sizeof(GuardedFile)) + systemVfs->szOsFile;
    guardedVfs.mxPathname = systemVfs->mxPathname;
    guardedVfs.zName = kName;
    guardedVfs.xOpen = Open;
    guardedVfs.xDelete = Delete;
    guardedVfs.xAccess = Access;
    guardedVfs.xFullPathname = FullPathname;
    guardedVfs.xRandomness = Randomness;
    guardedVfs.xSleep = Sleep;
    guardedVfs.xCurrentTime = CurrentTime;
    guardedVfs.xGetLastError = LastError;
    guardedVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&guardedVfs, 0) == SQLITE_OK;
}

} // namespace

const char* CompanionVfsName() {
    // Thread-safe once; a failed registration leaves SQLite's own layer (name null).
    static const bool registered = Register();
    return registered ? kName : nullptr;
}

} // namespace kartotex
