/*
 * Prints every record name the list yielded, then any list problem on err with status 1; names
 * read before the damage are still printed.
 */
#include "cli/ListCommand.h"

#include "cli/PrintedText.h"
#include "core/app/RecordLoadSave.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

int ListCommand(const QString& dataHome, QTextStream& out, QTextStream& err) {
    const RecordListRead list = ReadRecordList(CataloguePathsIn(LocalPath(dataHome)));
    for (const CdEntry& entry : list.entries) {
        out << PrintedText(entry.name) << '\n';
    }
    if (!list.problem.empty()) {
        PrintMessage(err, list.problem);
        return 1;
    }
    return 0;
}

} // namespace kartotex
