// The record's properties show what its scan read of the medium, as plain text; the information
// panel shows the label and free space beside the record's root only.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/SampleMedium.h"
#include "support/TimeZoneRestorer.h"

#include "gui/browse/ElidedLabel.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/MainActions.h"
#include "gui/store/RecordProperties.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

using Lines = std::vector<std::pair<QString, QString>>;

// Fotky sorts before Hudba, so the window starts on "Fotky" and "Hudba" is index 1 of the record
// list, which is the index ChooseHudba picks.
class RecordPropertiesTest : public AppFixture {
  protected:
    // "Fotky" with its medium (the label holds markup), "Hudba" without; the window shows
    // "Fotky" in the tree, which has the keyboard.
    void Start() {
        CatalogueBuilder catalogue;
        catalogue.Add("Fotky", SampleItems("/media/eva/FOTKY/")).Add("Hudba", SampleItems("/cd/"));
        catalogue.WriteTo(DataHomePath());
        RecordExtras extras;
        // The label holds markup so the tests can see that it comes back as literal text and is
        // never rendered.
        extras.medium = test::SampleMedium("<b>FOTKY</b>");
        test::AttachExtras(DataHomePath(), "Fotky", extras);
        // The preference is written before StartWindow, so it is already stored when the window
        // starts.
        settings.Write("Kartotex", "Preference", "Layout", "1");
        StartWindow().show();
        QTreeView* tree = window->Browser().Strom();
        window->activateWindow();
        // Focus given to a widget of an inactive window does not make it the application's focus
        // widget, so the test waits for activation first; the properties test later checks that
        // focus returns to the tree.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
        tree->setFocus();
    }
    // Opens the record's properties, reads their lines (caption without its colon, value) and
    // closes them with their button.
    Lines ShownProperties() {
        Lines lines;
        bool shown = false;
        // The dialog is modal, so trigger() below does not return until it closes. A zero-delay
        // timer queued before it fires inside the dialog's own event loop, reads the lines and
        // clicks the button that closes it.
        QTimer::singleShot(0, window.get(), [&] {
            auto* properties = FindIn<RecordProperties>(window.get(), "RecordProperties");
            EXPECT_TRUE(properties->isModal());
            EXPECT_EQ(properties->windowTitle(), "Vlastnosti záznamu");
            const QList<QLabel*> captions = properties->findChildren<QLabel*>("lblCaption");
            const QList<QLabel*> values = properties->findChildren<QLabel*>("lblValue");
            EXPECT_EQ(captions.size(), values.size());
            for (qsizetype i = 0; i < std::min(captions.size(), values.size()); ++i) {
                EXPECT_EQ(values[i]->textFormat(), Qt::PlainText);
                // chopped(1) drops the caption's last character, the colon, so "Záznam:" becomes
                // "Záznam".
                lines.emplace_back(captions[i]->text().chopped(1), values[i]->text());
            }
            // A record with no stored medium shows this one label instead of medium lines; it is
            // added as a line with an empty value so it fits the same list.
            if (auto* none = properties->findChild<QLabel*>("lblNoMedium")) {
                lines.emplace_back(none->text(), QString());
            }
            shown = true;
            FindIn<QPushButton>(properties, "Command1")->click();
        });
        window->Actions().mnuRecordProperties->trigger();
        // Stays false if the timer did not fire while the dialog was open, e.g. when the action
        // opened no modal dialog.
        EXPECT_TRUE(shown);
        return lines;
    }
    void SelectRow(std::size_t row) {
        QTreeView* tree = window->Browser().Strom();
        // Rows follow the tree model's shown order, and row 0 is the record's root, which the
        // panel test relies on.
        tree->setCurrentIndex(window->Browser().Tree()->IndexOfRow(row));
    }
    QLabel* Panel(const char* name) { return Find<QLabel>(name); }
    void ChooseHudba() {
        auto* records = Find<QComboBox>("cmbCdList");
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand to act as one.
        records->setCurrentIndex(1);
        emit records->activated(1);
    }
};

TEST_F(RecordPropertiesTest, ShowTheRecordsNameAndEveryDetailOfItsMedium) {
    // The scan time's text depends on the time zone. Fixing it to UTC makes the "Naskenováno" line
    // predictable, and the restorer puts the old zone back when the test ends.
    const test::TimeZoneRestorer zone("UTC0");
    Start();
    EXPECT_EQ(window->Actions().mnuRecordProperties->text(), "&Vlastnosti záznamu");
    const Lines expected = {{"Záznam", "Fotky"},
                            {"Jmenovka", "<b>FOTKY</b>"},
                            {"UUID", "1234-ABCD"},
                            {"Souborový systém", "vfat"},
                            {"Zařízení", "/dev/sdb1"},
                            {"Přípojný bod", "/media/eva/FOTKY"},
                            {"Celkem", "5 Mb 251 Kb"},
                            {"Volné", "1 Kb "},
                            {"Naskenováno", "14.11.2023 22:13:20"}};
    EXPECT_EQ(ShownProperties(), expected);
    // The keyboard is back in the tree.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return QApplication::focusWidget() == window->Browser().Strom(); }));
    EXPECT_EQ(window->findChild<RecordProperties*>(), nullptr); // made for one showing

    // "Hudba" has no stored medium, so only the record line and the no-medium line are expected.
    ChooseHudba();
    const Lines none = {{"Záznam", "Hudba"},
                        {"O médiu tohoto záznamu nejsou uloženy žádné údaje.", ""}};
    EXPECT_EQ(ShownProperties(), none);
}

TEST_F(RecordPropertiesTest, ThePanelShowsLabelAndFreeSpaceBesideTheRootOnly) {
    Start();
    SelectRow(0);
    EXPECT_TRUE(Panel("capMediumLabel")->isVisible());
    // WholeText gives the full text rather than the elided part the label may show.
    EXPECT_EQ(Find<ElidedLabel>("capMediumLabel")->WholeText(), "<b>FOTKY</b>");
    EXPECT_EQ(Panel("capMediumLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Panel("lblMediumLabel")->text(), "Jmenovka:");
    EXPECT_TRUE(Panel("capMediumFree")->isVisible());
    EXPECT_EQ(Find<ElidedLabel>("capMediumFree")->WholeText(), "1 Kb ");
    EXPECT_EQ(Panel("lblMediumFree")->text(), "Volné:");

    // Row 1 is not the root, so the panel hides its medium lines.
    SelectRow(1);
    EXPECT_FALSE(Panel("capMediumLabel")->isVisible());
    EXPECT_FALSE(Panel("lblMediumFree")->isVisible());

    // "Hudba" has no medium, so not even its root shows the label or free space.
    ChooseHudba();
    SelectRow(0);
    EXPECT_FALSE(Panel("capMediumLabel")->isVisible());
    EXPECT_FALSE(Panel("capMediumFree")->isVisible());
}

} // namespace
} // namespace kartotex
