// Qt's own texts, dates and numbers are Czech whatever the process's locale, and only while the
// program's language object lives.

#include "platform/CzechLanguage.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// Texts of Qt's own: a standard button, and the type of a folder in the file dialog.
QString QtCancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}
QString QtFolderType() {
    return QCoreApplication::translate("QAbstractFileIconProvider", "Folder",
                                       "All other platforms");
}

TEST(CzechLanguageTest, QtsTextsDatesAndNumbersAreCzechUnderAnyProcessLocale) {
    for (const QLocale& process : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(process.name().toStdString());
        const QLocale previous;
        QLocale::setDefault(process);
        {
            const CzechLanguage czech;
            const QLocale shown;
            EXPECT_EQ(shown.language(), QLocale::Czech);
            EXPECT_EQ(shown.toString(1.5, 'f', 1), "1,5");
            EXPECT_TRUE(shown.toString(QDate(2026, 12, 13), QStringLiteral("d. MMMM yyyy"))
                            .startsWith("13. prosin"));
            EXPECT_EQ(QtCancelText(), "Zrušit");
            EXPECT_EQ(QtFolderType(), "Složka");
        }
        EXPECT_EQ(QLocale().name(), process.name());
        EXPECT_EQ(QtCancelText(), "Cancel");
        EXPECT_EQ(QtFolderType(), "Folder");
        QLocale::setDefault(previous);
    }
}

// The environment the application object reads the system's locale from: dates Czech, every other
// category as the user chose, also when the choice was made with LC_ALL.
TEST(CzechLanguageTest, DatesBecomeCzechAndEveryOtherCategoryKeepsTheUsersChoice) {
    const char* const variables[] = {"LC_ALL", "LANG", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES"};
    std::vector<std::pair<const char*, QByteArray>> saved;
    for (const char* name : variables) {
        saved.emplace_back(name, qgetenv(name));
    }
    const struct {
        const char* all;
        const char* lang;
        const char* numeric; // LC_NUMERIC afterwards, empty when unset
    } cases[] = {
        {"", "en_US.UTF-8", ""},
        {"de_DE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
        {"C", "", "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all);
        for (const char* name : variables) {
            qunsetenv(name);
        }
        if (*c.all != '\0') {
            qputenv("LC_ALL", c.all);
        }
        if (*c.lang != '\0') {
            qputenv("LANG", c.lang);
        }
        ChooseCzechDates();
        EXPECT_EQ(qgetenv("LC_TIME"), "cs_CZ.UTF-8");
        EXPECT_TRUE(qgetenv("LC_ALL").isEmpty()); // it would hide LC_TIME
        EXPECT_EQ(qgetenv("LANG"), c.lang);
        EXPECT_EQ(qgetenv("LC_NUMERIC"), c.numeric);
        EXPECT_EQ(qgetenv("LC_MESSAGES"), c.numeric);
    }
    for (const auto& [name, value] : saved) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
}

} // namespace
} // namespace kartotex
