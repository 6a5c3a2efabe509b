/*
 * Parses the export options and writes a stored record in the chosen format. The record goes
 * either to standard output through a BufferedOutput or into a file through ExportRecordIntoFile.
 * The output file is checked against the kept files before the record is looked up. The details
 * stored for the record's items are then read, and load problems are printed only after the export
 * is written.
 */
#include "cli/ExportCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "core/app/ExportOutput.h"
#include "core/app/ItemDetails.h"
#include "platform/LocalPath.h"
#include "platform/SettingsStore.h"

#include <QTextStream>

namespace kartotex {
namespace {

// Writes the record under its stored name, through a buffer that lives only for this call.
void WriteExport(const NamedRecord& named, ExportFormat format, const DetailsByRow& details,
                 QTextStream& out) {
    BufferedOutput output(out);
    ExportRecord(named.record(), named.StoredName(), format, output, details);
}

} // namespace

std::optional<ExportArguments> ParseExportArguments(const QStringList& arguments) {
    ExportArguments parsed;
    std::optional<ExportFormat> format;
    CommandWords walk(arguments);
    while (walk.Next()) {
        // Each option is accepted once. A second --format or a second --output falls through to
        // the last branch and rejects the use, and so does an unknown format name.
        if (walk.Is("--format") && !format) {
            const std::optional<QString> value = walk.TakeValue();
            format = value ? ExportFormatNamed(value->toStdString()) : std::nullopt;
            if (!format) {
                return std::nullopt;
            }
        } else if (walk.Is("--output") && parsed.outputFile.isEmpty()) {
            const std::optional<QString> value = walk.TakeValue();
            // An empty name is refused because an empty outputFile means standard output.
            if (!value || value->isEmpty()) {
                return std::nullopt;
            }
            parsed.outputFile = *value;
        } else if (parsed.name.isEmpty() && !walk.IsOption()) {
            parsed.name = walk.Word();
        } else {
            return std::nullopt;
        }
    }
    if (parsed.name.isEmpty() || !format) {
        return std::nullopt;
    }
    parsed.format = *format;
    return parsed;
}

int ExportCommand(const QString& dataHome, const ExportArguments& arguments, QTextStream& out,
                  QTextStream& err) {
    // The catalogue's files together with the settings folder, passed both to the output check and
    // to the file export.
    const KeptFiles kept{DataHomeFilesIn(LocalPath(dataHome)), SettingsFolder()};
    const std::filesystem::path file = LocalPath(arguments.outputFile);
    // Prints the message of a refusal or failure and gives status 1.
    const auto refused = [&err](const Outcome& outcome) {
        PrintMessage(err, outcome.message);
        return 1;
    };
    // Before the record is read, so that a refusal comes at once.
    if (!arguments.outputFile.isEmpty()) {
        if (const Outcome allowed = CheckExportOutput(kept, file); !allowed.ok) {
            return refused(allowed);
        }
    }
    const NamedRecord named(dataHome, arguments.name, err);
    if (!named.Found()) {
        return 1;
    }
    const DetailsByRow details =
        StoredDetailsOfRecord(kept.home.catalogue, named.Entry(), named.record().items);
    // For standard output, the status follows the load problems, which are printed after the
    // export.
    if (arguments.outputFile.isEmpty()) {
        WriteExport(named, arguments.format, details, out);
        return named.PrintLoadProblems();
    }
    const Outcome written = ExportRecordIntoFile(kept, named.record(), named.StoredName(),
                                                 arguments.format, file, details);
    // Load problems are printed only when the file was written; a write failure returns 1 with its
    // own message instead.
    return written.ok ? named.PrintLoadProblems() : refused(written);
}

} // namespace kartotex
