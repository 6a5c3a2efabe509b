#pragma once
// `kartotex export NAME --format csv|html|json [--output FILE]`: a stored record written for
// other programs.

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

enum class ExportFormat;

struct ExportArguments {
    QString name;
    ExportFormat format;
    // Empty: standard output.
    QString outputFile;
};

// The arguments after "export"; nothing when they are not a valid use.
std::optional<ExportArguments> ParseExportArguments(const QStringList& arguments);

int ExportCommand(const QString& dataHome, const ExportArguments& arguments, QTextStream& out,
                  QTextStream& err);

} // namespace kartotex
