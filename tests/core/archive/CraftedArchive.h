/*
 * Builds an archive in memory from a list of entries. A writer for the chosen format hands its
 * output to a callback that appends it to a string. Each entry gets a header with its path, type,
 * permissions, size and time. Each entry's header is followed by that entry's size in zero bytes.
 * A failure to open or to write a header is recorded as a test failure rather than thrown, so the
 * bytes come back either way.
 */
#pragma once
// Archives the tests make with libarchive's writer: the crafted ones no archiver makes on its own
// (paths with "..", absolute paths, names of any bytes, bombs, many entries).

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kartotex::test {

struct CraftedEntry {
    std::string path; // bytes as the header holds them
    bool folder = false;
    std::uint64_t size = 0; // written as zeros
    std::int64_t modified = 0;
};

enum class CraftedFormat { Tar, TarGz, Zip };

inline std::string CraftArchive(const std::vector<CraftedEntry>& entries, CraftedFormat format) {
    std::string bytes;
    archive* writer = archive_write_new();
    if (format == CraftedFormat::Zip) {
        archive_write_set_format_zip(writer);
    } else {
        archive_write_set_format_gnutar(writer);
        if (format == CraftedFormat::TarGz) {
            archive_write_add_filter_gzip(writer);
        }
    }
    // A last block of one byte keeps the writer from padding the output up to a full block, so the
    // string ends where the archive's data ends.
    archive_write_set_bytes_in_last_block(writer, 1);
    // Returning the full length tells the writer every byte was taken, so it never retries or
    // stops early.
    const auto append = [](archive*, void* out, const void* data, size_t length) -> la_ssize_t {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), length);
        return static_cast<la_ssize_t>(length);
    };
    EXPECT_EQ(archive_write_open2(writer, &bytes, nullptr, append, nullptr, nullptr), ARCHIVE_OK);
    const std::string zeros(64 * 1024, '\0');
    archive_entry* header = archive_entry_new();
    for (const CraftedEntry& entry : entries) {
        // The header is reused for every entry, so it is cleared first and nothing from the
        // previous entry carries over.
        archive_entry_clear(header);
        archive_entry_copy_pathname(header, entry.path.c_str());
        archive_entry_set_filetype(header, entry.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(header, entry.folder ? 0755 : 0644);
        archive_entry_set_size(header, static_cast<la_int64_t>(entry.size));
        archive_entry_set_mtime(header, entry.modified, 0);
        // A warning still passes, since an odd crafted path may draw one while its header is
        // written.
        EXPECT_GE(archive_write_header(writer, header), ARCHIVE_WARN) << entry.path;
        for (std::uint64_t left = entry.size; left > 0;) {
            // A size of 150000 is written as 65536, 65536 and then 18928 bytes.
            const std::size_t piece = left < zeros.size() ? left : zeros.size();
            archive_write_data(writer, zeros.data(), piece);
            left -= piece;
        }
    }
    archive_entry_free(header);
    // The gzip filter and the archive's end are flushed only on close, so the string is whole only
    // after this.
    archive_write_close(writer);
    archive_write_free(writer);
    return bytes;
}

} // namespace kartotex::test
