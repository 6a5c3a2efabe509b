#pragma once
// `kartotex duplicates [--by name|name+size|content]`: files stored more than once in the
// catalogue; by content, files with equal fingerprints (those without one are counted apart).

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

enum class DuplicateKey;

// The arguments after "duplicates"; nothing when they are not a valid use.
std::optional<DuplicateKey> ParseDuplicatesArguments(const QStringList& arguments);

// One group a block: the wasted bytes, TAB, the name; then each copy indented by two blanks:
// record, TAB, path, TAB, size.
int DuplicatesCommand(const QString& dataHome, DuplicateKey key, QTextStream& out,
                      QTextStream& err);

} // namespace kartotex
