#pragma once
// `kartotex stats [NAME] [--json]`: what fills the catalogue or one record; `kartotex du NAME
// [PATH] [--depth N] [--bytes]`: a record's folders with the bytes below them, as `du` lists a
// disk's.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

class QTextStream;

namespace kartotex {

struct StatsArguments {
    std::optional<QString> name;
    bool json = false;
};

struct DuArguments {
    QString name;
    QString path;
    std::optional<std::size_t> depth;
    bool bytes = false;
};

// The words after "stats" and "du"; nothing when they are not a valid use.
std::optional<StatsArguments> ParseStatsArguments(const QStringList& words);
std::optional<DuArguments> ParseDuArguments(const QStringList& words);

int StatsCommand(const QString& dataHome, const StatsArguments& arguments, QTextStream& out,
                 QTextStream& err);
int DuCommand(const QString& dataHome, const DuArguments& arguments, QTextStream& out,
              QTextStream& err);

} // namespace kartotex
