#pragma once
// `kartotex rename` and `kartotex delete`: a stored record's new name, or its removal from both
// catalogue files, without a question.

#include <QString>

class QTextStream;

namespace kartotex {

// Gives the stored record NAME the name NEWNAME (not empty). Prints a refusal or failure on
// `err`; 0 when the name was changed, 1 otherwise.
int RenameCommand(const QString& dataHome, const QString& name, const QString& newName,
                  QTextStream& err);

// Deletes the stored record NAME. Prints a refusal or failure on `err`; 0 when it was deleted,
// 1 otherwise.
int DeleteCommand(const QString& dataHome, const QString& name, QTextStream& err);

} // namespace kartotex
