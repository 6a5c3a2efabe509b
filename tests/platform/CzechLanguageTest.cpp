// Qt's own texts, dates and numbers are Czech whatever the process's locale, and only while the
// program's language object lives.

#include "platform/CzechLanguage.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// A text of Qt's own, as its standard buttons show it.
QString QtCancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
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
        }
        EXPECT_EQ(QLocale().name(), process.name());
        EXPECT_EQ(QtCancelText(), "Cancel");
        QLocale::setDefault(previous);
    }
}

} // namespace
} // namespace kartotex
