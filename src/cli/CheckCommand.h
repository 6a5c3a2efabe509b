#pragma once
// `kartotex check`: what is sound and what is damaged in every file of the data home.

#include <QString>

class QTextStream;

namespace kartotex {

// Prints the check's report; 0 when every file is sound, 1 otherwise.
int CheckCommand(const QString& dataHome, QTextStream& out);

} // namespace kartotex
