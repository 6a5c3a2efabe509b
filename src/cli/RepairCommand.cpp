/*
 * Repairs the data home's catalogue and prints the outcome's message, on out when the repair
 * succeeded and on err when it failed.
 */
#include "cli/RepairCommand.h"

#include "cli/PrintedText.h"
#include "core/app/CatalogueRepair.h"
#include "core/app/DataHomeFiles.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

int RepairCommand(const QString& dataHome, QTextStream& out, QTextStream& err) {
    const Outcome outcome = RepairCatalogue(DataHomeFilesIn(LocalPath(dataHome)).catalogue);
    PrintMessage(outcome.ok ? out : err, outcome.message);
    return outcome.ok ? 0 : 1;
}

} // namespace kartotex
