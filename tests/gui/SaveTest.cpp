/*
 * Tests saving the record in memory into the catalogue's two files, data/cdlist.idx and
 * data/cddata.idx, through the window's save actions and SaveController. Each test writes a
 * catalogue with CatalogueBuilder and starts the window. It then makes the record to save, either
 * with ScanInto, which leaves a new unnamed record as a scan does, or by changing the loaded
 * record. After the save it compares the files' bytes, the name inputs and messages the fixture's
 * prompt recorded, and the StatusChanged signals caught by a spy. A new record is asked for a name
 * and appended, and a loaded one is rewritten in place. Every failing case must leave both files
 * byte for byte as they were and keep the record in memory.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "core/app/Messages.h"
#include "core/base/FileChanges.h"
#include "core/store/CdItemFormat.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/SaveController.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>

#include <memory>
#include <new>
#include <ostream>

namespace kartotex {
namespace {

// Truncate makes the new bytes replace the whole file instead of overwriting only its start. A
// failed ASSERT_TRUE here returns from this helper only, not from the test.
void ReplaceFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class SaveTest : public AppFixture {
  protected:
    // Writes the catalogue and starts the window, which loads its first sorted record.
    Form1& StartWith(const CatalogueBuilder& catalogue) {
        catalogue.WriteTo(DataHomePath());
        return StartWindow();
    }
    // Puts the items into memory as a scan with these choices leaves them: shown, and not yet
    // stored.
    void ScanInto(const std::vector<CdItem>& items, const ScannedRecordChoices& choices = {}) {
        // Items are replaced between BeginRebuild and EndRebuild of the browser. ForgetCurrentCd
        // then drops the link to the stored record, so the save treats it as new and asks for a
        // name. RecordScanned hands the saver the scan's choices: a suggested name and whether to
        // save automatically.
        Record& record = window->CurrentRecord();
        window->Browser().BeginRebuild();
        record.Clear();
        for (const CdItem& item : items) {
            record.AddItem(item);
        }
        window->Browser().EndRebuild();
        window->Catalogue().ForgetCurrentCd();
        window->Browser().ShowFolderRoot();
        window->Saver().RecordScanned(choices);
    }
    void Save() { window->Actions().mnuSave->trigger(); }
    // Watches the status messages of the saves that follow.
    std::unique_ptr<QSignalSpy> WatchStatus() {
        // A spy records only signals emitted after it exists, so each test makes it just before
        // the save it watches.
        return std::make_unique<QSignalSpy>(&window->Saver(), &SaveController::StatusChanged);
    }
    QStringList RecordNames() {
        QStringList names;
        auto* combo = Find<QComboBox>("cmbCdList");
        for (int i = 0; i < combo->count(); ++i) {
            names << combo->itemText(i);
        }
        return names;
    }
};

// An empty catalogue and no nodes in memory: the save neither asks nor tells anything.
TEST_F(SaveTest, NothingToSaveWithoutNodes) {
    StartWith({});
    Save();
    EXPECT_TRUE(prompt.inputs.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(SaveTest, NewRecordsAreAppendedToBothFiles) {
    StartWith({});
    const std::vector<CdItem> first = SampleItems("/media/cd/");
    ScanInto(first);
    // Answers are queued before the save, and each name input takes the next one in order.
    prompt.inputAnswers << "Hudba";
    const auto status = WatchStatus();
    Save();

    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt, "Jméno CD: ");
    EXPECT_EQ(prompt.inputs[0].title, "Uložit");
    EXPECT_EQ(prompt.inputs[0].defaultText, "");
    const std::string block = BlockOf(first);
    // The list entry is the name, then " 1 ", the block's byte size and " 4 ", each line ended by
    // CR LF. A 300-byte block gives "Hudba\r\n 1 \r\n 300 \r\n 4 \r\n", and the data file holds
    // just the block.
    EXPECT_EQ(ReadFile("data/cdlist.idx"),
              "Hudba\r\n 1 \r\n " + std::to_string(block.size()) + " \r\n 4 \r\n");
    EXPECT_EQ(ReadFile("data/cddata.idx"), block);
    ASSERT_EQ(status->size(), 1);
    EXPECT_EQ(status->at(0).at(0).toString(), "Záznam uložen...");
    EXPECT_EQ(RecordNames(), QStringList{"Hudba"});
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Hudba");
    EXPECT_FALSE(window->Progress().isVisible());

    const std::vector<CdItem> second = SampleItems("/media/dvd/");
    ScanInto(second);
    prompt.inputAnswers << "Alba";
    // The record buttons' save action leads to the same save as the menu item.
    window->Actions().recordButtons.save->trigger();
    CatalogueBuilder expected;
    expected.Add("Hudba", first).Add("Alba", second);
    // The builder lays out both records in save order, so the second block and entry came after
    // the first.
    EXPECT_EQ(ReadFile("data/cdlist.idx"), expected.listBytes);
    EXPECT_EQ(ReadFile("data/cddata.idx"), expected.dataBytes);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(SaveTest, ANewRecordIsNeverStoredBehindADamagedList) {
    CatalogueBuilder catalogue;
    catalogue.Add("Stará", SampleItems());
    // The appended text starts an entry without its size fields, so the list ends inside an entry.
    const std::string damagedList = catalogue.listBytes + "Rozbitá\r\n 1 \r\n";
    WriteFile("data/cdlist.idx", damagedList);
    WriteFile("data/cddata.idx", catalogue.dataBytes);
    prompt.messageAnswers << QMessageBox::No; // the repair offered at start-up is declined
    StartWindow();
    ASSERT_EQ(prompt.messages.size(), 1); // the damage, told at start-up
    ScanInto(SampleItems("/new/"));
    prompt.inputAnswers << "Nova";
    const auto status = WatchStatus();
    // The damage is found again at save time, even though the start-up repair was declined.
    Save();

    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[1].text,
              "Katalog (data/cdlist.idx, data/cddata.idx) je poškozen, záznam do něj nelze "
              "uložit. Soubory nebyly změněny.");
    EXPECT_EQ(prompt.messages[1].title, "Chyba");
    EXPECT_EQ(prompt.messages[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(status->isEmpty()); // no "Záznam uložen..."
    EXPECT_EQ(ReadFile("data/cdlist.idx"), damagedList);
    EXPECT_EQ(ReadFile("data/cddata.idx"), catalogue.dataBytes);
    EXPECT_FALSE(window->Progress().isVisible());
    EXPECT_EQ(window->CurrentRecord().items[0].actualName(), "/new/"); // kept, to be saved later
}

TEST_F(SaveTest, SavedRecordListIsReadAgainFromItsFirstRecord) {
    CatalogueBuilder catalogue;
    catalogue.Add("Beta", SampleItems("/beta/"));
    StartWith(catalogue);
    // The save reads the list again and loads its first record, so "Beta" ends up current even
    // though "Zeta" was just stored.
    ScanInto(SampleItems("/zeta/"));
    prompt.inputAnswers << "Zeta";
    Save();
    EXPECT_EQ(RecordNames(), (QStringList{"Beta", "Zeta"}));
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "Beta");
    EXPECT_EQ(window->CurrentRecord().items[0].actualName(), "/beta/");
}

TEST_F(SaveTest, NameInUseInAnotherLetterCaseIsAskedAgain) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    StartWith(catalogue);
    const std::vector<CdItem> scanned = SampleItems("/new/");
    // The scan's choices suggest "Návrh", which each name input offers as its default.
    ScanInto(scanned, {"Návrh"});
    // "HUDBA" matches "Hudba" only when letter case is ignored, yet it is refused; "Nová" is then
    // accepted.
    prompt.inputAnswers << "HUDBA"
                        << "Nová";
    int asked = 0;
    // whileAsking runs for every prompt, inputs and messages alike, so 3 counts two name inputs
    // plus the duplicate message.
    prompt.whileAsking = [&] {
        ++asked;
        EXPECT_FALSE(window->Progress().isVisible()) << "asked under the progress window";
    };
    Save();

    EXPECT_EQ(asked, 3);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "CD tohoto jména již existuje..");
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);
    ASSERT_EQ(prompt.inputs.size(), 2);
    EXPECT_EQ(prompt.inputs[0].defaultText, "Návrh");
    EXPECT_EQ(prompt.inputs[1].prompt, "Jméno CD: ");
    EXPECT_EQ(prompt.inputs[1].defaultText, "Návrh"); // not the rejected name
    catalogue.Add("Nová", scanned);
    EXPECT_EQ(ReadFile("data/cdlist.idx"), catalogue.listBytes);
    EXPECT_EQ(ReadFile("data/cddata.idx"), catalogue.dataBytes);
}

TEST_F(SaveTest, CancellingAfterTheDuplicateLeavesNoWindowAndWritesNothing) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    StartWith(catalogue);
    ScanInto(SampleItems("/new/"));
    // The empty answer to the second input gives the save up.
    prompt.inputAnswers << "hudba"
                        << "";
    Save();

    EXPECT_EQ(prompt.inputs.size(), 2);
    EXPECT_FALSE(window->Progress().isVisible());
    EXPECT_EQ(ReadFile("data/cdlist.idx"), catalogue.listBytes);
    EXPECT_EQ(ReadFile("data/cddata.idx"), catalogue.dataBytes);
    // The scanned record stays in memory, still to be named.
    EXPECT_EQ(window->CurrentRecord().items[0].actualName(), "/new/");
    // The name stays empty, because ScanInto cut the record's link to the stored one.
    EXPECT_EQ(window->Catalogue().CurrentCd().name, "");
}

TEST_F(SaveTest, AutomaticSaveAfterAScanTakesTheScansName) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    StartWith(catalogue);

    // Automatic saving with an empty scan name is not asked about: it reports the automatic-save
    // error and writes nothing.
    ScanInto(SampleItems("/a/"), {"", true});
    window->Saver().SaveCd(true);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              "Chyba při automatickém ukládání. Prosím uložte záznam ručně...");
    EXPECT_EQ(prompt.messages[0].title, "Kartotex");
    EXPECT_EQ(prompt.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(prompt.messages[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(prompt.inputs.isEmpty());
    EXPECT_EQ(ReadFile("data/cdlist.idx"), catalogue.listBytes);

    // With "Jazz" as the scan's name, the automatic save stores it without any input.
    window->Saver().RecordScanned({"Jazz", true});
    window->Saver().SaveCd(true);
    EXPECT_TRUE(prompt.inputs.isEmpty());
    EXPECT_EQ(RecordNames(), (QStringList{"Hudba", "Jazz"}));

    // "hudba" clashes with "Hudba" by letter case. The automatic save asks with the in-use prompt
    // and no default, and adds no message, so the count stays 1.
    ScanInto(SampleItems("/b/"), {"hudba", true});
    prompt.inputAnswers << "Jiná";
    window->Saver().SaveCd(true);
    ASSERT_EQ(prompt.inputs.size(), 1);
    EXPECT_EQ(prompt.inputs[0].prompt,
              "CD Vámi zadaného jména již existuje. Vložte prosím nové jméno");
    EXPECT_EQ(prompt.inputs[0].title, "Uložit");
    EXPECT_EQ(prompt.inputs[0].defaultText, "");
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(RecordNames(), (QStringList{"Hudba", "Jazz", "Jiná"}));
}

TEST_F(SaveTest, SaveCommandWithAutomaticSavingOnAsksForTheNameFirst) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    StartWith(catalogue);
    ScanInto(SampleItems("/a/"), {"Hudba", true});
    // Even when automatic saving was chosen, the save command first asks "Jméno CD: " with the
    // scan's name. The clashing answer brings the in-use prompt, and the empty answer ends the
    // save with nothing written.
    prompt.inputAnswers << "Hudba"
                        << "";
    Save();
    ASSERT_EQ(prompt.inputs.size(), 2);
    EXPECT_EQ(prompt.inputs[0].prompt, "Jméno CD: ");
    EXPECT_EQ(prompt.inputs[0].defaultText, "Hudba");
    EXPECT_EQ(prompt.inputs[1].prompt,
              "CD Vámi zadaného jména již existuje. Vložte prosím nové jméno");
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_FALSE(window->Progress().isVisible());
    EXPECT_EQ(ReadFile("data/cdlist.idx"), catalogue.listBytes);
}

TEST_F(SaveTest, ASaveThatRunsOutOfMemoryIsToldAndWritesNothing) {
    CatalogueBuilder catalogue;
    catalogue.Add("A", SampleItems("/a/")).Add("B", SampleItems("/b/"));
    Form1& form = StartWith(catalogue);
    // Changing a comment of the loaded record "A" makes the save rewrite it in place rather than
    // ask for a name.
    form.CurrentRecord().items.SetComment(1, "upraveno");
    // The save's first change of a file finds no memory left, on the save's worker.
    filechanges::SetInterceptor([](filechanges::Call) -> bool { throw std::bad_alloc(); });
    Save();
    filechanges::SetInterceptor(nullptr);

    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.first().text, QString::fromUtf8(messages::kOutOfMemory));
    EXPECT_EQ(prompt.messages.first().title, QStringLiteral("Chyba"));
    EXPECT_EQ(ReadFile("data/cdlist.idx"), catalogue.listBytes);
    EXPECT_EQ(ReadFile("data/cddata.idx"), catalogue.dataBytes);
    // The ".$$$" files are the in-place save's work copies of both catalogue files; a failed save
    // must leave none behind.
    EXPECT_FALSE(QFile::exists(DataPath("data/cdlist.$$$")));
    EXPECT_FALSE(QFile::exists(DataPath("data/cddata.$$$")));
    // The record stays in memory, so it can be saved once memory is freed.
    EXPECT_EQ(form.CurrentRecord().items[1].comment(), "upraveno");
    // The Form8 window is hidden again after the failure has been told.
    EXPECT_FALSE(FindIn<QWidget>(&form, "Form8")->isVisible());
}

TEST_F(SaveTest, InPlaceSaveMovesTheLaterRecords) {
    std::vector<CdItem> a = SampleItems("/a/");
    // The stored comment is 10 bytes longer than the edited one, so the blocks of B and C have to
    // move back by 10 bytes.
    a[1].comment = "0123456789komentář";
    const std::vector<CdItem> b = SampleItems("/b/");
    const std::vector<CdItem> c = SampleItems("/c/");
    CatalogueBuilder catalogue;
    catalogue.Add("A", a).Add("B", b).Add("C", c);
    Form1& form = StartWith(catalogue);
    ASSERT_EQ(form.Catalogue().CurrentCd().name, "A");
    form.CurrentRecord().items.SetComment(1, "komentář"); // 10 bytes shorter
    const auto status = WatchStatus();
    Save();

    EXPECT_TRUE(prompt.inputs.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
    a[1].comment = "komentář";
    const std::string blockA = BlockOf(a);
    const std::string blockB = BlockOf(b);
    const std::string blockC = BlockOf(c);
    // Fields the save rewrote have no padding spaces: A's size and the field after it, and the
    // starts of B and C. The other fields keep the builder's padded form. Starts count from 1, so
    // blocks of 200 and 150 bytes put B at 201 and C at 351.
    const std::string expectedList = "A\r\n 1 \r\n" + std::to_string(blockA.size()) + "\r\n4\r\n" +
                                     "B\r\n" + std::to_string(blockA.size() + 1) + "\r\n " +
                                     std::to_string(blockB.size()) + " \r\n 4 \r\n" + "C\r\n" +
                                     std::to_string(blockA.size() + blockB.size() + 1) + "\r\n " +
                                     std::to_string(blockC.size()) + " \r\n 4 \r\n";
    EXPECT_EQ(ReadFile("data/cdlist.idx"), expectedList);
    EXPECT_EQ(ReadFile("data/cddata.idx"), blockA + blockB + blockC);
    EXPECT_FALSE(QFile::exists(DataPath("data/cdlist.$$$")));
    EXPECT_FALSE(QFile::exists(DataPath("data/cddata.$$$")));
    EXPECT_EQ(status->size(), 1);
    EXPECT_EQ(form.CurrentRecord().items[1].comment(), "komentář"); // read back
}

struct FailureCase {
    const char* name;
    const char* newRecordName; // null: the loaded record is saved in place
    // Makes the catalogue refuse the save once the window has started.
    void (*spoil)(const QString& dataHome);
    QString message;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Each FailureCase in the instantiation below runs the one test with the spoil and message it
// carries.
class SaveFailureTest : public SaveTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureTest, ReportsTheFailureAndWritesNothing) {
    const FailureCase& f = GetParam();
    CatalogueBuilder catalogue;
    catalogue.Add("A", SampleItems("/a/")).Add("B", SampleItems("/b/"));
    Form1& form = StartWith(catalogue);
    // Cases with a name scan a new record and answer with that name; the others save the loaded
    // "A" in place.
    if (f.newRecordName != nullptr) {
        ScanInto(SampleItems("/new/"));
        prompt.inputAnswers << QString::fromUtf8(f.newRecordName);
    }
    // Whichever record is current, this change must still be in memory after the failure.
    form.CurrentRecord().items.SetComment(3, "změněno");
    f.spoil(context.dataHome);
    // The files are read after spoiling, so "writes nothing" is judged against the spoiled state.
    const std::string list = ReadFile("data/cdlist.idx");
    const std::string data = ReadFile("data/cddata.idx");
    const auto status = WatchStatus();
    Save();

    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, f.message);
    EXPECT_EQ(prompt.messages[0].title, "Chyba");
    EXPECT_EQ(ReadFile("data/cdlist.idx"), list);
    EXPECT_EQ(ReadFile("data/cddata.idx"), data);
    EXPECT_TRUE(status->isEmpty());
    EXPECT_FALSE(form.Progress().isVisible());
    // The record in memory is kept for another try.
    EXPECT_EQ(form.CurrentRecord().items[3].comment(), "změněno");
}

const QString kWriteFailed = "Záznam se nepodařilo zapsat do katalogu (data/cdlist.idx, "
                             "data/cddata.idx). Soubory nebyly změněny.";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailureTest,
    ::testing::Values(
        FailureCase{"NewRecordDataFileUnwritable", "Hudba",
                    [](const QString& home) {
                        // A folder takes the data file's place, so the file cannot be opened for
                        // writing.
                        QFile::remove(home + "data/cddata.idx");
                        QDir().mkpath(home + "data/cddata.idx");
                    },
                    kWriteFailed},
        FailureCase{"NewRecordNameWithLineBreak", "Hud\nba", [](const QString&) {},
                    "Jméno záznamu nesmí obsahovat konec řádku."},
        FailureCase{"InPlaceLeftoverCopyStuck", nullptr,
                    [](const QString& home) { QDir().mkpath(home + "data/cddata.$$$/x"); },
                    "Zbytky nedokončeného ukládání (data/cdlist.$$$, data/cddata.$$$) nelze "
                    "odstranit."},
        FailureCase{"InPlaceListDamaged", nullptr,
                    [](const QString& home) {
                        QFile list(home + "data/cdlist.idx");
                        ASSERT_TRUE(list.open(QIODevice::Append));
                        list.write("C\r\n 1 \r\n"); // ends inside an entry
                    },
                    "Katalog (data/cdlist.idx, data/cddata.idx) je poškozen, záznam do něj "
                    "nelze uložit. Soubory nebyly změněny."},
        FailureCase{"InPlaceRecordGone", nullptr,
                    [](const QString& home) {
                        // The list now holds only "B", so the loaded record "A" cannot be found by
                        // name for the in-place save.
                        CatalogueBuilder other;
                        other.Add("B", SampleItems("/b/"));
                        ReplaceFile(home + "data/cdlist.idx",
                                    QByteArray::fromStdString(other.listBytes));
                    },
                    "Záznam tohoto jména v seznamu záznamů (data/cdlist.idx) není. Záznam "
                    "nebyl uložen."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kartotex
