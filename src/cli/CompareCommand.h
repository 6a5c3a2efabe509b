#pragma once
// `kartotex compare A B [--json]`: A and B each a stored record or a folder on disk. Prints the
// files of A not in B ("- path"), those only in B ("+ path"), those in both with other contents
// ("~ path"), each with how it was judged (by fingerprint, or by name and size), and a last line
// telling whether every file of A is in B; with --json, one object a line and a last one with
// the verdict.

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace kartotex {

struct CompareArguments {
    QString a;
    QString b;
    bool json = false;
};

std::optional<CompareArguments> ParseCompareArguments(const QStringList& words);

// As diff: 0 when every file of A is in B with the same content, 1 when not, 2 on an error.
int CompareCommand(const QString& dataHome, const CompareArguments& arguments, QTextStream& out,
                   QTextStream& err);

} // namespace kartotex
