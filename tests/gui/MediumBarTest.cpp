// The bar that offers what to do with a volume mounted while the window is open: events come
// through a watch of the test's own, the volumes' identities from a table of the test.

#include "support/AppFixture.h"

#include "core/app/RecordLoadSave.h"
#include "core/scan/ScanTestFolder.h"
#include "gui/app/Form13.h"
#include "gui/scan/Form2.h"
#include "gui/shared/MainActions.h"
#include "platform/VolumeWatch.h"
#include "support/CatalogueBuilder.h"
#include "support/ShownText.h"
#include "support/WhenShown.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <map>

namespace kartotex {
namespace {

// `totalBytes` is the same for every medium, so only the UUID and the label tell mediums apart.
MediumIdentity Medium(const std::string& uuid, const std::string& label) {
    MediumIdentity medium;
    medium.uuid = uuid;
    medium.label = label;
    medium.totalBytes = 1000;
    return medium;
}

class MediumBarTest : public AppFixture {
  protected:
    // The watch and the identity lookup are placed in `context` before any test starts the window.
    // A mount point missing from `identities` gets a default identity through operator[].
    MediumBarTest() {
        context.volumeWatch = &watch;
        context.volumeIdentity = [this](const QString& mountPoint) {
            return identities[mountPoint];
        };
        // HUDBA matches one stored record, KLON matches two and NOVY matches none; NOVY's label
        // looks like markup.
        identities["/media/jan/HUDBA"] = Medium("1111-AAAA", "HUDBA");
        identities["/media/jan/KLON"] = Medium("2222-BBBB", "KLON");
        identities["/media/jan/NOVY"] = Medium("3333-CCCC", "<b>NOVÝ</b>");
        // "Bez média" is stored with no medium and is the record the window starts on, as
        // EveryRecordOfAClonedMediumIsListedAndTheUserChooses checks.
        CatalogueBuilder().Add("Bez média", SampleItemsNamed("Bez média")).WriteTo(DataHomePath());
        Store("Hudba", Medium("1111-AAAA", "HUDBA"));
        Store("Klon 1", Medium("2222-BBBB", "KLON"));
        Store("Klon 2", Medium("2222-BBBB", "KLON"));
    }

    // The medium goes into the record's extras; ASSERT stops this helper only, not the test
    // calling it.
    void Store(const std::string& name, const MediumIdentity& medium) {
        RecordExtras extras;
        extras.medium = medium;
        ASSERT_TRUE(StoreRecordAs(CataloguePathsIn(DataHomePath()), name,
                                  TableOf(SampleItemsNamed(name)), {}, extras)
                        .ok);
    }

    QWidget* Bar() { return Find<QWidget>("fraMedium"); }
    QString BarText() { return Find<QLabel>("lblMedium")->text(); }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    // Shows the window, makes it the active one and gives `control` the keyboard.
    void GiveKeyboard(QWidget* control) {
        window->show();
        window->activateWindow();
        // Activation arrives asynchronously, so the test waits for it; focus set in an inactive
        // window would not be reported by `focusWidget`.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
    }

    VolumeWatch watch;
    std::map<QString, MediumIdentity> identities;
};

TEST_F(MediumBarTest, OneRecordOfTheMediumIsShownOnRequest) {
    StartWindow();
    QTreeView* tree = Find<QTreeView>("Strom");
    GiveKeyboard(tree);
    EXPECT_TRUE(Bar()->isHidden());

    // One matching record, so the bar names it and hides the list of candidates; showing the bar
    // must not take focus from the tree.
    emit watch.VolumeMounted("/media/jan/HUDBA");
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_EQ(BarText(), "Připojeno médium „HUDBA“ (/media/jan/HUDBA). Je to médium záznamu "
                         "„Hudba“.");
    EXPECT_FALSE(Find<QComboBox>("cmbMediumRecords")->isVisible());
    EXPECT_TRUE(tree->hasFocus()) << "the bar takes no keyboard";

    Click("cmdShowRecord");
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->currentText(), "Hudba");
    EXPECT_TRUE(tree->hasFocus());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MediumBarTest, TheRecordOfTheMediumIsUpdatedFromWhereItIsMounted) {
    scantest::ScanTestFolder medium;
    medium.File("nový.txt", "n");
    // The test's folder acts as the mount point and carries Hudba's identity, so an update reads
    // it directly.
    const QString mountPoint = QString::fromStdString(medium.Path());
    identities[mountPoint] = Medium("1111-AAAA", "HUDBA");
    // The volume under the test's folder tells no UUID, so no other medium is asked about.
    context.mediumSources = {"/nonexistent/mountinfo", "/nonexistent/disk"};
    StartWindow();
    emit watch.VolumeMounted(mountPoint);
    EXPECT_FALSE(Find<QPushButton>("cmdUpdateRecord")->isHidden());

    // The answer to the filter question is queued first. The summary window is caught when it
    // shows, its counts are read and it is cancelled, so `listed` holds the counts of the update.
    prompt.inputAnswers << "Dokumenty"; // "Hudba" notes no scan choices: the filter is asked for
    QStringList listed;
    WhenShown summary("UpdateSummary", [&](QWidget* window) {
        listed = FindIn<QLabel>(window, "lblCounts")->text().split(", ");
        FindIn<QAbstractButton>(window, "cmdCancel")->click();
    });
    Click("cmdUpdateRecord");
    EXPECT_EQ(summary.shown, 1) << "updated from the mount point, without a folder asked for";
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->currentText(), "Hudba");
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first(), "Přidáno: 1"); // the file of the mounted folder
}

TEST_F(MediumBarTest, EveryRecordOfAClonedMediumIsListedAndTheUserChooses) {
    StartWindow();
    emit watch.VolumeMounted("/media/jan/KLON");
    EXPECT_TRUE(BarText().endsWith("Odpovídá mu více záznamů, vyberte jeden:"));
    QComboBox* candidates = Find<QComboBox>("cmbMediumRecords");
    EXPECT_FALSE(candidates->isHidden());
    // Both records of the cloned medium are listed in stored order, and the current record stays
    // as it was until the user chooses.
    ASSERT_EQ(candidates->count(), 2);
    EXPECT_EQ(candidates->itemText(0), "Klon 1");
    EXPECT_EQ(candidates->itemText(1), "Klon 2");
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->currentText(), "Bez média") << "nothing guessed";
    candidates->setCurrentIndex(1);
    Click("cmdShowRecord");
    EXPECT_EQ(Find<QComboBox>("cmbCdList")->currentText(), "Klon 2");
}

TEST_F(MediumBarTest, AnUnknownMediumIsScannedAsANewRecordFromItsMountPoint) {
    StartWindow();
    emit watch.VolumeMounted("/media/jan/NOVY");
    // A label from the medium is plain text, whatever it looks like.
    EXPECT_EQ(Find<QLabel>("lblMedium")->textFormat(), Qt::PlainText);
    // The label is read as plain text, so the markup of the medium's label must appear literally
    // in the sentence.
    EXPECT_EQ(AsShown(BarText(), Qt::PlainText),
              "Připojeno médium „<b>NOVÝ</b>“ (/media/jan/NOVY). Žádný uložený záznam nemá "
              "toto médium.");
    EXPECT_TRUE(Find<QPushButton>("cmdShowRecord")->isHidden());

    // Scanning a new medium opens the new-record dialog with Option2 chosen and the mount point
    // already in the path field.
    Click("cmdScanNew");
    EXPECT_TRUE(Bar()->isHidden());
    Form2& dialog = window->NewRecordDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(FindIn<QRadioButton>(&dialog, "Option2")->isChecked());
    EXPECT_EQ(FindIn<QLineEdit>(&dialog, "txtCesta")->text(), "/media/jan/NOVY");
}

TEST_F(MediumBarTest, AnIgnoredMediumIsNotOfferedUntilForgottenInTheOptions) {
    StartWindow();
    emit watch.VolumeMounted("/media/jan/HUDBA");
    // Ignoring is remembered by UUID: the same volume mounted again shows nothing, while another
    // medium still shows the bar.
    Click("cmdIgnore");
    EXPECT_TRUE(Bar()->isHidden());
    emit watch.VolumeMounted("/media/jan/HUDBA");
    EXPECT_TRUE(Bar()->isHidden());
    emit watch.VolumeMounted("/media/jan/KLON");
    EXPECT_FALSE(Bar()->isHidden()) << "another medium is still offered";
    Click("cmdCloseBar");
    emit watch.VolumeMounted("/media/jan/KLON");
    EXPECT_FALSE(Bar()->isHidden()) << "closing the bar remembers nothing";
    Click("cmdCloseBar");

    window->Actions().mnuPreference->trigger();
    Form13* options = window->findChild<Form13*>();
    ASSERT_NE(options, nullptr);
    QListWidget* ignored = FindIn<QListWidget>(options, "lstIgnoredVolumes");
    ASSERT_EQ(ignored->count(), 1);
    // The options list the ignored volume by UUID. Forgetting it empties the list, and Command1
    // closes the options before HUDBA is mounted again.
    EXPECT_EQ(ignored->item(0)->text(), "UUID 1111-AAAA");
    ignored->setCurrentRow(0);
    FindIn<QPushButton>(options, "cmdForgetVolume")->click();
    EXPECT_EQ(ignored->count(), 0);
    FindIn<QPushButton>(options, "Command1")->click();

    emit watch.VolumeMounted("/media/jan/HUDBA");
    EXPECT_FALSE(Bar()->isHidden());
}

TEST_F(MediumBarTest, AChoiceMadeFromTheKeyboardGivesItBack) {
    StartWindow();
    QComboBox* records = Find<QComboBox>("cmbCdList");
    GiveKeyboard(records);
    emit watch.VolumeMounted("/media/jan/HUDBA");
    // The bar's button gets focus as if reached by Tab; closing the bar must return the keyboard
    // to the combo box that had it before the bar appeared.
    Find<QPushButton>("cmdCloseBar")->setFocus(); // reached by Tab
    ASSERT_TRUE(Find<QPushButton>("cmdCloseBar")->hasFocus());
    Click("cmdCloseBar");
    EXPECT_TRUE(records->hasFocus());
}

} // namespace
} // namespace kartotex
