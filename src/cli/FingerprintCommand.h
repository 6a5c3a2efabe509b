#pragma once
// `kartotex fingerprint NAME PLACE`: reads the files of the stored record from its medium mounted
// at PLACE for the fingerprints of their contents, only those still missing, keeping them as it
// goes; what could not be read is told on standard error.

#include <QString>

class QTextStream;

namespace kartotex {

// 0 when every file has its fingerprint, 1 when some could not be read or nothing was done.
int FingerprintCommand(const QString& dataHome, const QString& name, const QString& place,
                       QTextStream& err);

} // namespace kartotex
