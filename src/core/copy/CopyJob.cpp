/*
 * Copies a file, a symbolic link or a whole folder tree into a destination folder, under the
 * source's own name. CopyInto checks the source, refuses to copy a folder into itself, makes the
 * destination and hands the source to one CopyRun. CopyRun's CopyEntry sorts each entry by type
 * and recurses through folders with descriptors and the *at calls, so each name is looked up in a
 * folder already open. CopyRun keeps the user's replace answers and the result; the first Fail or
 * Cancel returns false, and that false unwinds every call above it. Files and links are made under
 * a fresh name beside the target and renamed over it only once whole.
 */
#include "core/copy/CopyJob.h"

#include "core/base/DirectoryStream.h"
#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/copy/CopyMessages.h"
#include "core/copy/FileContentCopy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kartotex {
namespace {

namespace msg = copy_messages;

// Example: ("/a", "b") gives "/a/b", ("/", "b") gives "/b", and an empty folder gives "/b" too.
std::string Joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// Device and inode name one file whatever path or link reached it, so the source is recognised
// even when the target reaches it under another path.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The access and modification times of `status`, for futimens and utimensat.
struct Times {
    // Access time first, then modification time, the order futimens and utimensat expect.
    timespec values[2];
    explicit Times(const struct stat& status) : values{status.st_atim, status.st_mtim} {}
};

std::optional<std::string> RealPath(const std::string& path) {
    // realpath allocates its result with malloc, and the unique_ptr frees it on every path. A null
    // result means the path could not be resolved, and CopyInto then makes no into-itself check.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

// The destination with every part that exists resolved, before any part of it is made.
std::optional<std::string> RealDestination(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failed);
    if (failed) {
        return std::nullopt;
    }
    std::string text = resolved.string();
    // Trailing separators are dropped so that Inside compares like with like: "/a/b/" becomes
    // "/a/b", while "/" stays.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

bool Inside(const std::string& path, const std::string& folder) {
    // Matches whole components only: with folder "/a/b", "/a/b/c" is inside and "/a/bc" is not.
    // Every path is inside "/".
    return path == folder || folder == "/" ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// One run of the job: the answers given so far and the end it came to.
class CopyRun final {
  public:
    CopyRun(const std::atomic_bool& cancel, const CopyCallbacks& callbacks)
        : cancel_(cancel), callbacks_(callbacks) {}

    // Copies the entry `name` of the folder open as `fromFolder` (AT_FDCWD with a whole path)
    // to `name` in the folder open as `toFolder`. False once the run has ended.
    bool CopyEntry(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                   const char* toName, const std::string& to, const struct stat& status);

    CopyResult Result() const { return result_; }
    bool Fail(std::string message) {
        result_.end = CopyEnd::Failed;
        result_.message = std::move(message);
        return false;
    }

  private:
    bool Cancel() {
        result_.end = CopyEnd::Cancelled;
        return false;
    }
    bool CopyFolder(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                    const char* toName, const std::string& to, const struct stat& status);
    bool CopyFile(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                  const char* toName, const std::string& to, const struct stat& status);
    bool CopyLink(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                  const char* toName, const std::string& to, const struct stat& status);
    enum class Existing { None, Replace, Keep, Stop };
    // What to do with what stands at `to` before a file or a link is copied there.
    Existing MakeWay(int toFolder, const char* toName, const std::string& from,
                     const std::string& to, const struct stat& status);

    const std::atomic_bool& cancel_;
    const CopyCallbacks& callbacks_;
    // Set by a YesToAll answer. From then on, every later existing file or link is replaced
    // without asking.
    bool replaceAll_ = false;
    CopyResult result_;
};

bool CopyRun::CopyEntry(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                        const char* toName, const std::string& to, const struct stat& status) {
    if (cancel_.load(std::memory_order_relaxed)) {
        return Cancel();
    }
    if (callbacks_.copying) {
        callbacks_.copying(from);
    }
    // The status comes from lstat or from fstatat with AT_SYMLINK_NOFOLLOW, so a link is seen as a
    // link and copied as one, never followed.
    if (S_ISDIR(status.st_mode)) {
        return CopyFolder(fromFolder, fromName, from, toFolder, toName, to, status);
    }
    if (S_ISREG(status.st_mode)) {
        return CopyFile(fromFolder, fromName, from, toFolder, toName, to, status);
    }
    if (S_ISLNK(status.st_mode)) {
        return CopyLink(fromFolder, fromName, from, toFolder, toName, to, status);
    }
    // Devices, FIFOs and sockets end the whole run with a failure rather than being skipped.
    return Fail(msg::SpecialFile(from));
}

bool CopyRun::CopyFolder(int fromFolder, const char* fromName, const std::string& from,
                         int toFolder, const char* toName, const std::string& to,
                         const struct stat& status) {
    // With O_NOFOLLOW the open fails if the entry was replaced by a link after it was listed.
    FileDescriptor source(
        ::openat(fromFolder, fromName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.valid()) {
        return Fail(msg::CannotRead(from, errno));
    }
    // Writable by us while it fills; the folder's own permissions follow once it is full.
    if (::mkdirat(toFolder, toName, (status.st_mode & 07777) | S_IRWXU) != 0) {
        const int error = errno;
        struct stat existing {};
        if (error != EEXIST || ::fstatat(toFolder, toName, &existing, AT_SYMLINK_NOFOLLOW) != 0) {
            return Fail(msg::CannotMakeFolder(to, error));
        }
        if (!S_ISDIR(existing.st_mode)) {
            return Fail(msg::FileInTheWay(to));
        }
        // An existing folder is merged with the copied one.
    }
    // Opened by name again with O_NOFOLLOW, so what gets filled is the folder that was made or
    // found, not wherever a link would lead.
    FileDescriptor target(
        ::openat(toFolder, toName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!target.valid()) {
        return Fail(msg::CannotWrite(to, errno));
    }
    DirectoryStream listing(std::move(source));
    if (!listing.valid()) {
        return Fail(msg::CannotRead(from, errno));
    }
    // Each child is looked up and opened relative to the listing's own descriptor, so children
    // come from this folder even if its path is renamed meanwhile.
    const int sourceFd = ::dirfd(listing.get());
    while (true) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0) {
                return Fail(msg::CannotRead(from, errno));
            }
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        const std::string childFrom = Joined(from, name);
        struct stat childStatus {};
        if (::fstatat(sourceFd, name, &childStatus, AT_SYMLINK_NOFOLLOW) != 0) {
            return Fail(msg::CannotRead(childFrom, errno));
        }
        // A false from any child ends this folder at once and is passed up, leaving the folder
        // writable by its owner and its times unset.
        if (!CopyEntry(sourceFd, name, childFrom, target.get(), name, Joined(to, name),
                       childStatus)) {
            return false;
        }
    }
    // Last, since every entry made in it changed its times.
    const Times times(status);
    // This also applies to an existing folder that was merged: it takes the source folder's mode
    // and times.
    if (::fchmod(target.get(), status.st_mode & 07777) != 0 ||
        ::futimens(target.get(), times.values) != 0) {
        return Fail(msg::CannotWrite(to, errno));
    }
    return true;
}

CopyRun::Existing CopyRun::MakeWay(int toFolder, const char* toName, const std::string& from,
                                   const std::string& to, const struct stat& status) {
    struct stat existing {};
    // Only ENOENT means the way is free; any other failure to look at the target stops the run.
    if (::fstatat(toFolder, toName, &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return Existing::None;
        }
        Fail(msg::CannotWrite(to, errno));
        return Existing::Stop;
    }
    // Copying into the folder the source already sits in reaches the source itself here. The run
    // then ends with OntoItself instead of asking.
    if (SameFile(existing, status)) {
        Fail(msg::OntoItself(from));
        return Existing::Stop;
    }
    // An existing folder is never replaced by a file or a link.
    if (S_ISDIR(existing.st_mode)) {
        Fail(msg::FolderInTheWay(to));
        return Existing::Stop;
    }
    if (!replaceAll_) {
        // With no replace callback the answer is No, so existing files are kept and counted in
        // kept.
        switch (callbacks_.replace ? callbacks_.replace(to) : ReplaceAnswer::No) {
        case ReplaceAnswer::Yes:
            break;
        case ReplaceAnswer::YesToAll:
            replaceAll_ = true;
            break;
        case ReplaceAnswer::No:
            ++result_.kept;
            return Existing::Keep;
        case ReplaceAnswer::Cancel:
            Cancel();
            return Existing::Stop;
        }
    }
    return Existing::Replace;
}

bool CopyRun::CopyFile(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                       const char* toName, const std::string& to, const struct stat& status) {
    switch (MakeWay(toFolder, toName, from, to, status)) {
    case Existing::Stop:
        return false;
    case Existing::Keep:
        return true;
    case Existing::None:
    case Existing::Replace:
        break;
    }
    // A cancel given while the user was asked leaves the file that was there as it was.
    if (cancel_.load(std::memory_order_relaxed)) {
        return Cancel();
    }
    const FileDescriptor source(::openat(fromFolder, fromName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.valid()) {
        return Fail(msg::CannotRead(from, errno));
    }
    // The copy is made under a fresh name beside the target and takes the target's name only once
    // whole, so a cancel or a failure leaves the file that was there byte for byte.
    FreshFile copy = CreateFreshFileBeside(toFolder, toName, status.st_mode & 0777);
    if (!copy.fd.valid()) {
        return Fail(msg::CannotWrite(to, errno));
    }
    int error = 0;
    const ContentCopy copied = CopyWholeFileCancelable(source.get(), copy.fd.get(), cancel_, error);
    const Times times(status);
    // Times are set only after the content is whole, since writing the content changes the
    // modification time.
    if (copied == ContentCopy::Done && ::futimens(copy.fd.get(), times.values) != 0) {
        error = errno;
    }
    // Closed before the rename and checked, so a false from Close counts as a failed copy.
    const bool closed = copy.fd.Close();
    if (copied == ContentCopy::Done && error == 0 && closed) {
        // Renaming over a link replaces the link, never the file it points to.
        if (::renameat(toFolder, copy.name.c_str(), toFolder, toName) == 0) {
            return true;
        }
        error = errno;
    }
    ::unlinkat(toFolder, copy.name.c_str(), 0);
    if (copied == ContentCopy::Cancelled) {
        return Cancel();
    }
    // When no errno was recorded, for example when only Close returned false, the message gives
    // EIO.
    return Fail(msg::CannotCopy(from, to, error != 0 ? error : EIO));
}

bool CopyRun::CopyLink(int fromFolder, const char* fromName, const std::string& from, int toFolder,
                       const char* toName, const std::string& to, const struct stat& status) {
    // A link's st_size is the length of its target. One extra byte tells a target that grew after
    // the lstat from one that fits exactly: st_size 5 gives a buffer of 6, and a read of 6 bytes
    // means the link changed.
    std::string pointsTo(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = ::readlinkat(fromFolder, fromName, pointsTo.data(), pointsTo.size());
    if (length < 0) {
        return Fail(msg::CannotRead(from, errno));
    }
    if (static_cast<std::size_t>(length) >= pointsTo.size()) {
        return Fail(msg::CannotRead(from, EIO)); // changed while we read it
    }
    pointsTo.resize(static_cast<std::size_t>(length));
    // The link is read before MakeWay, so an unreadable link fails without asking about the
    // existing entry.
    switch (MakeWay(toFolder, toName, from, to, status)) {
    case Existing::Stop:
        return false;
    case Existing::Keep:
        return true;
    case Existing::None:
    case Existing::Replace:
        break;
    }
    // Made beside the target and renamed over it, like a file's copy.
    const std::string made = MakeUnderFreshName(toName, [&](const std::string& fresh) {
        return ::symlinkat(pointsTo.c_str(), toFolder, fresh.c_str()) == 0;
    });
    // An empty name means the link could not be made beside the target.
    if (made.empty()) {
        return Fail(msg::CannotWrite(to, errno));
    }
    const Times times(status);
    // AT_SYMLINK_NOFOLLOW sets the times of the new link itself, not of what it points to.
    if (::utimensat(toFolder, made.c_str(), times.values, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::renameat(toFolder, made.c_str(), toFolder, toName) != 0) {
        const int error = errno;
        ::unlinkat(toFolder, made.c_str(), 0);
        return Fail(msg::CannotWrite(to, error));
    }
    return true;
}

// The source as given without its trailing "/" (the root "/" stays).
std::string SourcePath(std::string_view source) {
    std::string path(source);
    // Example: "/a/b//" becomes "/a/b", so filename() in CopyInto gives "b" rather than an empty
    // name.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

CopyResult CopyInto(std::string_view source, std::string_view destinationFolder,
                    const std::atomic_bool& cancel, const CopyCallbacks& callbacks) {
    CopyRun run(cancel, callbacks);
    const std::string from = SourcePath(source);
    const std::string destination(destinationFolder);
    struct stat status {};
    // An empty source is reported as ENOENT. lstat keeps a source that is a link a link.
    if (from.empty() || ::lstat(from.c_str(), &status) != 0) {
        run.Fail(msg::CannotRead(from, from.empty() ? ENOENT : errno));
        return run.Result();
    }
    if (S_ISDIR(status.st_mode)) {
        // Only a folder can be copied into itself. The check compares resolved paths, so links and
        // ".." cannot hide the overlap, and it is made only when both paths resolve.
        const auto folder = RealPath(from);
        const auto into = RealDestination(destination);
        if (folder && into && Inside(*into, *folder)) {
            run.Fail(msg::IntoItself(from, destination));
            return run.Result();
        }
    }
    std::error_code made;
    // Makes the destination and any missing parents; a folder that already exists is no error.
    std::filesystem::create_directories(destination, made);
    if (made) {
        run.Fail(msg::CannotMakeFolder(destination, made.value()));
        return run.Result();
    }
    // Without O_NOFOLLOW, a destination given as a link to a folder is used as that folder.
    const FileDescriptor target(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!target.valid()) {
        run.Fail(msg::CannotWrite(destination, errno));
        return run.Result();
    }
    const std::string name = std::filesystem::path(from).filename().string();
    // The first entry is named by its whole path against AT_FDCWD, since no source folder is open
    // yet. Its false return is not needed, because the end is read from the result.
    run.CopyEntry(AT_FDCWD, from.c_str(), from, target.get(), name.c_str(),
                  Joined(destination, name), status);
    CopyResult result = run.Result();
    // A run that finished as Copied but kept some existing files reports SomeKept.
    if (result.end == CopyEnd::Copied && result.kept > 0) {
        result.end = CopyEnd::SomeKept;
    }
    return result;
}

} // namespace kartotex
