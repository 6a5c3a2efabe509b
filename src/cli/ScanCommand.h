#pragma once
// `kartotex scan PLACE --filter FILTER [--name NAME] [--no-info] [--tags mp3|all|none] [--no-mp3]
// [--keep-empty] [--no-sub] [--save]`: scans a folder as the new-record dialog does, prints the
// tree as `show` does, and with --save stores it as a new record.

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
    ScanOptions
        switches; // info, mp3, allTags, ignoreEmpty and notSub; the filter and name are above
    bool save = false;
};

enum class WalkSwitch { None, Taken, Invalid };

// The switches of the walk that `scan` and `update` share: --tags mp3|all|none (--no-mp3 is
// --tags none), --keep-empty and --no-sub. Applies the current word (and the value it takes) to
// `switches` and tells whether it was one of them, or one with a value it cannot take.
WalkSwitch TakeWalkSwitch(CommandWords& walk, ScanOptions& switches);

// The words after "scan"; nothing when they are not a valid use.
std::optional<ScanArguments> ParseScanArguments(const QStringList& words);

int ScanCommand(const QString& dataHome, const ScanArguments& arguments, QTextStream& out,
                QTextStream& err);

} // namespace kartotex
