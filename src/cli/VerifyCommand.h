#pragma once
// `kartotex verify NAME PLACE`: reads the record's medium mounted at PLACE again and prints the
// files whose content changed while their size and date stayed ("! path"), changed ones
// ("~ path"), missing ("- path"), new ("+ path") and moved ones ("> old -> new"), then a line
// with the verdict.

#include <QString>

class QTextStream;

namespace kartotex {

// 0 when the medium matches the record, 1 when something differs, 2 on an error.
int VerifyCommand(const QString& dataHome, const QString& name, const QString& place,
                  QTextStream& out, QTextStream& err);

} // namespace kartotex
