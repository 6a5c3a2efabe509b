#pragma once
// `kartotex scan PLACE --filter FILTER [--name NAME] [--no-info] [--no-mp3] [--keep-empty]
// [--no-sub] [--save]`: scans a folder as the new-record dialog does, prints the tree as `show`
// does, and with --save stores it as a new record.

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

struct ScanArguments {
    QString place;
    QString filter;
    QString name;
    bool info = true;
    bool mp3 = true;
    bool ignoreEmpty = true;
    bool notSub = false;
    bool save = false;
};

// The words after "scan"; nothing when they are not a valid use.
std::optional<ScanArguments> ParseScanArguments(const QStringList& words);

int ScanCommand(const QString& dataHome, const ScanArguments& arguments, QTextStream& out,
                QTextStream& err);

} // namespace kartotex
