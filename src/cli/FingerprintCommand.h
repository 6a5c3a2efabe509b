#pragma once
// `kartotex fingerprint NAME PLACE`: reads the files of the stored record from its medium mounted
// at PLACE for the fingerprints of their contents, only those still missing, keeping them as it
// goes; what could not be read is told on standard error.

#include "core/app/RecordFingerprints.h"

#include <QString>

class QTextStream;

namespace kartotex {

// 0 when every file has its fingerprint, 1 when some could not be read or nothing was done.
int FingerprintCommand(const QString& dataHome, const QString& name, const QString& place,
                       QTextStream& err);

// Tells on `err` the files not read, then the failure or the counts; false on a failure.
bool TellFingerprinting(const RecordFingerprinting& run, QTextStream& err);

} // namespace kartotex
