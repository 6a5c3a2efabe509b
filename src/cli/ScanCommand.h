#pragma once
// `kartotex scan PLACE --filter FILTER [--name NAME] [--no-info] [--no-mp3] [--keep-empty]
// [--no-sub] [--save]`: scans a folder as the new-record dialog does, prints the tree as `show`
// does, and with --save stores it as a new record.

#include "core/scan/ScanRun.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

class CommandWords;

struct ScanArguments {
    QString place;
    QString filter;
    QString name;
    ScanOptions switches; // info, mp3, ignoreEmpty and notSub; the filter and name are above
    bool save = false;
};

// The switches of the walk that `scan` and `update` share: --no-mp3, --keep-empty and --no-sub.
// Applies the current word to `switches` and tells whether it was one of them.
bool TakeWalkSwitch(const CommandWords& walk, ScanOptions& switches);

// The words after "scan"; nothing when they are not a valid use.
std::optional<ScanArguments> ParseScanArguments(const QStringList& words);

int ScanCommand(const QString& dataHome, const ScanArguments& arguments, QTextStream& out,
                QTextStream& err);

} // namespace kartotex
