#pragma once
// `kartotex show NAME [--json]`: a stored record's tree, or its rows as JSON objects.

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

class ByteWriter;
struct Record;

struct ShowArguments {
    QString name;
    bool json = false;
};

// The words after "show" (and after "info", which takes the same); nothing when they are not a
// valid use.
std::optional<ShowArguments> ParseShowArguments(const QStringList& words);

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err);

// The record's tree as the window's tree shows it: one node a line, in order, two blanks of
// indent per level, the node's text.
void WriteTree(const Record& record, ByteWriter& output);

} // namespace kartotex
