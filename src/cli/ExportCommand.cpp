#include "cli/ExportCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/NamedRecord.h"
#include "cli/PrintedText.h"
#include "core/app/Messages.h"
#include "core/export/RecordExport.h"
#include "platform/LocalPath.h"

#include <QFile>
#include <QTextStream>

namespace kartotex {
namespace {

void WriteExport(const NamedRecord& named, ExportFormat format, QTextStream& out) {
    BufferedOutput output(out);
    ExportRecord(named.record(), named.StoredName(), format, output);
}

} // namespace

std::optional<ExportArguments> ParseExportArguments(const QStringList& arguments) {
    ExportArguments parsed;
    std::optional<ExportFormat> format;
    CommandWords walk(arguments);
    while (walk.Next()) {
        if (walk.Is("--format") && !format) {
            const std::optional<QString> value = walk.TakeValue();
            format = value ? ExportFormatNamed(value->toStdString()) : std::nullopt;
            if (!format) {
                return std::nullopt;
            }
        } else if (walk.Is("--output") && parsed.outputFile.isEmpty()) {
            const std::optional<QString> value = walk.TakeValue();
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
    const NamedRecord named(dataHome, arguments.name, err);
    if (!named.Found()) {
        return 1;
    }
    if (arguments.outputFile.isEmpty()) {
        WriteExport(named, arguments.format, out);
        return named.PrintLoadProblems();
    }
    QFile file(arguments.outputFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        PrintMessage(err, messages::ExportFileFailed(LocalBytes(arguments.outputFile)));
        return 1;
    }
    QTextStream fileStream(&file);
    WriteExport(named, arguments.format, fileStream);
    return OutputWritten(fileStream, err) ? named.PrintLoadProblems() : 1;
}

} // namespace kartotex
