#include "cli/RecordCommands.h"

#include "cli/PrintedText.h"
#include "core/app/RecordDeleteRename.h"
#include "platform/LocalPath.h"

#include <QTextStream>

namespace kartotex {
namespace {

// A change in effect with something left to tell (it is not yet complete on disk) still
// succeeds; its warning goes to `err`.
int Report(const Outcome& outcome, QTextStream& err) {
    PrintMessage(err, outcome.message);
    return outcome.ok ? 0 : 1;
}

} // namespace

int RenameCommand(const QString& dataHome, const QString& name, const QString& newName,
                  QTextStream& err) {
    return Report(
        RenameRecord(CataloguePathsIn(LocalPath(dataHome)), LocalBytes(name), LocalBytes(newName)),
        err);
}

int DeleteCommand(const QString& dataHome, const QString& name, QTextStream& err) {
    return Report(DeleteRecord(CataloguePathsIn(LocalPath(dataHome)), LocalBytes(name)), err);
}

} // namespace kartotex
