/*
 * Parses and runs the which command. The path is made absolute, the identity of its medium is
 * read, and the stored records of that volume are listed one a line, either by name or as JSON
 * objects.
 */
#include "cli/WhichCommand.h"

#include "cli/CommandWords.h"
#include "cli/PrintedText.h"
#include "core/app/Messages.h"
#include "core/app/VolumeRecords.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <filesystem>

namespace kartotex {

std::optional<WhichArguments> ParseWhichArguments(const QStringList& words) {
    // With an operand count of 1, operands[0] is the path.
    const std::optional<JsonOperands> read = OperandsWithJson(words, 1);
    if (!read) {
        return std::nullopt;
    }
    return WhichArguments{read->operands[0], read->json};
}

int WhichCommand(const QString& dataHome, const WhichArguments& arguments, QTextStream& out,
                 QTextStream& err, const MediumSources& sources) {
    const std::filesystem::path path = AbsolutePlace(arguments.path);
    std::error_code error;
    // A path that does not exist, or whose existence cannot be checked (exists then returns
    // false), is reported as a place not ready. It gives 1 before the catalogue is read.
    if (!std::filesystem::exists(path, error)) {
        PrintMessage(err, messages::kPlaceNotReady);
        return 1;
    }
    const VolumeRecords found = FindRecordsOfVolume(CataloguePathsIn(LocalPath(dataHome)),
                                                    ReadMediumIdentity(path, 0, sources));
    for (const CdEntry& entry : found.records) {
        if (arguments.json) {
            out << QStringLiteral("{\"name\":") << JsonString(entry.name) << QStringLiteral("}\n");
        } else {
            out << PrintedText(entry.name) << '\n';
        }
    }
    PrintMessage(err, found.problem);
    // Records found together with a problem are still printed, but the exit code is then 1, the
    // same as when none are found.
    return found.records.empty() || !found.problem.empty() ? 1 : 0;
}

} // namespace kartotex
