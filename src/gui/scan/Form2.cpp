/*
 * Builds the new-record dialog, restores its switches from the settings and lists the mounted
 * volumes and the filters of the schemes file. Start checks the choices, stores the switches when
 * Check2 is ticked, turns the controls into a ScanRequest and hands it to the scanner. The filter
 * buttons and the list's menu change the schemes file through the core scheme functions and then
 * read it again. Any nonzero error number from those functions shows a message and unloads the
 * dialog. Unload runs once: hide, then deleteLater.
 */
#include "gui/scan/Form2.h"

#include "core/app/Messages.h"
#include "core/scan/Schemes.h"
#include "gui/scan/DriveList.h"
#include "gui/scan/ScanController.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/NamedWidgets.h"
#include "gui/shared/Pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstddef>

namespace kartotex {
namespace {

// Captions are UTF-8 literals, so fromUtf8 keeps the Czech letters intact.
QCheckBox* NewCheckBox(const char* caption, const char* name, const char* toolTip,
                       QWidget* parent) {
    return Named(new QCheckBox(QString::fromUtf8(caption), parent), name, toolTip);
}

QToolButton* NewPictureButton(const char* picture, const char* name, const char* toolTip,
                              QWidget* parent) {
    auto* button = Named(new QToolButton(parent), name, toolTip);
    button->setIcon(ToolPicture(QString::fromLatin1(picture)));
    button->setIconSize(QSize(16, 16));
    return button;
}

// Switches are stored in the settings as the strings "1" and "0"; IsCheckedValue reads them back.
QString SwitchValue(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Any integer other than zero counts as ticked. Text that is not an integer reads as 0, so " 2 "
// is ticked, while "yes" and an empty value are not.
bool IsCheckedValue(const QString& value) {
    return value.trimmed().toInt() != 0;
}

} // namespace

// Every control is made with this dialog as its Qt parent and is deleted with it. Members are
// initialised in their declared order, so ListMenu_ must stay declared before AddExe_ and
// DeleteExe_, which add actions to it.
Form2::Form2(AppContext& context, ScanController& scanner, QWidget* parent)
    : QDialog(parent), context_(context), scanner_(scanner),
      Option1_(Named(new QRadioButton(QStringLiteral("Jednotka"), this), "Option1",
                     "Bude prohledán vybraný disk")),
      drvJednotka_(Named(new QComboBox(this), "drvJednotka")),
      Option2_(Named(new QRadioButton(QStringLiteral("Složka"), this), "Option2",
                     "Bude prohledána zadaná cesta")),
      txtCesta_(Named(new QLineEdit(this), "txtCesta")),
      cmdPathList_(
          NewPictureButton("folder-browse", "cmdPathList", "Zde můžete nalistovat cestu", this)),
      cmbSchemeList_(Named(new QComboBox(this), "cmbSchemeList", "Seznam filtrů")),
      Command3_(NewPictureButton("filter-new", "Command3", "Vytvoří nový filtr", this)),
      Command4_(NewPictureButton("filter-delete", "Command4", "Smaže vybraný filtr", this)),
      lstScheme_(Named(new QListWidget(this), "lstScheme",
                       "Výpis filtru. Pravé tlačítko myši přidá novou položku")),
      ListMenu_(Named(new QMenu(this), "ListMenu")),
      AddExe_(Named(ListMenu_->addAction(QStringLiteral("Přidat příponu")), "AddExe")),
      DeleteExe_(Named(ListMenu_->addAction(QStringLiteral("Smazat příponu")), "DeleteExe")),
      txtName_(Named(new QLineEdit(this), "txtName", "Určuje jméno záznamu (nepovinné)")),
      chkInfo_(NewCheckBox("Připojit informace o scanování do komentáře", "chkInfo",
                           "Vloží do kořenového komentáře informace o nastavení scanu", this)),
      chkMp3_(NewCheckBox("Stahovat informace o Mp3 skladbách", "chkMp3",
                          "Do záznamu zapíše informace o načítaných mp3 skladbách (Id3 Tag v1)",
                          this)),
      chkAllTags_(NewCheckBox("Číst značky všech zvukových formátů", "chkAllTags",
                              "Do záznamu zapíše také značky ID3v2 a značky souborů FLAC, Ogg, "
                              "Opus, M4A, WMA, APE, WAV a AIFF",
                              this)),
      chkIgnore_(NewCheckBox("Ignorovat prázdné adresáře", "chkIgnore",
                             "Určuje, zda se mají v průběhu scanu ignorovat prázdné adresáře",
                             this)),
      chkNotSub_(NewCheckBox("Neprohledávat podadresáře", "chkNotSub",
                             "Určuje, zda se mají prohledávat také podadresáře", this)),
      chkArchives_(NewCheckBox("Obsah archivů", "chkArchives",
                               "Zapíše do záznamu také soubory a složky uvnitř archivů (zip, 7z, "
                               "rar, tar, iso, cab); archivy se nerozbalují",
                               this)),
      chkDetails_(NewCheckBox(
          "Údaje fotografií a videí", "chkDetails",
          "Zapíše datum pořízení, fotoaparát a rozměry fotografií, délku a rozměry videí a délku "
          "zvuků",
          this)),
      chkFingerprints_(NewCheckBox("Spočítat otisky obsahu souborů", "chkFingerprints",
                                   "Přečte obsah každého souboru a uloží jeho otisk, podle "
                                   "kterého se najdou shodné soubory (čte každý bajt, trvá déle)",
                                   this)),
      chkAutoSave_(NewCheckBox("Po dokončení scanu uložit", "chkAutoSave",
                               "Určuje, zda se má záznam po ukončení scanu automaticky uložit",
                               this)),
      chkScanAgain_(NewCheckBox("Znovu scanovat", "chkScanAgain",
                                "Určuje, zda se má po uložení záznamu opět otevřít toto okno",
                                this)),
      Check2_(NewCheckBox("Pamatovat si nastavení přepínačů", "Check2", nullptr, this)),
      Command1_(Named(new QPushButton(QStringLiteral("&Start"), this), "Command1",
                      "Zahájí scan (prohledávání)")),
      Command2_(Named(new QPushButton(QStringLiteral("&Zrušit"), this), "Command2",
                      "Zavře toto dialogové okno")) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Vytvoření nového záznamu"));
    // Not modal, so the main window stays usable while the dialog is open.
    setModal(false);
    BuildLayout();
    // Connections come before Loading, so restored switches fire toggled: a stored AutoSave of "1"
    // enables chkScanAgain, and a stored Mp3 of "0" disables chkAllTags.
    ConnectControls();
    Loading();
}

// The states ticked here match the "1" fallbacks in Switches (Info, Mp3, Ignore). They stay in
// force when Check2 is off, because Loading then reads nothing.
void Form2::BuildLayout() {
    Option1_->setChecked(true);
    chkInfo_->setChecked(true);
    chkMp3_->setChecked(true);
    chkIgnore_->setChecked(true);
    // Disabled because chkAutoSave starts unticked; the toggled connection keeps the two in step
    // from then on.
    chkScanAgain_->setEnabled(false);
    Command1_->setDefault(true);
    // Without this, the Zrušit button would become the default while focused, and Enter would
    // cancel instead of starting.
    Command2_->setAutoDefault(false);
    // The width comes from 18 characters, not from the longest volume name, so the fixed size set
    // below does not depend on what is mounted.
    drvJednotka_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    drvJednotka_->setMinimumContentsLength(18);
    // A right click then emits customContextMenuRequested, which ConnectControls answers with
    // ListMenu_.
    lstScheme_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* fraPlace = Named(new QGroupBox(QStringLiteral("Kde scanovat"), this), "fraPlace");
    auto* place = new QGridLayout(fraPlace);
    place->addWidget(Option1_, 0, 0);
    place->addWidget(drvJednotka_, 0, 1, 1, 2);
    place->addWidget(Option2_, 1, 0);
    place->addWidget(txtCesta_, 1, 1);
    place->addWidget(cmdPathList_, 1, 2);
    place->setColumnStretch(1, 1);

    auto* fraFilter = Named(new QGroupBox(QStringLiteral("Filtr"), this), "fraFilter");
    auto* filter = new QGridLayout(fraFilter);
    filter->addWidget(cmbSchemeList_, 0, 0);
    filter->addWidget(Command3_, 0, 1);
    filter->addWidget(Command4_, 0, 2);
    auto* lblScheme = Named(new QLabel(QStringLiteral("Přípony:"), fraFilter), "lblScheme");
    lblScheme->setBuddy(lstScheme_);
    filter->addWidget(lblScheme, 1, 0, 1, 3);
    filter->addWidget(lstScheme_, 2, 0, 1, 3);
    filter->setColumnStretch(0, 1);
    filter->setRowStretch(2, 1);

    auto* fraSettings = Named(new QGroupBox(QStringLiteral("Nastavení"), this), "fraSettings");
    auto* settings = new QVBoxLayout(fraSettings);
    auto* lblName = Named(new QLabel(QStringLiteral("Název záznamu:"), fraSettings), "lblName");
    lblName->setBuddy(txtName_);
    settings->addWidget(lblName);
    settings->addWidget(txtName_);
    settings->addSpacing(4);
    settings->addWidget(chkInfo_);
    settings->addWidget(chkMp3_);
    auto* allTags = new QHBoxLayout;
    allTags->addSpacing(20); // belongs to chkMp3
    allTags->addWidget(chkAllTags_);
    settings->addLayout(allTags);
    for (QCheckBox* box :
         {chkIgnore_, chkNotSub_, chkArchives_, chkDetails_, chkFingerprints_, chkAutoSave_}) {
        settings->addWidget(box);
    }
    auto* again = new QHBoxLayout;
    again->addSpacing(20); // belongs to chkAutoSave
    again->addWidget(chkScanAgain_);
    settings->addLayout(again);
    settings->addStretch();

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(fraPlace);
    left->addWidget(fraSettings, 1);
    columns->addLayout(left, 3);
    columns->addWidget(fraFilter, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check2_);
    buttons->addStretch();
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    // The size is fixed from the layout as it is now, before any list is filled, so later items
    // never resize the dialog.
    setFixedSize(sizeHint());
}

void Form2::ConnectControls() {
    connect(Option1_, &QRadioButton::toggled, this, &Form2::ApplyPlaceOption);
    connect(cmdPathList_, &QToolButton::clicked, this, &Form2::ChoosePath);
    connect(chkAutoSave_, &QCheckBox::toggled, chkScanAgain_, &QWidget::setEnabled);
    connect(chkMp3_, &QCheckBox::toggled, chkAllTags_, &QWidget::setEnabled);
    // clicked fires only on a user click, not on setChecked, so restoring the box in Loading does
    // not write it back.
    connect(Check2_, &QCheckBox::clicked, this, [this] {
        context_.settings.Write(kSettingsApplication, QStringLiteral("Preference"),
                                QStringLiteral("SaveScan"), SwitchValue(Check2_));
    });
    // Enter in txtName reaches the dialog, which presses the default button Start: one press,
    // one start.
    connect(Command1_, &QPushButton::clicked, this, &Form2::Start);
    connect(Command2_, &QPushButton::clicked, this, &Form2::Cancel);

    // Each change of filter reads the schemes file again through ShowScheme.
    connect(cmbSchemeList_, &QComboBox::currentIndexChanged, this, &Form2::ShowScheme);
    connect(Command3_, &QToolButton::clicked, this, &Form2::CreateNewScheme);
    connect(Command4_, &QToolButton::clicked, this, &Form2::DeleteSelectedScheme);
    // For a scroll area the position arrives in viewport coordinates, so it is mapped from the
    // viewport.
    connect(lstScheme_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        ListMenu_->popup(lstScheme_->viewport()->mapToGlobal(pos));
    });
    connect(AddExe_, &QAction::triggered, this, &Form2::AddExtensionToScheme);
    connect(DeleteExe_, &QAction::triggered, this, &Form2::DeleteSelectedExtension);
}

// Pairs each settings key under "Scan" with its box and the value used when the key is missing.
// Loading and StoreSwitches both walk this table, so the two stay symmetric. chkFingerprints_ and
// Check2_ are not in it; Check2_ lives under "Preference".
std::vector<Form2::Switch> Form2::Switches() const {
    return {{"Mp3", chkMp3_, "1"},           {"Comment", chkInfo_, "1"},
            {"NotSub", chkNotSub_, "0"},     {"Ignore", chkIgnore_, "1"},
            {"Archives", chkArchives_, "0"}, {"Details", chkDetails_, "0"},
            {"AutoSave", chkAutoSave_, "0"}, {"ScanAgain", chkScanAgain_, "0"},
            {"AllTags", chkAllTags_, "0"}};
}

// Clears the scanner's aborted flag first, so an earlier cancelled scan does not count against
// this dialog.
void Form2::Loading() {
    scanner_.ClearScanAborted();
    // A missing preference reads as "1", so the switches are remembered by default.
    Check2_->setChecked(
        IsCheckedValue(context_.settings.Read(kSettingsApplication, QStringLiteral("Preference"),
                                              QStringLiteral("SaveScan"), QStringLiteral("1"))));
    if (Check2_->isChecked()) {
        for (const Switch& item : Switches()) {
            item.box->setChecked(IsCheckedValue(context_.settings.Read(
                kSettingsApplication, QStringLiteral("Scan"), QString::fromLatin1(item.key),
                QString::fromLatin1(item.fallback))));
        }
    }
    // ReloadSchemes may unload the dialog on a read error. ApplyPlaceOption is called directly
    // because Option1 was checked in BuildLayout before its toggled signal was connected.
    FillDriveList(drvJednotka_, context_.mountedVolumes());
    ReloadSchemes();
    ApplyPlaceOption();
}

void Form2::showEvent(QShowEvent* event) {
    // Media come and go while the dialog waits hidden; the chosen volume stays chosen.
    const QString chosen = drvJednotka_->currentData().toString();
    FillDriveList(drvJednotka_, context_.mountedVolumes());
    // findData gives -1 when the chosen volume is gone; the selection FillDriveList made then
    // stands. An empty choice restores nothing.
    if (const int kept = drvJednotka_->findData(chosen); kept >= 0 && !chosen.isEmpty()) {
        drvJednotka_->setCurrentIndex(kept);
    }
    QDialog::showEvent(event);
}

// Connected only to Option1's toggled. The two radio buttons share a parent and are exclusive, so
// checking Option2 unchecks Option1 and emits that signal too.
void Form2::ApplyPlaceOption() {
    const bool volume = Option1_->isChecked();
    drvJednotka_->setEnabled(volume);
    txtCesta_->setEnabled(!volume);
    cmdPathList_->setEnabled(!volume);
}

void Form2::ChooseFolder(const QString& folder) {
    Option2_->setChecked(true);
    txtCesta_->setText(folder);
    ApplyPlaceOption();
}

// Whatever text the folder chooser returns replaces the path.
void Form2::ChoosePath() {
    txtCesta_->setText(
        context_.prompt.ChooseFolder(this, QStringLiteral("Vyberte složku určenou pro scan")));
}

// The volume is named by the combo item's data, not its shown text. The filter is the list as
// shown (sorted by ShowScheme), not a fresh read of the file. allTags needs both boxes: Mp3 off
// with AllTags still ticked but disabled gives false.
ScanRequest Form2::Request() const {
    ScanRequest request = Option1_->isChecked() ? VolumeScan(drvJednotka_->currentData().toString())
                                                : FolderScan(txtCesta_->text());
    for (int row = 0; row < lstScheme_->count(); ++row) {
        request.options.filter.push_back(lstScheme_->item(row)->text().toStdString());
    }
    request.options.info = chkInfo_->isChecked();
    request.options.mp3 = chkMp3_->isChecked();
    request.options.allTags = chkMp3_->isChecked() && chkAllTags_->isChecked();
    request.options.notSub = chkNotSub_->isChecked();
    request.options.ignoreEmpty = chkIgnore_->isChecked();
    request.options.archives = chkArchives_->isChecked();
    request.options.fingerprints = chkFingerprints_->isChecked();
    request.options.details = chkDetails_->isChecked();
    request.options.name = txtName_->text().toStdString();
    request.saveAfterScan = chkAutoSave_->isChecked();
    return request;
}

// The checks run in order, and each one that fails shows its message and returns before storing or
// scanning. Only the folder path's emptiness is checked here.
void Form2::Start() {
    const auto refuse = [this](const QString& text, const QString& title, QMessageBox::Icon icon) {
        context_.prompt.Message(this, {text, title, icon, QMessageBox::Ok});
    };
    // A filter must be selected and must list at least one extension; with no schemes the index is
    // -1.
    if (cmbSchemeList_->currentIndex() < 0 || lstScheme_->count() == 0) {
        refuse(QString::fromUtf8(messages::kNoFilterEntries), QStringLiteral("Chyba"),
               QMessageBox::NoIcon);
        return;
    }
    if (Option2_->isChecked() && txtCesta_->text().isEmpty()) {
        refuse(QStringLiteral("Definujte cestu pro scan"), QStringLiteral("Chyba"),
               QMessageBox::NoIcon);
        return;
    }
    if (chkAutoSave_->isChecked() && txtName_->text().isEmpty()) {
        refuse(QStringLiteral("V případě, že si přejete automaticky uložit nový záznam, musíte "
                              "definovat předem jeho jméno"),
               QStringLiteral("Upozornění"), QMessageBox::Information);
        return;
    }
    // The switches are stored before the scan runs, so they are kept even when the scan is
    // cancelled.
    if (Check2_->isChecked()) {
        StoreSwitches();
    }
    scanner_.RunScan(Request());
    // The flag is cleared here, so the next Start begins clean.
    if (scanner_.ScanAborted()) {
        scanner_.ClearScanAborted();
        hide();
        return;
    }
    // Stays open only for autosave with rescan. Autosave and ScanAgain both ticked keeps it shown;
    // ScanAgain ticked without autosave (so disabled) still hides it.
    if (!(chkAutoSave_->isChecked() && chkScanAgain_->isChecked())) {
        hide();
    }
}

// Unlike the close box, Cancel stores the switches when Check2 is on.
void Form2::Cancel() {
    if (Check2_->isChecked()) {
        StoreSwitches();
    }
    Unload();
}

void Form2::StoreSwitches() {
    for (const Switch& item : Switches()) {
        context_.settings.Write(kSettingsApplication, QStringLiteral("Scan"),
                                QString::fromLatin1(item.key), SwitchValue(item.box));
    }
}

// QDialog's own reject would only hide the dialog; routing Escape here stores the switches and
// unloads.
void Form2::reject() {
    Cancel();
}

// Accepted, so the window does close.
void Form2::closeEvent(QCloseEvent* event) {
    // The close box stores nothing.
    Unload();
    event->accept();
}

// The flag turns any later call into a no-op. deleteLater waits for the event loop, so callers
// still on the stack, such as ShowScheme after FilterFailed, can return without touching a deleted
// object.
void Form2::Unload() {
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    hide();
    deleteLater();
}

// Asked of the context on every call, never cached.
std::filesystem::path Form2::SchemesFile() const {
    return context_.Files().schemes;
}

// Callers must return straight after this, because the dialog is on its way out.
void Form2::FilterFailed(int errorNumber) {
    context_.prompt.Message(this, {QString::fromStdString(messages::SchemesError(errorNumber)),
                                   QStringLiteral("Chyba"), QMessageBox::Critical});
    Unload();
}

// Both lists are cleared before the error is checked, so a failed read leaves them empty and Start
// refuses.
void Form2::ReloadSchemes() {
    const SchemesRead read = ReadSchemes(SchemesFile());
    {
        // Blocked, so clearing does not emit currentIndexChanged and make ShowScheme read the file
        // again.
        const QSignalBlocker quiet(cmbSchemeList_);
        cmbSchemeList_->clear();
        lstScheme_->clear();
    }
    if (read.errorNumber != 0) {
        FilterFailed(read.errorNumber);
        return;
    }
    {
        const QSignalBlocker quiet(cmbSchemeList_);
        for (const std::string& name : SchemeNames(read.lines)) {
            cmbSchemeList_->addItem(QString::fromStdString(name));
        }
        // The first scheme is selected after any reload, including after a create or a delete.
        cmbSchemeList_->setCurrentIndex(cmbSchemeList_->count() > 0 ? 0 : -1);
    }
    if (cmbSchemeList_->count() > 0) {
        // Called directly because the combo's signals were blocked while it was filled.
        ShowScheme(0);
    }
}

// Reads the file on every call. The combo row is passed on as the scheme's position in the file,
// so combo rows must stay in the order SchemeNames gives them. An index of -1 leaves the list
// empty.
void Form2::ShowScheme(int index) {
    lstScheme_->clear();
    const SchemesRead read = ReadSchemes(SchemesFile());
    if (read.errorNumber != 0) {
        FilterFailed(read.errorNumber);
        return;
    }
    if (index < 0) {
        return;
    }
    // Sorted, so list rows need not match the entries' order in the file.
    for (const std::string& entry :
         SortedSchemeEntries(SchemeEntries(read.lines, static_cast<std::size_t>(index)))) {
        lstScheme_->addItem(QString::fromStdString(entry));
    }
}

void Form2::DeleteSelectedScheme() {
    const int index = cmbSchemeList_->currentIndex();
    if (cmbSchemeList_->count() == 0 || index < 0) {
        return;
    }
    // Any answer but Yes, the close box included, leaves the scheme in place.
    if (context_.prompt.Message(this, {QStringLiteral("Opravdu smazat?"),
                                       QStringLiteral("Smazat..."), QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes) {
        return;
    }
    if (const int error = DeleteScheme(SchemesFile(), static_cast<std::size_t>(index));
        error != 0) {
        FilterFailed(error);
        return;
    }
    ReloadSchemes();
}

void Form2::CreateNewScheme() {
    const QString name = context_.prompt.Input(this, QStringLiteral("Jméno pro nové schéma: "),
                                               QStringLiteral("Nové schéma"), QString());
    // An empty answer creates nothing.
    if (name.isEmpty()) {
        return;
    }
    if (const int error = CreateScheme(SchemesFile(), name.toStdString()); error != 0) {
        FilterFailed(error);
        return;
    }
    ReloadSchemes();
}

void Form2::AddExtensionToScheme() {
    const int index = cmbSchemeList_->currentIndex();
    if (cmbSchemeList_->count() == 0 || index < 0) {
        return;
    }
    const QString extension = context_.prompt.Input(this, QStringLiteral("Zadejte příponu"),
                                                    QStringLiteral("Přidat..."), QString());
    if (extension.isEmpty()) {
        return;
    }
    const ExtensionAddResult added =
        AddExtension(SchemesFile(), static_cast<std::size_t>(index), extension.toStdString());
    if (added.errorNumber != 0) {
        FilterFailed(added.errorNumber);
        return;
    }
    // A duplicate leaves the file and the list as they were.
    if (added.outcome == ExtensionAddOutcome::AlreadyListed) {
        context_.prompt.Message(this, {QStringLiteral("Tato přípona již v seznamu existuje"),
                                       QStringLiteral("Chyba"), QMessageBox::Warning});
        return;
    }
    // Shown again from the file, so the new extension lands in its sorted place.
    ShowScheme(cmbSchemeList_->currentIndex());
}

void Form2::DeleteSelectedExtension() {
    const QListWidgetItem* entry = lstScheme_->currentItem();
    // A current item can exist without being selected; only a highlighted entry is deleted.
    if (entry == nullptr || !entry->isSelected()) {
        return;
    }
    const int index = cmbSchemeList_->currentIndex();
    if (index < 0) {
        return;
    }
    // The entry is named by its text, because the sorted rows do not give its position in the
    // file.
    const int error = DeleteExtension(SchemesFile(), static_cast<std::size_t>(index),
                                      entry->text().toStdString());
    if (error != 0) {
        FilterFailed(error);
        return;
    }
    ShowScheme(cmbSchemeList_->currentIndex());
}

} // namespace kartotex
