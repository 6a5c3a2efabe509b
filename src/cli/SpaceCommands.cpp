/*
 * Parses and runs `stats` and `du`. stats gathers space statistics over the whole catalogue or one
 * record, prints them as text or JSON only when the record was found, and fails when any problem
 * was reported. du loads one record through NamedRecord and finds the starting folder in a
 * SpaceTree of it. It then prints each usage from FolderUsages as a size, a tab and the folder's
 * path.
 */
#include "cli/SpaceCommands.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "core/app/CatalogueSpace.h"
#include "core/app/DataHomeFiles.h"
#include "core/app/Messages.h"
#include "core/app/SpaceReport.h"
#include "core/browse/FormatSize.h"
#include "core/browse/ItemPath.h"
#include "core/space/DiskUsage.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

// No words at all is valid: without a name the statistics cover the whole catalogue. A second name
// or an unknown option is refused.
std::optional<StatsArguments> ParseStatsArguments(const QStringList& words) {
    StatsArguments arguments;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.Is("--json")) {
            arguments.json = true;
        } else if (walk.IsOption() || arguments.name) {
            return std::nullopt;
        } else {
            arguments.name = walk.Word();
        }
    }
    return arguments;
}

// The first operand is the record name and the second the folder path. At least one is needed and
// a third is refused. A second --depth skips its own branch and reaches the option check.
std::optional<DuArguments> ParseDuArguments(const QStringList& words) {
    DuArguments arguments;
    std::size_t operands = 0;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.Is("--bytes")) {
            arguments.bytes = true;
        } else if (walk.Is("--depth") && !arguments.depth) {
            bool number = false;
            const std::optional<QString> value = walk.TakeValue();
            // A missing value leaves number false, while `--depth 0` is accepted.
            const qulonglong depth = value ? value->toULongLong(&number) : 0;
            if (!number) {
                return std::nullopt;
            }
            arguments.depth = static_cast<std::size_t>(depth);
        } else if (walk.IsOption() || operands == 2) {
            return std::nullopt;
        } else {
            (operands++ == 0 ? arguments.name : arguments.path) = walk.Word();
        }
    }
    return operands > 0 ? std::optional(arguments) : std::nullopt;
}

int StatsCommand(const QString& dataHome, const StatsArguments& arguments, QTextStream& out,
                 QTextStream& err) {
    const DataHomeFiles files = DataHomeFilesIn(LocalPath(dataHome));
    const FileTypeTable fileTypes = FileTypesToGroupBy(files.fileTypes);
    const std::optional<std::string> only =
        arguments.name ? std::optional(LocalBytes(*arguments.name)) : std::nullopt;
    const CatalogueSpace space = GatherCatalogueSpace(files.catalogue, fileTypes, only);
    // When recordFound is false nothing goes to out, and the status comes from problems alone.
    if (space.recordFound) {
        BufferedOutput output(out);
        if (arguments.json) {
            WriteSpaceJson(space.statistics, output);
        } else {
            WriteSpaceText(space.statistics, output);
        }
        output.Flush();
    }
    for (const std::string& problem : space.problems) {
        PrintMessage(err, problem);
    }
    return space.problems.empty() ? 0 : 1;
}

int DuCommand(const QString& dataHome, const DuArguments& arguments, QTextStream& out,
              QTextStream& err) {
    const NamedRecord named(dataHome, arguments.name, err);
    if (!named.Found()) {
        return 1;
    }
    const SpaceTree space(named.record());
    const std::string path = LocalBytes(arguments.path);
    const std::optional<std::size_t> start = FindFolder(space, path);
    // Load problems are printed before the not-found message, and the status is 1 whatever they
    // returned.
    if (!start) {
        named.PrintLoadProblems();
        PrintMessage(err, messages::FolderNotInRecord(path));
        return 1;
    }
    BufferedOutput output(out);
    // usage.row indexes the record's items. --bytes prints the raw count, and otherwise the text
    // comes from FormatSize.
    for (const FolderUsage& usage : FolderUsages(space, *start, arguments.depth)) {
        if (arguments.bytes) {
            output.AppendNumber(usage.bytes);
        } else {
            output.Append(FormatSize(usage.bytes));
        }
        output.Append('\t');
        output.AppendPrinted(ItemPathOnMedium(named.record().items[usage.row]));
        output.EndLine();
    }
    output.Flush();
    return named.PrintLoadProblems();
}

} // namespace kartotex
