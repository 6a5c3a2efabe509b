/*
 * Updates or rebuilds the search index, reports the outcome, then prints the index's status lines
 * on standard output.
 */
#include "cli/IndexCommand.h"

#include "cli/CommandWords.h"
#include "cli/PrintedText.h"
#include "core/app/SearchIndexReport.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <filesystem>

namespace kartotex {

// Only --rebuild is allowed, any number of times; no words at all means a plain update.
std::optional<bool> ParseIndexArguments(const QStringList& words) {
    bool rebuild = false;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.Is("--rebuild")) {
            rebuild = true;
        } else {
            return std::nullopt;
        }
    }
    return rebuild;
}

int IndexCommand(const QString& dataHome, bool rebuild, QTextStream& out, QTextStream& err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const Outcome outcome = BringSearchIndexUpToDate(paths, rebuild ? IndexUpdateMode::Rebuild
                                                                    : IndexUpdateMode::Update);
    // A success message goes to standard output and a failure message to err.
    PrintMessage(outcome.ok ? out : err, outcome.message);
    const SearchIndexStatus status = ReadSearchIndexStatus(paths);
    std::error_code error;
    // A data file whose size cannot be read is shown as size 0 rather than failing the command.
    const std::uintmax_t dataSize = std::filesystem::file_size(paths.dataFile, error);
    for (const std::string& line : SearchIndexStatusLines(status, error ? 0 : dataSize)) {
        out << QString::fromStdString(line) << '\n';
    }
    // Even after a successful update the status is 1 when the state read afterwards is not
    // Current.
    return outcome.ok && status.state == SearchIndexState::Current ? 0 : 1;
}

} // namespace kartotex
