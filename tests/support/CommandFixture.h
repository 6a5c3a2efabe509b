#pragma once
// Runs the command line against a data home in a temporary folder and keeps what it printed.

#include "cli/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <string>

namespace kartotex {

class CommandFixture : public ::testing::Test {
  protected:
    QTemporaryDir home;
    QString out;
    QString err;

    // Runs `kartotex --home <home> words...` and returns its exit status.
    int Run(const QStringList& words) {
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const ParsedArguments parsed =
            ParseArguments(QStringList{"kartotex", "--home", home.path()} + words);
        return RunCommand(parsed, QString(), QStringLiteral(KARTOTEX_VERSION), outStream,
                          errStream);
    }
    // Writes raw bytes to a file below the data home, creating the folder "data".
    void Write(const QString& name, const std::string& bytes) {
        QDir().mkpath(home.path() + "/data");
        QFile file(home.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QByteArray Read(const QString& name) const {
        QFile file(home.path() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace kartotex
