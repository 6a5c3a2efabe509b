#pragma once
// `kartotex show NAME [--json]`: a stored record's tree, or its rows as JSON objects.

#include <QString>

class QTextStream;

namespace kartotex {

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err);

} // namespace kartotex
