#include "cli/ExportCommand.h"

#include "cli/BufferedOutput.h"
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
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QStringLiteral("--format") && hasValue && !format) {
            format = ExportFormatNamed(arguments[++i].toStdString());
            if (!format) {
                return std::nullopt;
            }
        } else if (argument == QStringLiteral("--output") && hasValue &&
                   parsed.outputFile.isEmpty() && !arguments[i + 1].isEmpty()) {
            parsed.outputFile = arguments[++i];
        } else if (parsed.name.isEmpty() && !argument.startsWith(QStringLiteral("--"))) {
            parsed.name = argument;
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
        err << PrintedText(messages::ExportFileFailed(LocalBytes(arguments.outputFile))) << '\n';
        return 1;
    }
    QTextStream fileStream(&file);
    WriteExport(named, arguments.format, fileStream);
    return OutputWritten(fileStream, err) ? named.PrintLoadProblems() : 1;
}

} // namespace kartotex
