/*
 * Finds a record by name in the record list and loads it for the commands that print a record. Any
 * load problem is kept so it can be printed after the output.
 */
#include "cli/NamedRecord.h"

#include "cli/PrintedText.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/filetypes/FileTypeTable.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {

NamedEntry FindNamedEntry(const CataloguePaths& paths, const QString& name, QTextStream& err) {
    NamedEntry named;
    const RecordListRead list = ReadRecordList(paths);
    if (!list.problem.empty()) {
        PrintMessage(err, list.problem);
        named.listDamaged = true;
    }
    const std::string wanted = LocalBytes(name);
    // An index at or past the end of the list means no entry matched.
    const std::size_t found = FindCdEntry(list.entries, wanted);
    if (found >= list.entries.size()) {
        PrintMessage(err, messages::RecordNotFound(wanted));
    } else {
        named.entry = list.entries[found];
    }
    return named;
}

NamedRecord::NamedRecord(const QString& dataHome, const QString& name, QTextStream& err)
    : err_(err) {
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    const NamedEntry named = FindNamedEntry(paths, name, err_);
    listDamaged_ = named.listDamaged;
    if (!named.entry) {
        return;
    }
    found_ = true;
    entry_ = *named.entry;
    storedName_ = entry_.name;
    // Pictures play no part in the output, so the file type table is not read.
    const FileTypeTable noTypes;
    // A failed load leaves its message for PrintLoadProblems; found_ stays true, so callers still
    // write what did load.
    loadProblem_ = LoadRecord(paths, *named.entry, noTypes, record_).message;
}

// A load problem takes priority. Otherwise a damaged list alone gives 1, its message having been
// printed during the lookup.
int NamedRecord::PrintLoadProblems() const {
    if (!loadProblem_.empty()) {
        PrintMessage(err_, loadProblem_);
        return 1;
    }
    return listDamaged_ ? 1 : 0;
}

} // namespace kartotex
