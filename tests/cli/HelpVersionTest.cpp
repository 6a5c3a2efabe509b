/*
 * Checks that --help, -h and --version print to standard output with status 0, even without a
 * home. Extra words, unknown words or a bare --home print the usage to standard error with status
 * 2.
 */
#include "support/CommandFixture.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using HelpVersionTest = CommandFixture;

TEST_F(HelpVersionTest, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        EXPECT_EQ(Run({help}), 0) << help.toStdString();
        EXPECT_EQ(out, UsageText());
        EXPECT_TRUE(err.isEmpty());
    }
    EXPECT_TRUE(UsageText().contains("--help") && UsageText().contains("--version"));

    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out, "kartotex 2.0.4\n");
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(HelpVersionTest, WithoutAHomeToo) {
    QString printed;
    QTextStream outStream(&printed);
    QTextStream errStream(&err);
    const ParsedArguments parsed = ParseArguments({"kartotex", "--version"});
    // An empty home and a version passed in by the caller show that the version text comes from
    // that argument.
    EXPECT_EQ(RunCommand(parsed, QString(), "9.8.7", outStream, errStream), 0);
    EXPECT_EQ(printed, "kartotex 9.8.7\n");
}

TEST_F(HelpVersionTest, BadUsagePrintsTheUsageToStandardErrorAndFails) {
    // Options are matched with case, so --Help is refused.
    const QStringList cases[] = {
        {"--help", "list"}, {"--version", "x"}, {"frobnicate"}, {"--home"}, {"--Help"},
    };
    for (const QStringList& words : cases) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_EQ(err, UsageText()) << words.join(' ').toStdString();
        EXPECT_TRUE(out.isEmpty()) << words.join(' ').toStdString();
    }
}

} // namespace
} // namespace kartotex
