#pragma once
// Texts of the catalogue as the command line prints them. Names come from media and files the
// user does not control, so no control character reaches the terminal as it is: it could clear
// the screen, set the title or fake a line of the output.

#include "core/base/EscapedText.h"

#include <QString>

#include <string_view>

class QTextStream;

namespace kartotex {

// A UTF-8 text for a line of text output, as AppendPrintedText writes it.
QString PrintedText(std::string_view utf8);

// A UTF-8 text as a JSON string with its quotes: control characters as JSON escapes ("\n",
// "\u001b"; DEL and C1 controls too, though JSON would allow them).
QString JsonString(std::string_view utf8);

// Prints a message of the program on its own line of `err` (or of the output a report goes
// to); nothing when it is empty. Every name a message quotes is in its printed form already.
void PrintMessage(QTextStream& err, std::string_view message);

// Flushes the output and tells whether everything written reached it; prints the failure on
// `err` otherwise.
bool OutputWritten(QTextStream& out, QTextStream& err);

} // namespace kartotex
