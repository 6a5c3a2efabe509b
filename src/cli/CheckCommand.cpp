/*
 * Runs the catalogue check on the files of the data home, prints the report's lines one per line,
 * and returns 0 only when the report is sound.
 */
#include "cli/CheckCommand.h"

#include "core/app/CatalogueCheck.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

int CheckCommand(const QString& dataHome, QTextStream& out) {
    const CatalogueCheckReport report = CheckCatalogue(DataHomeFilesIn(LocalPath(dataHome)));
    for (const std::string& line : CatalogueCheckLines(report)) {
        out << QString::fromStdString(line) << '\n';
    }
    return report.Sound() ? 0 : 1;
}

} // namespace kartotex
