#pragma once
// `kartotex list`: the stored record names in the order of the record list.

#include <QString>

class QTextStream;

namespace kartotex {

int ListCommand(const QString& dataHome, QTextStream& out, QTextStream& err);

} // namespace kartotex
