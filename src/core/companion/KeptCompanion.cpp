#include "core/companion/KeptCompanion.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kartotex {
namespace {

// What tells that a file was changed, replaced or removed: a replacement moves its inode, a
// write its size or its time of change (for the log, of its content: SQLite gives a log it opens
// as root to its owner again, which moves the time of change of the file's status).
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileState&) const = default;
};

enum class Watched { Status, Content, Identity };

std::optional<FileState> StateOf(const std::string& file, Watched watched) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    FileState state{status.st_dev, status.st_ino};
    if (watched != Watched::Identity) {
        const timespec& changed = watched == Watched::Status ? status.st_ctim : status.st_mtim;
        state.size = status.st_size;
        state.seconds = changed.tv_sec;
        state.nanoseconds = changed.tv_nsec;
    }
    return state;
}

// The database (its mode too, which a reader never changes), its log, and the index of the log:
// only which file that is, as every connection writes that shared memory as it reads.
using DatabaseFiles = std::array<std::optional<FileState>, 3>;

DatabaseFiles FilesOf(const CataloguePaths& paths) {
    const std::string database = paths.companion.string();
    return {StateOf(database, Watched::Status), StateOf(database + "-wal", Watched::Content),
            StateOf(database + "-shm", Watched::Identity)};
}

struct Kept {
    std::filesystem::path database;
    DatabaseFiles files;
    pid_t process = 0;
    std::unique_ptr<SqliteDatabase> db;
    bool lent = false; // to a reader, which gives it back

    // Closes the connection; one a parent process kept is left as it is, as closing it in a
    // child could touch the parent's locks.
    void LetGo() {
        if (db && process != ::getpid()) {
            (void)db.release();
        }
        db.reset();
        lent = false;
    }

    ~Kept() { LetGo(); }
};

std::mutex keptMutex;
Kept kept;

// The kept connection when its database's files are as it left them; the caller holds the lock.
std::unique_ptr<SqliteDatabase> TakeValid(const CataloguePaths& paths) {
    if (!kept.db || kept.database != paths.companion) {
        return nullptr;
    }
    if (kept.process == ::getpid() && kept.files == FilesOf(paths)) {
        return std::move(kept.db);
    }
    kept.LetGo();
    return nullptr;
}

} // namespace

std::unique_ptr<SqliteDatabase> TakeKeptCompanion(const CataloguePaths& paths) {
    const std::lock_guard lock(keptMutex);
    return TakeValid(paths);
}

std::unique_ptr<SqliteDatabase> LendKeptCompanion(const CataloguePaths& paths) {
    const std::lock_guard lock(keptMutex);
    std::unique_ptr<SqliteDatabase> db = TakeValid(paths);
    kept.lent = db != nullptr;
    return db;
}

void ReturnLentCompanion(const CataloguePaths& paths, std::unique_ptr<SqliteDatabase> db) {
    const std::lock_guard lock(keptMutex);
    if (kept.lent && !kept.db && kept.database == paths.companion && kept.files == FilesOf(paths)) {
        kept.db = std::move(db);
    }
    kept.lent = false;
}

void KeepCompanion(const CataloguePaths& paths, std::unique_ptr<SqliteDatabase> db) {
    const std::lock_guard lock(keptMutex);
    kept.LetGo();
    const DatabaseFiles files = FilesOf(paths);
    if (files[0] && files[1] && files[2]) {
        kept.database = paths.companion;
        kept.files = files;
        kept.process = ::getpid();
        kept.db = std::move(db);
    }
}

void LetGoOfKeptCompanion() {
    const std::lock_guard lock(keptMutex);
    kept.LetGo();
}

} // namespace kartotex
