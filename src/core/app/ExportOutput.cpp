#include "core/app/ExportOutput.h"

#include "core/app/Messages.h"
#include "core/base/Files.h"
#include "core/export/ExportFile.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

// The path with every link followed, as far as it exists.
fs::path Resolved(const fs::path& path) {
    std::error_code ignored;
    const fs::path resolved = fs::weakly_canonical(path, ignored);
    return resolved.empty() ? path : resolved;
}

// The folders whose every file is the program's.
std::vector<fs::path> KeptFolders(const KeptFiles& kept) {
    std::vector<fs::path> folders{Resolved(kept.home.catalogue.dataFolder)};
    if (!kept.settingsFolder.empty()) {
        folders.push_back(Resolved(kept.settingsFolder));
    }
    return folders;
}

// The program's files that lie in the data home among files of the user's.
std::vector<fs::path> KeptFilesBesideOthers(const KeptFiles& kept) {
    std::vector<fs::path> files;
    for (const fs::path& file : {kept.home.schemes, kept.home.fileTypes}) {
        files.push_back(file);
        files.push_back(fs::path(file) += ".bak");
        files.push_back(TemporaryCopyOf(file));
    }
    return files;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the existing file `output` is another hard link of a file the program keeps.
bool LinkOfAKeptFile(const KeptFiles& kept, const struct stat& output) {
    const auto same = [&output](const fs::path& file) {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 && SameFile(status, output);
    };
    for (const fs::path& folder : KeptFolders(kept)) {
        std::error_code failed;
        for (fs::directory_iterator entry(folder, failed), end; !failed && entry != end;
             entry.increment(failed)) {
            if (same(entry->path())) {
                return true;
            }
        }
    }
    for (const fs::path& file : KeptFilesBesideOthers(kept)) {
        if (same(file)) {
            return true;
        }
    }
    return false;
}

// `status` is the output's, null when there is none yet.
bool IsKeptFile(const KeptFiles& kept, const fs::path& output, const struct stat* status) {
    const fs::path target = Resolved(output);
    for (const fs::path& folder : KeptFolders(kept)) {
        if (target.parent_path() == folder) {
            return true;
        }
    }
    for (const fs::path& file : KeptFilesBesideOthers(kept)) {
        if (target == Resolved(file)) {
            return true;
        }
    }
    return status != nullptr && LinkOfAKeptFile(kept, *status);
}

} // namespace

Outcome CheckExportOutput(const KeptFiles& kept, const fs::path& output) {
    // Links followed: a link to a pipe is a pipe.
    struct stat status {};
    const bool exists = ::stat(output.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        return Outcome::Failure(messages::ExportIntoSpecialFile(output.string()),
                                Severity::Warning);
    }
    if (IsKeptFile(kept, output, exists ? &status : nullptr)) {
        return Outcome::Failure(messages::ExportOntoKeptFile(output.string()), Severity::Warning);
    }
    return Outcome::Success();
}

Outcome ExportRecordIntoFile(const KeptFiles& kept, const Record& record,
                             std::string_view recordName, ExportFormat format,
                             const fs::path& output, const DetailsByRow& details) {
    Outcome allowed = CheckExportOutput(kept, output);
    if (!allowed.ok) {
        return allowed;
    }
    if (!ExportRecordToFile(record, recordName, format, output, details)) {
        return Outcome::Failure(messages::ExportFileFailed(output.string()), Severity::Warning);
    }
    return Outcome::Success();
}

} // namespace kartotex
