#pragma once
// `kartotex update NAME PLACE [--dry-run] [--force] [--filter FILTER] [--tags WHICH]
// [--keep-empty] [--no-sub]`: scans PLACE again for the stored record NAME, keeping the comments
// and display texts the user gave its items, prints what changed and stores the result in place of
// the record (with --dry-run only prints). A volume with another UUID than the record's is refused
// without --force.

#include "core/scan/ScanRun.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

struct UpdateArguments {
    QString name;
    QString place;
    QString filter;       // empty: the record's own choices
    ScanOptions switches; // with a filter: mp3, ignoreEmpty and notSub
    bool dryRun = false;
    bool force = false;
};

// The words after "update"; nothing when they are not a valid use.
std::optional<UpdateArguments> ParseUpdateArguments(const QStringList& words);

// Prints one line a change: "+ path" added, "- path" removed, "~ path" changed, "> old -> new"
// moved. 0 when the record was stored (or, with --dry-run, could be), 1 otherwise.
int UpdateCommand(const QString& dataHome, const UpdateArguments& arguments, QTextStream& out,
                  QTextStream& err);

} // namespace kartotex
