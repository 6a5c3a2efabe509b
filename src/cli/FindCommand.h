#pragma once
// `kartotex find TEXT [--record NAME] [--whole] [--no-comments] [--mp3 FIELD] [--json]`: the
// hits of all stored records, or of one, one a line.

#include "core/search/FindQuery.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

struct FindArguments {
    FindQuery query;
    std::optional<QString> record;
    bool json = false;
};

// None on bad usage.
std::optional<FindArguments> ParseFindArguments(const QStringList& words);

// Exit status as grep's: 0 something was found, 1 nothing was, 2 an unknown record or a
// catalogue that cannot be read.
int FindCommand(const QString& dataHome, const FindArguments& arguments, QTextStream& out,
                QTextStream& err);

} // namespace kartotex
