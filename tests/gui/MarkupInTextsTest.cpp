// A name, a location, a comment, a record name or a folder that reads like markup is shown as it
// is wherever the window shows it: labels, tooltips, questions and menu captions.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/ShownText.h"

#include "gui/browse/Form5.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/info/frmTip.h"
#include "gui/search/FindResultsModel.h"
#include "gui/search/Form12.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace kartotex {
namespace {

// Names that parse as HTML, so any label or tooltip that treated them as rich text would show
// something else.
const QString kName = QStringLiteral("<b>x<b>.txt");
const QString kPlace = QStringLiteral("/cd/<i>a</i>/");
const QString kRecord = QStringLiteral("<s>Hudba</s>");
// The "&" also matters to menu captions, where a single "&" marks an access key.
const QString kSendTo = QStringLiteral("/tmp/<u>k</u> & b");

// A menu caption as the menu draws it: "&&" a "&", a single "&" marks the access key.
QString CaptionShown(const QString& caption) {
    // Example: "a && b" gives "a & b" and "&Odeslat" gives "Odeslat". A lone "&" at the end is
    // kept, because the skip needs a character after it.
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}

class MarkupInTextsTest : public AppFixture {
  protected:
    // "<s>Hudba</s>": /cd/ holding the folder "<i>a</i>" with the file "<b>x<b>.txt"; the file's
    // node is selected.
    void Start() {
        std::vector<CdItem> items = {
            MakeItem(0, "/cd/", "/cd/", false, "", ""),
            MakeItem(1, "<i>a</i>", "/cd/", false, "x 0", "4"),
            MakeItem(2, kName.toStdString(), kPlace.toStdString(), true, "x 1", "4", 10)};
        // The comment is an HTML tag as well, so it would vanish if it were shown as rich text.
        items[2].comment = "<img src=x>";
        CatalogueBuilder catalogue;
        catalogue.Add(kRecord.toStdString(), items);
        // Both catalogue files are written under data/ by hand rather than with WriteTo.
        WriteFile("data/cdlist.idx", catalogue.listBytes);
        WriteFile("data/cddata.idx", catalogue.dataBytes);
        settings.Write("Kartotex", "Preference", "Layout", "1");
        settings.Write("Kartotex", "Global", "TempDir", kSendTo);
        StartWindow().show();
        // The tree model maps row 2 to its index, so the file node is current and the panel shows
        // it.
        window->Browser().Strom()->setCurrentIndex(window->Browser().Tree()->IndexOfRow(2));
    }
};

TEST_F(MarkupInTextsTest, TheInformationPanelAndThePropertiesShowNamesAsTheyAre) {
    Start();
    for (const auto& [label, whole] :
         {std::pair{"capFileName", kName}, std::pair{"capPath", kPlace}}) {
        SCOPED_TRACE(label);
        // PlainText labels show the markup characters; the tooltip, read through AsShown, must
        // also give back the whole name.
        EXPECT_EQ(Find<QLabel>(label)->textFormat(), Qt::PlainText);
        EXPECT_EQ(AsShown(Find<QLabel>(label)->toolTip()), whole);
    }

    // The properties dialog runs its own event loop while `trigger` is still running, so the
    // checks are queued to fire inside it. `looked` proves they ran, and Command1 closes the
    // dialog so that `trigger` returns.
    bool looked = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = FindIn<Form5>(window.get(), "Form5");
        for (const auto& [name, whole] :
             {std::pair{"lblFileName", kName}, std::pair{"lblPath", kPlace}}) {
            SCOPED_TRACE(name);
            const auto* label = FindIn<QLabel>(form, name);
            EXPECT_EQ(AsShown(label->text(), label->textFormat()), whole);
        }
        EXPECT_EQ(AsShown(FindIn<QLabel>(form, "lblPath")->toolTip()), kPlace);
        looked = true;
        FindIn<QPushButton>(form, "Command1")->click();
    });
    window->Actions().mnuProperties->trigger();
    EXPECT_TRUE(looked);
}

// The question quotes the name exactly; the message box shows it as text (QtPromptTest).
TEST_F(MarkupInTextsTest, TheDeleteQuestionQuotesTheNameAsItIs) {
    Start();
    // No keeps the item; only the text of the question matters here.
    prompt.messageAnswers << QMessageBox::No;
    window->Actions().mnuDelete->trigger();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Opravdu si přejete smazat '" + kName + "' ?");
}

TEST_F(MarkupInTextsTest, SendToCaptionsShowTheFolderAsItIs) {
    Start();
    EXPECT_EQ(CaptionShown(window->Actions().mnuSendToTemp->text()), kSendTo);
    // The search window has its own send-to action, and its caption must decode to the same
    // folder.
    auto* index = FindIn<Form12>(window.get(), "Form12");
    EXPECT_EQ(CaptionShown(FindIn<QAction>(index, "mnuSendToTemp")->text()), kSendTo);
}

TEST_F(MarkupInTextsTest, StatusTextsAreText) {
    Start();
    // Status texts can contain file names, so both panels must stay plain text.
    for (const char* panel : {"SbarPanel1", "SbarPanel2"}) {
        EXPECT_EQ(Find<QLabel>(panel)->textFormat(), Qt::PlainText) << panel;
    }
}

TEST(MarkupInHitsTest, TheResultsListsTooltipsShowTheirTextsAsTheyAre) {
    std::vector<CdItem> items = {
        MakeItem(0, "/cd/", "/cd/", false, "", ""),
        MakeItem(1, kName.toStdString(), "/cd/<i>a</i>/", true, "x 0", "4")};
    items[1].comment = "<img src=x>";
    // The model is filled directly, without a window. For every column the tooltip, as shown, must
    // equal the cell's plain text, and the record column keeps the record name raw.
    const ItemTable table = TableOf(items);
    FindResultsModel model;
    model.Append({{kRecord.toStdString()}, {FoundItemOf(table[1], 0)}});
    for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex cell = model.index(0, column);
        EXPECT_EQ(AsShown(cell.data(Qt::ToolTipRole).toString()), cell.data().toString()) << column;
    }
    EXPECT_EQ(model.index(0, FindResultsModel::RecordColumn).data().toString(), kRecord);
}

TEST(MarkupInTipsTest, ATipIsShownAsItStandsInTheFile) {
    QTemporaryDir folder;
    const QString tips = folder.filePath(QStringLiteral("tips.dat"));
    QFile file(tips);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The line ends in CRLF, and the label must show the tip without the line end and without
    // reading its tags.
    file.write("Soubory <b>tu</b> nejsou\r\n");
    file.close();
    MemorySettings settings;
    frmTip tip(settings, QStringLiteral("kartotex"), tips);
    const auto* label = FindIn<QLabel>(&tip, "lblTipText");
    EXPECT_EQ(AsShown(label->text(), label->textFormat()), "Soubory <b>tu</b> nejsou");
}

} // namespace
} // namespace kartotex
