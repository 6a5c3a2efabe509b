#pragma once
// `kartotex index [--rebuild]`: brings the search index up to date with the catalogue (with
// --rebuild, builds it anew) and prints its state, records, items and size.

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

// The words after "index": whether --rebuild was given; nothing when they are not a valid use.
std::optional<bool> ParseIndexArguments(const QStringList& words);

// 0 when the index is current afterwards, 1 when it could not be brought up to date.
int IndexCommand(const QString& dataHome, bool rebuild, QTextStream& out, QTextStream& err);

} // namespace kartotex
