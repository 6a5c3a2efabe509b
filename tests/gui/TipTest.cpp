// The tip window: the order of the tips, the file it reads, the switch that shows it at start-up,
// and the tips that ship with the program.

#include "support/AppFixture.h"

#include "gui/info/HelpCommands.h"
#include "gui/info/frmTip.h"
#include "platform/ProgramFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

namespace kartotex {
namespace {

// The key is where the tip window reads and writes its show-at-start-up switch in the fake
// settings.
const QString kShowTipsKey = QStringLiteral("kartotex/Options/Show Tips at Startup");

class TipTest : public AppFixture {
  protected:
    std::unique_ptr<frmTip> OpenTip(const QString& file) {
        // The tip window reads the given file and takes the settings and the application key it
        // uses for the switch.
        auto tip = std::make_unique<frmTip>(settings, QStringLiteral("kartotex"), file);
        // Closing the window must not delete it, or the unique_ptr would delete it a second time.
        tip->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        return tip;
    }
    static QString Shown(const QWidget* tip) { return FindIn<QLabel>(tip, "lblTipText")->text(); }
    static void Next(const QWidget* tip) {
        QTest::mouseClick(FindIn<QPushButton>(tip, "cmdNextTip"), Qt::LeftButton);
    }
};

TEST_F(TipTest, TheFirstTipIsAnyAndTheNextOnesFollowInFileOrder) {
    // Windows-1250: "Tip první", "Tip druhý", "Tip třetí".
    WriteFile("tips.dat", "Tip prvn\xED\r\nTip druh\xFD\r\nTip t\xF8"
                          "et\xED\r\n");
    const QStringList tips = {"Tip první", "Tip druhý", "Tip třetí"};
    QSet<QString> firstTips;
    // The first tip is drawn at random, so the window is opened 40 times to see every tip start at
    // least once.
    for (int opening = 0; opening < 40; ++opening) {
        const auto tip = OpenTip(DataPath("tips.dat"));
        const qsizetype first = tips.indexOf(Shown(tip.get()));
        ASSERT_GE(first, 0) << Shown(tip.get()).toStdString();
        firstTips << tips[first];
        for (int step = 1; step <= 4; ++step) {
            Next(tip.get());
            // Next wraps around the end of the file: if the first tip is 2, step 1 shows tip (2 +
            // 1) % 3 = 0.
            EXPECT_EQ(Shown(tip.get()), tips[(first + step) % 3]);
        }
    }
    EXPECT_EQ(firstTips.size(), 3); // forty openings never starting on one tip of three: 3e-7
}

TEST_F(TipTest, OneLineFileEmptyFileAndMissingFile) {
    WriteFile("one.dat", "Jen jeden tip");
    auto tip = OpenTip(DataPath("one.dat"));
    // With a single tip, Next shows that same tip again.
    Next(tip.get());
    EXPECT_EQ(Shown(tip.get()), "Jen jeden tip");

    WriteFile("empty.dat", "");
    tip = OpenTip(DataPath("empty.dat"));
    Next(tip.get());
    // An empty file shows an empty tip and does not fail on Next.
    EXPECT_EQ(Shown(tip.get()), "");

    const QString missing = QStringLiteral("Soubor tips.dat nebyl nalezen? Proto tedy žádné tipy "
                                           "neuvidíte.... Zkuste přeinstalovat program.");
    tip = OpenTip(DataPath("none.dat"));
    // A missing file shows this message, and Next keeps showing it.
    EXPECT_EQ(Shown(tip.get()), missing);
    Next(tip.get());
    EXPECT_EQ(Shown(tip.get()), missing);
    // Loading from an empty path reports failure.
    EXPECT_FALSE(tip->LoadTips(QString()));
}

TEST_F(TipTest, EveryOpeningSwitchesTheTipsAtStartupOnAndTheBoxSwitchesThemOff) {
    settings.values.insert(kShowTipsKey, "0");
    const auto tip = OpenTip(DataPath("tips.dat"));
    // Opening the window stores 1 even though 0 was stored before.
    EXPECT_EQ(settings.values.value(kShowTipsKey), "1");
    auto* box = FindIn<QCheckBox>(tip.get(), "chkLoadTipsAtStartup");
    EXPECT_TRUE(box->isChecked());
    // Clicking the checked box unchecks it and stores 0 at once.
    box->click();
    EXPECT_EQ(settings.values.value(kShowTipsKey), "0");
    EXPECT_EQ(tip->windowTitle(), "Tip dne");
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(tip->isModal());
}

TEST_F(TipTest, StartUpShowsTheTipUnlessSwitchedOffAndTheMenuAlwaysDoes) {
    const auto openTips = [this] {
        QList<frmTip*> open;
        for (frmTip* tip : window->findChildren<frmTip*>()) {
            if (tip->isVisible()) {
                open << tip;
            }
        }
        return open;
    };
    settings.values.insert(kShowTipsKey, "0");
    Form1& form = StartWindow();
    // With the switch at 0, the start-up tip stays closed.
    form.Help().ShowStartupTip();
    EXPECT_TRUE(openTips().isEmpty());

    form.Actions().mnuTipnTricks->trigger();
    // A second trigger does not open a second window, so exactly one tip window is visible.
    form.Actions().mnuTipnTricks->trigger(); // brings the open window forward
    ASSERT_EQ(openTips().size(), 1);
    EXPECT_EQ(settings.values.value(kShowTipsKey), "1");
    // OK hides the window.
    QTest::mouseClick(FindIn<QPushButton>(openTips()[0], "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(openTips().isEmpty());

    // A missing key counts as switched on, so the start-up tip opens.
    settings.values.remove(kShowTipsKey); // missing means show
    form.Help().ShowStartupTip();
    EXPECT_EQ(openTips().size(), 1);
}

// The tips that ship with the program: Windows-1250 text with CR LF line ends, one tip a line.
TEST_F(TipTest, TheShippedTipsAreWindows1250LinesFoundFromTheBuild) {
    const QString path = ProgramFilePath(QStringLiteral("tips.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoded text is discarded; only the decoder's error flag is used.
    static_cast<void>(QString(utf8.decode(bytes)));
    EXPECT_TRUE(utf8.hasError()) << "Czech letters are single bytes, not UTF-8";
    QList<QByteArray> lines = bytes.split('\n');
    // The file ends with a line end, so splitting on LF leaves an empty last piece, which is
    // removed here.
    EXPECT_EQ(lines.takeLast(), ""); // the last tip ends with its line end too
    EXPECT_GE(lines.size(), 25);
    for (const QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        // Each line keeps its CR before the split point and carries a real tip of more than 20
        // characters.
        EXPECT_GT(line.trimmed().size(), 20) << line.toStdString();
    }

    const auto tip = OpenTip(path);
    // An accented Czech letter in the shown tip proves the window turns the file's single-byte
    // letters into the right characters.
    EXPECT_TRUE(Shown(tip.get()).contains(QRegularExpression("[áéíóúýčďěňřšťžů]")));
}

} // namespace
} // namespace kartotex
