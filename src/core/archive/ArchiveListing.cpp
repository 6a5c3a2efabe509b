#include "core/archive/ArchiveListing.h"

#include "core/base/TextRules.h"

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <locale.h>

#include <array>
#include <memory>

namespace kartotex {
namespace {

constexpr std::array<std::string_view, 15> kArchiveEndings{
    ".zip",     ".7z",  ".rar",  ".cab",    ".iso", ".tar",     ".tar.gz", ".tgz",
    ".tar.bz2", ".tbz", ".tbz2", ".tar.xz", ".txz", ".tar.zst", ".tzst"};

// Read from the file in pieces of this size; a zip's directory at its end is sought, not read to.
constexpr std::size_t kReadBlock = 64 * 1024;

struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

// A reader of the formats the program lists, with the compressions built into the library: the
// "all" choices would also hand some compressions to external programs.
ArchiveReader NewReader() {
    ArchiveReader reader(archive_read_new());
    if (!reader) {
        return reader;
    }
    archive* a = reader.get();
    archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_tar(a);
    archive_read_support_filter_gzip(a);
    archive_read_support_filter_bzip2(a);
    archive_read_support_filter_xz(a);
    archive_read_support_filter_zstd(a);
    return reader;
}

// The library converts names into the character set of the thread's locale: a UTF-8 one while an
// archive is listed gives names as UTF-8 whatever the process's locale, even under "C", which
// cannot hold the UTF-16 names of a 7z.
class Utf8NamesOnThisThread final {
  public:
    Utf8NamesOnThisThread() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (utf8_ != nullptr) {
            before_ = ::uselocale(utf8_);
        }
    }
    ~Utf8NamesOnThisThread() {
        if (utf8_ != nullptr) {
            ::uselocale(before_);
            ::freelocale(utf8_);
        }
    }
    Utf8NamesOnThisThread(const Utf8NamesOnThisThread&) = delete;
    Utf8NamesOnThisThread& operator=(const Utf8NamesOnThisThread&) = delete;

  private:
    locale_t utf8_;
    locale_t before_ = nullptr;
};

std::optional<std::int64_t> Time(int isSet, std::int64_t seconds) {
    return isSet != 0 ? std::optional(seconds) : std::nullopt;
}

// The path in the locale's character set, UTF-8 while listing, which needs no conversion for
// most archives; else as the library can give it in UTF-8.
std::string_view PathOf(archive_entry* header) {
    const char* path = archive_entry_pathname(header);
    if (path == nullptr) {
        path = archive_entry_pathname_utf8(header);
    }
    return path != nullptr ? std::string_view(path) : std::string_view();
}

ArchiveListingEnd ListOpened(archive* reader, const ArchiveEntryCallback& onEntry,
                             const std::atomic_bool* cancel) {
    archive_entry* header = nullptr;
    for (;;) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return ArchiveListingEnd::Cancelled;
        }
        const int read = archive_read_next_header(reader, &header);
        if (read == ARCHIVE_EOF) {
            return ArchiveListingEnd::Complete;
        }
        if (read != ARCHIVE_OK && read != ARCHIVE_WARN) {
            return ArchiveListingEnd::Broken;
        }
        ArchiveEntry entry;
        entry.path = PathOf(header);
        entry.isFolder = archive_entry_filetype(header) == AE_IFDIR;
        if (!entry.isFolder && archive_entry_size_is_set(header) != 0) {
            const la_int64_t size = archive_entry_size(header);
            entry.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
        }
        entry.created =
            Time(archive_entry_birthtime_is_set(header), archive_entry_birthtime(header));
        entry.accessed = Time(archive_entry_atime_is_set(header), archive_entry_atime(header));
        entry.modified = Time(archive_entry_mtime_is_set(header), archive_entry_mtime(header));
        if (!onEntry(entry)) {
            return ArchiveListingEnd::Complete;
        }
        // Skipping reads no more than the format needs to find the next header.
        const int skipped = archive_read_data_skip(reader);
        if (skipped != ARCHIVE_OK && skipped != ARCHIVE_WARN) {
            return ArchiveListingEnd::Broken;
        }
    }
}

} // namespace

bool IsArchiveName(std::string_view name) {
    for (const std::string_view ending : kArchiveEndings) {
        if (name.size() > ending.size() && EndsWithIgnoringCase(name, ending)) {
            return true;
        }
    }
    return false;
}

ArchiveListingEnd ListArchiveFile(int fd, const ArchiveEntryCallback& onEntry,
                                  const std::atomic_bool* cancel) {
    const Utf8NamesOnThisThread utf8Names;
    const ArchiveReader reader = NewReader();
    if (!reader || archive_read_open_fd(reader.get(), fd, kReadBlock) != ARCHIVE_OK) {
        return ArchiveListingEnd::Broken;
    }
    return ListOpened(reader.get(), onEntry, cancel);
}

ArchiveListingEnd ListArchiveBytes(std::span<const std::byte> bytes,
                                   const ArchiveEntryCallback& onEntry,
                                   const std::atomic_bool* cancel) {
    const Utf8NamesOnThisThread utf8Names;
    const ArchiveReader reader = NewReader();
    if (!reader ||
        archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return ArchiveListingEnd::Broken;
    }
    return ListOpened(reader.get(), onEntry, cancel);
}

} // namespace kartotex
