#pragma once
// The program from a terminal: the same catalogue through the same core, no window.

#include <QString>
#include <QStringList>

class QTextStream;

namespace kartotex {

struct ParsedArguments {
    QString home;        // --home DIR
    QStringList command; // the command and its arguments; empty starts the window
    bool usageError = false;
};

ParsedArguments ParseArguments(const QStringList& arguments);

// Runs a command; returns the exit status: 0 success, 1 refusal or failure, 2 bad usage.
// `version` is the program's version, which --version prints.
int RunCommand(const ParsedArguments& parsed, const QString& executableFolder,
               const QString& version, QTextStream& out, QTextStream& err);

QString UsageText();

} // namespace kartotex
