#pragma once
// `kartotex show NAME [--json]`: a stored record's tree, or its rows as JSON objects.

#include <QString>

#include <string>

class QTextStream;

namespace kartotex {

class BufferedOutput;
class ItemView;
struct Record;

int ShowCommand(const QString& dataHome, const QString& name, bool json, QTextStream& out,
                QTextStream& err);

// The record's tree as the window's tree shows it: one node a line, in order, two blanks of
// indent per level, the node's text.
// One live row as a JSON object on one line, with the member "record" first when a record's
// name is given. Sizes are written as exact digits, which a double-based JSON writer would round
// from 2^53 on.
void WriteRowJson(const ItemView& item, BufferedOutput& output,
                  const std::string* record = nullptr);

void WriteTree(const Record& record, BufferedOutput& output);

} // namespace kartotex
