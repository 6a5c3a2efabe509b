#pragma once
// `kartotex which PATH [--json]`: the names of the stored records whose medium holds PATH, one a
// line (with --json, one object {"name": ...} a line).

#include "core/medium/MediumReader.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

struct WhichArguments {
    QString path;
    bool json = false;
};

// The words after "which"; nothing when they are not a valid use.
std::optional<WhichArguments> ParseWhichArguments(const QStringList& words);

// 0 when a record was found, 1 when none was (or the path or the list cannot be read). The
// volume is read from the system's mount table and udev's links, or from `sources`.
int WhichCommand(const QString& dataHome, const WhichArguments& arguments, QTextStream& out,
                 QTextStream& err, const MediumSources& sources = {});

} // namespace kartotex
