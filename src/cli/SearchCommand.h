#pragma once
// `kartotex search QUERY... [--json] [--long] [--count] [--limit N]
// [--sort name|size|modified|record]`: the hits of a query over all stored records, one a line.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>

class QTextStream;

namespace kartotex {

enum class HitOrder {
    File,     // as the data file holds them
    Name,     // by name, letter case ignored
    Size,     // largest first
    Modified, // newest first
    Record,   // by the record's name, each record's hits in file order
};

struct SearchArguments {
    std::string query; // the words joined by blanks, UTF-8
    bool json = false;
    bool longLines = false;
    bool count = false;
    std::optional<std::size_t> limit;
    HitOrder order = HitOrder::File;
};

// None on bad usage.
std::optional<SearchArguments> ParseSearchArguments(const QStringList& words);

// Exit status as grep's: 0 something was found, 1 nothing was, 2 a query that cannot be read
// (nothing is searched then) or a catalogue that cannot be read.
int SearchCommand(const QString& dataHome, const SearchArguments& arguments, QTextStream& out,
                  QTextStream& err);

} // namespace kartotex
