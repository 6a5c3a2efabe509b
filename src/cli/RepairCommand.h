#pragma once
// `kartotex repair`: keeps every readable record of a damaged catalogue and drops the rest.

#include <QString>

class QTextStream;

namespace kartotex {

// Prints what the repair did on `out`, or why it failed on `err`; 0 on success, 1 otherwise.
int RepairCommand(const QString& dataHome, QTextStream& out, QTextStream& err);

} // namespace kartotex
