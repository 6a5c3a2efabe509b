/*
 * Writes one export through `ReplaceFileWritten`, which reports whether every byte reached the
 * temporary file.
 */
#include "core/export/ExportFile.h"

#include "core/base/Files.h"

namespace kartotex {

bool ExportRecordToFile(const Record& record, std::string_view recordName, ExportFormat format,
                        const std::filesystem::path& file, const DetailsByRow& details) {
    return ReplaceFileWritten(file, [&](int fd) {
        bool written = true;
        ByteWriter output([&written, fd](const std::string& bytes) {
            // After the first failed write, `written` stays false and the short-circuit skips
            // `WriteBytes` for all later bytes.
            written = written && WriteBytes(fd, bytes);
        });
        ExportRecord(record, recordName, format, output, details);
        // Flushed before `written` is read, so bytes still buffered are counted too.
        output.Flush();
        return written;
    });
}

} // namespace kartotex
