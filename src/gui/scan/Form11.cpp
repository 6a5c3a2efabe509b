/*
 * Runs the new-record wizard: nine pages in a stacked widget, moved through by wizardStep_ from 1
 * to 9, with page index equal to step minus one. Next checks the place on step 3 and the filter on
 * step 4. It fills the summary on entering step 7 and starts the scan on entering step 8; once the
 * scanner returns, step 9 offers Konec. The filter names and entries are read from the schemes
 * file on load and again on each choice of filter, and a failed read reports the error and ends
 * the wizard. Every way out goes through Unload, which acts only once.
 */
#include "gui/scan/Form11.h"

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
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

// Steps count from 1, so the summary, scan and last steps show pages 6, 7 and 8 of the stack.
constexpr int kPageCount = 9;
constexpr int kSummaryStep = 7;
constexpr int kScanStep = 8;
constexpr int kLastStep = 9;
// The width of the pages' texts, in average characters.
constexpr int kPageWidthInCharacters = 62;

// Word wrap matters beyond looks: BuildLayout measures each page by its height at a fixed width,
// which only wrapped labels grow to fit.
QLabel* Text(const char* text, QWidget* page) {
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->setWordWrap(true);
    return label;
}

// Restores the forward caption after the summary step has set it to "Start".
QString NextCaption() {
    return QStringLiteral("Další >");
}

} // namespace

// CustomizeWindowHint with only a title hint gives a title bar with no close button. The fields
// are built here parentless in spirit and are only placed on their pages by BuildPages.
Form11::Form11(AppContext& context, ScanController& scanner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context), scanner_(scanner), pages_(Named(new QStackedWidget(this), "Pages")),
      txtName_(Named(new QLineEdit(QStringLiteral("Nový záznam"), this), "txtName",
                     "Zde napište jméno záznamu")),
      optDisk_(Named(new QRadioButton(QStringLiteral("Celý disk"), this), "optDisk",
                     "Bude prohledán vybraný disk")),
      Drive1_(Named(new QComboBox(this), "Drive1", "Disk určený pro scan")),
      optFolder_(Named(new QRadioButton(QStringLiteral("Složka"), this), "optFolder",
                       "Bude prohledána zadaná složka")),
      txtCesta_(Named(new QLineEdit(this), "txtCesta", "Složka určená pro scan")),
      cmdNalistuj_(Named(new QPushButton(QStringLiteral("Nalistovat"), this), "cmdNalistuj",
                         "Nalistuje složku")),
      cmbSchemeList_(Named(new QComboBox(this), "cmbSchemeList", "Seznam filtrů")),
      lstScheme_(Named(new QListWidget(this), "lstScheme", "Výpis filtru")),
      Check1_(Named(new QCheckBox(QStringLiteral("Ignorovat prázdné adresáře"), this), "Check1")),
      Check2_(Named(new QCheckBox(QStringLiteral("Ukládat informace o Mp3"), this), "Check2")),
      chkAllTags_(Named(new QCheckBox(QStringLiteral("Číst značky všech zvukových formátů"), this),
                        "chkAllTags",
                        "Do záznamu zapíše také značky ID3v2 a značky souborů FLAC, Ogg, Opus, "
                        "M4A, WMA, APE, WAV a AIFF")),
      Check3_(Named(new QCheckBox(QStringLiteral("Neprohledávat podadresáře"), this), "Check3")),
      chkArchives_(Named(new QCheckBox(QStringLiteral("Obsah archivů"), this), "chkArchives")),
      chkDetails_(
          Named(new QCheckBox(QStringLiteral("Údaje fotografií a videí"), this), "chkDetails")),
      chkFingerprints_(Named(new QCheckBox(QStringLiteral("Spočítat otisky obsahu souborů"), this),
                             "chkFingerprints")),
      Check4_(
          Named(new QCheckBox(QStringLiteral("Ukládat informace do komentáře"), this), "Check4")),
      txtSouhrn_(Named(new QPlainTextEdit(this), "txtSouhrn",
                       "Ukazuje Vaše volby, které jste zadal průvodci")),
      // Alt+P, as "&Zrušit" has Alt+Z.
      cmdZpet_(Named(new QPushButton(QStringLiteral("< Z&pět"), this), "cmdZpet",
                     "Vráti se o jeden krok zpět")),
      cmdDalsi_(Named(new QPushButton(QStringLiteral("&Další >"), this), "cmdDalsi",
                      "Přejde na další krok")),
      cmdStorno_(
          Named(new QPushButton(QStringLiteral("&Zrušit"), this), "cmdStorno", "Ukončí průvodce")) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Průvodce vytvořením nového záznamu"));
    setModal(false);
    // BuildPages has to come first, because BuildLayout measures the finished pages. Loading may
    // already end the wizard, and that is harmless here because deletion is deferred. The handlers
    // are connected last, so filling the lists and setting the first radio fires none of them.
    BuildPages();
    BuildLayout();
    Loading();
    ConnectControls();
}

void Form11::BuildPages() {
    // Each page is named by the count before it is added, so the pages are Page0 to Page8, one
    // below their steps.
    const auto addPage = [this] {
        auto* page = new QWidget(pages_);
        page->setObjectName(QStringLiteral("Page%1").arg(pages_->count()));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        pages_->addWidget(page);
        return std::pair{page, layout};
    };
    // Gives a caption-and-control row, with the control taking all the spare width, for the caller
    // to add to its page.
    const auto withLabel = [](const char* caption, QWidget* control, QWidget* page) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QString::fromUtf8(caption), page);
        label->setBuddy(control);
        row->addWidget(label);
        row->addWidget(control, 1);
        return row;
    };

    {
        // Step 1 holds only texts, so focus goes to Další.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Tento průvodce vám pomůže vytvořit nový záznam média, nebo "
                               "složky, kterou si vyberete.",
                               page));
        layout->addWidget(Text("Nový záznam se vytovří nascanováním (prohledáním) vybraného "
                               "objektu a následnou filtrací souborů a složek v něm. Celý tento "
                               "proces je automatizovaný, vy tedy pouze nastavíte parametry scanu "
                               "(filtr souborů).",
                               page));
        layout->addWidget(Text("Tvorbu nového záznamu můžete začít klepnutím na tlačítko Další. "
                               "Stiskem tlačítka Storno ukončíte tohoto průvodce.",
                               page));
        layout->addStretch();
    }
    {
        // Step 2: the record's name.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Napište prosím jméno nového záznamu. Toto jméno bude uvedeno v "
                               "kořenu stromu a pokud budete chtít, bude použito i jako jméno pro "
                               "uložení.",
                               page));
        layout->addLayout(withLabel("Jméno záznamu:", txtName_, page));
        layout->addStretch();
    }
    {
        // Step 3: disk or folder. Focus goes to whichever radio is checked.
        auto [page, layout] = addPage();
        layout->addWidget(
            Text("Přejete si scanovat celý disk, nebo poiuze vybranou složku?", page));
        layout->addWidget(Text("Pokud chcete scanovat disk, vyberte položku \"Celý Disk\" a poté "
                               "vyberte jednotku ze seznamu",
                               page));
        layout->addWidget(Text("V opačném případě vyberte položku \"Složka\". Do textového pole "
                               "můžete napsat cestu ke složce, nebo použít tlačítko "
                               "\"Nalistovat\".",
                               page));
        // The drive list spans two columns, so it ends where the folder field and its browse
        // button end.
        auto* place = new QGridLayout;
        place->addWidget(optDisk_, 0, 0);
        place->addWidget(Drive1_, 0, 1, 1, 2);
        place->addWidget(optFolder_, 1, 0);
        place->addWidget(txtCesta_, 1, 1);
        place->addWidget(cmdNalistuj_, 1, 2);
        place->setColumnStretch(1, 1);
        layout->addLayout(place);
        layout->addStretch();
    }
    {
        // Step 4: the filter. The list takes the page's spare height.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Nyní určíte filtr scanování. Je to seznam přípon souborů, které "
                               "se při prohledávání složky uloží do vašeho záznamu.",
                               page));
        layout->addWidget(Text("Nyní si vyberte ze seznamu filtrů ten, který vám nejlépe "
                               "vyhovuje (např. podle typu CD).",
                               page));
        layout->addLayout(withLabel("Filtr:", cmbSchemeList_, page));
        auto* listCaption = new QLabel(QStringLiteral("Seznam přípon"), page);
        listCaption->setBuddy(lstScheme_);
        layout->addWidget(listCaption);
        layout->addWidget(lstScheme_, 1);
    }
    {
        // Step 5: audio tags and empty folders.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Pokud si přejete do Vašeho záznamu zahrnout také informace o mp3 "
                               "skladbách (jméno, interpret, album), neboli ID3 TAGy, zaškrtňětte "
                               "následující polířko",
                               page));
        layout->addWidget(Check2_);
        auto* allTags = new QHBoxLayout;
        allTags->addSpacing(20); // belongs to Check2
        allTags->addWidget(chkAllTags_);
        layout->addLayout(allTags);
        layout->addSpacing(12);
        layout->addWidget(Text("Jak už bylo řečeno, při scanování se do výsledného záznamu "
                               "ukládají pouze soubory, odpovídající určitému filtru. Tak se může "
                               "stát, že některé adresáře budou v důsledku toho prázdné. Pokud si "
                               "přejete takovéto adresáře automaticky vynechak, zaškrtněte "
                               "následující políčko",
                               page));
        layout->addWidget(Check1_);
        layout->addStretch();
    }
    {
        // Step 6: the root's comment, subfolders, archives, media details and fingerprints.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Pokud si přejete, mohou se do komentáře, který přísluší kořenu "
                               "stromu, uložit podrobné informace o scanu. Např. datum a čas, "
                               "filtr a nastavení přepínačů. Pro povolení této volby zaškrtněte "
                               "následující políčko.",
                               page));
        layout->addWidget(Check4_);
        layout->addSpacing(12);
        layout->addWidget(Text("Přejete si, aby se ve Vámi vybraném místě (disku, složce), "
                               "prohledávaly také podadresáře? Pokud si to nepřejete (tzn, že "
                               "podadresáře se prohledávat nebudou), zaškrtněte následující "
                               "políčko.",
                               page));
        layout->addWidget(Check3_);
        layout->addSpacing(12);
        layout->addWidget(Text("Mají se do záznamu zapsat také soubory a složky uvnitř archivů "
                               "(zip, 7z, rar, tar, iso, cab)? Archivy se přitom nerozbalují, "
                               "jen se přečte jejich obsah. Pokud ano, zaškrtněte následující "
                               "políčko.",
                               page));
        layout->addWidget(chkArchives_);
        layout->addWidget(Text("Má se u fotografií zapsat datum pořízení, fotoaparát a rozměry, "
                               "u videí délka a rozměry a u zvuků délka? Pokud ano, zaškrtněte "
                               "následující políčko.",
                               page));
        layout->addWidget(chkDetails_);
        layout->addWidget(Text("Otisk obsahu souboru pozná shodné soubory i na různých médiích "
                               "a poškozený soubor při ověření média. Spočítá se čtením celého "
                               "obsahu každého souboru, takže scan trvá déle.",
                               page));
        layout->addWidget(chkFingerprints_);
        layout->addStretch();
    }
    {
        // Step 7: the summary, filled on entering the step.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Nyní je připraveno pro započetí scanu. Veškeré nastavení si "
                               "můžete zkontrolovat v tomto okně.",
                               page));
        layout->addWidget(txtSouhrn_, 1);
        layout->addWidget(Text("Pokud něco nevyhovuje, tlačítkem Zpět se můžete vrátit na "
                               "předchozí karty a nastavení změnit.",
                               page));
        layout->addWidget(
            Text("Samotné scanování můžete spustit kliknutím na tlačítko Start.", page));
    }
    {
        // Step 8: shown while the scan runs.
        auto [page, layout] = addPage();
        layout->addWidget(Text("Nyní probíhá scanování...", page));
        layout->addStretch();
    }
    {
        // Step 9: the end, reached whatever the scan's outcome.
        auto [page, layout] = addPage();
        QLabel* congratulation = Named(Text("Blahopřeji!", page), "lblBlahoprani");
        QFont larger = congratulation->font();
        larger.setBold(true);
        // Makes the congratulation bold at half again the usual point size, e.g. 9 pt becomes 13.5
        // pt.
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        congratulation->setFont(larger);
        layout->addWidget(congratulation);
        layout->addWidget(Text("Právě jste vytvořil nový záznam. Po zavření tohoto průvodce jej "
                               "můžete uložit buď kliknutím na ikonu \"Uložit\", nebo v menu "
                               "\"Záznam\"/ \"Uložit\".",
                               page));
        layout->addWidget(Text("Klepnutím na tlačítko Konec ukončíte tohoto průvodce.", page));
        layout->addStretch();
    }
}

void Form11::BuildLayout() {
    // These states match optDisk_ being checked, and have to be set by hand because
    // ApplyPlaceOption is not yet connected.
    txtCesta_->setEnabled(false);
    cmdNalistuj_->setEnabled(false);
    chkAllTags_->setEnabled(false); // until Check2 is checked
    optDisk_->setChecked(true);
    txtSouhrn_->setReadOnly(true);
    txtSouhrn_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Gives the read-only summary the window's background, so it does not look like a field to
    // type in.
    QPalette grey = txtSouhrn_->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    txtSouhrn_->setPalette(grey);
    // Two columns of entries, in file order.
    lstScheme_->setFlow(QListView::TopToBottom);
    lstScheme_->setWrapping(true);
    lstScheme_->setResizeMode(QListView::Adjust);
    lstScheme_->setSortingEnabled(false);
    // Keeps the combo at least 18 characters wide whatever the volume texts are.
    Drive1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Drive1_->setMinimumContentsLength(18);
    // There is no step before step 1.
    cmdZpet_->setEnabled(false);
    // Without auto-default on Zpět and Zrušit, Enter always presses Další, even when one of them
    // has focus.
    cmdZpet_->setAutoDefault(false);
    cmdStorno_->setAutoDefault(false);
    cmdDalsi_->setDefault(true);

    // A fixed page width lets the texts wrap the same on every page; with an average character of
    // 7 pixels it is 434 pixels.
    const int pageWidth = fontMetrics().averageCharWidth() * kPageWidthInCharacters;
    pages_->setFixedWidth(pageWidth);
    // Each cell is half of the list's inside width less 8 pixels, so two columns fit. With a
    // 434-pixel page and a 1-pixel frame that is (434 - 2) / 2 - 8 = 208 pixels, and a line of
    // text plus 4 pixels high.
    lstScheme_->setGridSize(
        QSize((pageWidth - 2 * lstScheme_->frameWidth()) / 2 - 8, fontMetrics().height() + 4));

    auto* picture = Named(new QLabel(this), "Picture1");
    picture->setPixmap(ToolPicture(QStringLiteral("wizard")).pixmap(QSize(96, 96)));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setMargin(12);
    picture->setAutoFillBackground(true);
    picture->setBackgroundRole(QPalette::Dark);

    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addSpacing(8);
    body->addWidget(pages_, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdZpet_);
    buttons->addWidget(cmdDalsi_);
    buttons->addSpacing(12);
    buttons->addWidget(cmdStorno_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Room for the longest page with every text wrapped to the pages' width.
    int tallest = 0;
    for (int index = 0; index < pages_->count(); ++index) {
        QWidget* page = pages_->widget(index);
        // A layout without height-for-width gives -1, which max passes over.
        tallest = std::max(tallest, page->layout()->heightForWidth(pageWidth));
    }
    // At least 18 text lines, so a short set of pages still leaves the summary and filter lists
    // room.
    pages_->setMinimumHeight(std::max(tallest, 18 * fontMetrics().height()));
    // Fixing the size to the measured hint keeps every page from making the window jump as the
    // steps change.
    setFixedSize(sizeHint());
}

void Form11::ConnectControls() {
    // Tab goes down each page, then along the buttons.
    const std::array<QWidget*, 20> tabOrder{
        txtName_,         optDisk_,       Drive1_,    optFolder_,   txtCesta_,
        cmdNalistuj_,     cmbSchemeList_, lstScheme_, Check2_,      chkAllTags_,
        Check1_,          Check4_,        Check3_,    chkArchives_, chkDetails_,
        chkFingerprints_, txtSouhrn_,     cmdZpet_,   cmdDalsi_,    cmdStorno_};
    // Chains each pair in turn, so the order runs through all 20 widgets.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    // Only enables or disables chkAllTags_; its check mark stays, which Request and Summary allow
    // for.
    connect(Check2_, &QCheckBox::toggled, chkAllTags_, &QWidget::setEnabled);
    connect(cmdDalsi_, &QPushButton::clicked, this, &Form11::Next);
    connect(cmdZpet_, &QPushButton::clicked, this, &Form11::Back);
    connect(cmdStorno_, &QPushButton::clicked, this, &Form11::Cancel);
    connect(cmdNalistuj_, &QPushButton::clicked, this, &Form11::ChooseFolder);
    connect(optDisk_, &QRadioButton::toggled, this, &Form11::ApplyPlaceOption);
    // Each change of filter reads the schemes file again, so the list always shows what the file
    // holds now.
    connect(cmbSchemeList_, &QComboBox::currentIndexChanged, this, &Form11::ShowScheme);
}

void Form11::Loading() {
    // Reading the schemes file is done before anything else; a failure here ends the wizard before
    // any page is shown.
    const SchemesRead read = ReadSchemes(context_.Files().schemes);
    if (read.errorNumber != 0) {
        FiltersFailed(read.errorNumber);
        return;
    }
    {
        // Keeps ShowScheme from running for each added name; it is called once below.
        const QSignalBlocker quiet(cmbSchemeList_);
        for (const std::string& name : SchemeNames(read.lines)) {
            cmbSchemeList_->addItem(QString::fromStdString(name));
        }
        // Selects the first filter, or nothing when the file names none.
        cmbSchemeList_->setCurrentIndex(cmbSchemeList_->count() > 0 ? 0 : -1);
    }
    FillDriveList(Drive1_, context_.mountedVolumes());
    // Set before ShowScheme, which can end the wizard, and before ShowPage, which picks the page
    // from it.
    wizardStep_ = 1;
    ShowScheme(cmbSchemeList_->currentIndex());
    // ShowScheme reads the file again and may have failed and unloaded the wizard; a hidden,
    // doomed window should not take focus.
    if (!unloaded_) {
        ShowPage();
    }
}

void Form11::ShowScheme(int index) {
    // Clearing first means a failed read leaves an empty list.
    lstScheme_->clear();
    const SchemesRead read = ReadSchemes(context_.Files().schemes);
    if (read.errorNumber != 0) {
        FiltersFailed(read.errorNumber);
        return;
    }
    // With no filter chosen (-1) the list stays empty, which Next refuses on step 4.
    if (index >= 0) {
        for (const std::string& entry :
             SchemeEntries(read.lines, static_cast<std::size_t>(index))) {
            lstScheme_->addItem(QString::fromStdString(entry));
        }
    }
}

// Shows the error number's message and then ends the wizard, since it cannot go on without
// filters.
void Form11::FiltersFailed(int errorNumber) {
    context_.prompt.Message(this,
                            {QString::fromStdString(messages::WizardSchemesError(errorNumber)),
                             QStringLiteral("Chyba"), QMessageBox::Critical});
    Unload();
}

void Form11::ShowPage() {
    pages_->setCurrentIndex(wizardStep_ - 1);
    // Další stays usable up to the scan step; on step 9 it is disabled here and enabled again by
    // RunScan as Konec.
    cmdDalsi_->setEnabled(wizardStep_ <= kScanStep);
    cmdZpet_->setEnabled(wizardStep_ > 1);
    FirstControlOfPage()->setFocus();
    if (wizardStep_ == 2 && !txtName_->text().isEmpty()) {
        txtName_->setSelection(1, static_cast<int>(txtName_->text().size()));
    }
}

// Picks the widget that takes the keyboard when a step is shown.
QWidget* Form11::FirstControlOfPage() const {
    switch (wizardStep_) {
    case 2:
        return txtName_;
    case 3:
        // Focuses the checked radio, so the arrow keys move from the current choice.
        return optDisk_->isChecked() ? static_cast<QWidget*>(optDisk_) : optFolder_;
    case 4:
        return cmbSchemeList_;
    case 5:
        return Check2_;
    case 6:
        return Check4_;
    default: // a page of texts: the keyboard goes on with "Další", "Start" or "Konec"
        return cmdDalsi_;
    }
}

// Connected only to optDisk_; the two radios are exclusive, so choosing either one toggles
// optDisk_ and lands here.
void Form11::ApplyPlaceOption() {
    const bool disk = optDisk_->isChecked();
    Drive1_->setEnabled(disk);
    txtCesta_->setEnabled(!disk);
    cmdNalistuj_->setEnabled(!disk);
}

void Form11::ChooseFolder() {
    const QString chosen = context_.prompt.ChooseFolder(
        this, QStringLiteral("Nalistujte prosím složku, která se bude prohledávat"));
    // A cancelled chooser keeps what the field held.
    if (!chosen.isEmpty()) {
        txtCesta_->setText(chosen);
    }
}

void Form11::Back() {
    // Leaving the summary backwards has to undo its "Start" caption. Zpět is disabled during the
    // scan and on the last step, so it never steps back from them.
    cmdDalsi_->setText(NextCaption());
    --wizardStep_;
    ShowPage();
}

void Form11::Next() {
    // On the last step the button reads Konec and ends the wizard.
    if (wizardStep_ == kLastStep) {
        Unload();
        return;
    }
    cmdDalsi_->setText(NextCaption());
    const auto refuse = [this](const char* text) {
        context_.prompt.Message(this, {QString::fromUtf8(text), QStringLiteral("Chyba"),
                                       QMessageBox::NoIcon, QMessageBox::Ok});
    };
    // A disk scan needs no check here; a folder scan needs some text in the path, though it is not
    // checked that the path exists.
    if (wizardStep_ == 3 && optFolder_->isChecked() && txtCesta_->text().isEmpty()) {
        refuse("Určete prosím cíl vyhledávání. Buď vyberte celý disk, nebo určete složku");
        return;
    }
    // Refuses both when no filter is chosen and when the chosen filter has no entries.
    if (wizardStep_ == 4 && (cmbSchemeList_->currentIndex() < 0 || lstScheme_->count() == 0)) {
        refuse("Musíte vybrat filtr, podle kterého se bude řídit scan");
        return;
    }
    ++wizardStep_;
    ShowPage();
    // The summary is rebuilt each time step 7 is entered, so it shows any change made after going
    // back.
    if (wizardStep_ == kSummaryStep) {
        txtSouhrn_->setPlainText(Summary());
        cmdDalsi_->setText(QStringLiteral("Start"));
    } else if (wizardStep_ == kScanStep) {
        // The scan starts on entering step 8, right after its page is shown.
        RunScan();
    }
}

void Form11::RunScan() {
    // While the scan runs nothing can step, go back or cancel the wizard.
    for (QPushButton* button : {cmdZpet_, cmdStorno_, cmdDalsi_}) {
        button->setEnabled(false);
    }
    scanner_.RunScan(Request());
    // The last page follows whatever the outcome, a scan given up included.
    scanner_.ClearScanAborted();
    // Jumps straight to the last step, and only then re-enables the one button the last page
    // needs.
    wizardStep_ = kLastStep;
    ShowPage();
    cmdDalsi_->setText(QStringLiteral("Konec"));
    cmdDalsi_->setEnabled(true);
    cmdZpet_->setEnabled(false);
    cmdStorno_->setEnabled(false);
    cmdDalsi_->setFocus();
}

ScanRequest Form11::Request() const {
    // The drive list keeps mount points as its items' data, so the scan gets a mount point, not
    // the shown text.
    ScanRequest request = optDisk_->isChecked() ? VolumeScan(Drive1_->currentData().toString())
                                                : FolderScan(txtCesta_->text());
    std::vector<std::string> entries;
    for (int row = 0; row < lstScheme_->count(); ++row) {
        entries.push_back(lstScheme_->item(row)->text().toStdString());
    }
    // The page lists the filter in file order; the scan takes it in the order the new-record
    // dialog lists it, which the root's comment shows.
    request.options.filter = SortedSchemeEntries(std::move(entries));
    request.options.info = Check4_->isChecked();
    request.options.mp3 = Check2_->isChecked();
    // chkAllTags_ may still be checked while disabled after Check2_ was unchecked, so both are
    // tested.
    request.options.allTags = Check2_->isChecked() && chkAllTags_->isChecked();
    request.options.notSub = Check3_->isChecked();
    request.options.ignoreEmpty = Check1_->isChecked();
    request.options.archives = chkArchives_->isChecked();
    request.options.fingerprints = chkFingerprints_->isChecked();
    request.options.details = chkDetails_->isChecked();
    // The name goes as typed, even empty; the summary calls an empty one undefined.
    request.options.name = txtName_->text().toStdString();
    return request;
}

// Builds the text shown on step 7, which reflects exactly the choices Request turns into options.
// For example, a name and a folder give "Jméno\n<name>\n\nMísto prohledávání:
// \n<folder>\n\nFiltr:\n", then each entry followed by "; ".
QString Form11::Summary() const {
    const QString name = txtName_->text();
    QString text = QStringLiteral("Jméno\n") +
                   (name.isEmpty() ? QStringLiteral("Nebylo definováno") : name) +
                   QStringLiteral("\n\n");
    // For a disk this shows the drive's display text, while Request uses its mount point.
    text += QStringLiteral("Místo prohledávání: \n") +
            (optDisk_->isChecked() ? Drive1_->currentText() : txtCesta_->text()) +
            QStringLiteral("\n\n");
    text += QStringLiteral("Filtr:\n");
    for (int row = 0; row < lstScheme_->count(); ++row) {
        text += lstScheme_->item(row)->text() + QStringLiteral("; ");
    }
    text += QStringLiteral("\n\n");
    if (Check1_->isChecked()) {
        text += QStringLiteral("Prázdné adresáře budou ignorovány\n");
    }
    if (Check3_->isChecked()) {
        text += QStringLiteral("Podadresáře se nebudou prohledávat\n");
    }
    if (chkArchives_->isChecked()) {
        text += QStringLiteral("Do záznamu bude zapsán obsah archivů\n");
    }
    // The mp3 line is always written, saying yes or no; the other options appear only when
    // checked.
    text += Check2_->isChecked() ? QStringLiteral("Informace o mp3 budou ukládány\n")
                                 : QStringLiteral("Informace o mp3 skladbách se nebudou ukládat\n");
    if (Check2_->isChecked() && chkAllTags_->isChecked()) {
        text += QStringLiteral("Budou ukládány značky všech zvukových formátů\n");
    }
    if (chkDetails_->isChecked()) {
        text += QStringLiteral("Údaje fotografií, videí a zvuků budou zapsány\n");
    }
    if (chkFingerprints_->isChecked()) {
        text += QStringLiteral("Otisky obsahu souborů budou spočítány\n");
    }
    if (Check4_->isChecked()) {
        text += QStringLiteral("Do komentáře bude přidán výpis nastavení");
    }
    return text;
}

void Form11::Cancel() {
    // Past the first page the user has chosen something the wizard would throw away.
    if (wizardStep_ > 1 &&
        context_.prompt.Message(this, {QStringLiteral("Opravdu si přejete ukončit průvodce? "
                                                      "Zadané volby nebudou zachovány."),
                                       windowTitle(), QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes) {
        return;
    }
    Unload();
}

void Form11::Unload() {
    // The guard makes a second call do nothing, e.g. when both Loading's and ShowScheme's reads
    // fail, or a close event follows a cancel.
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    // Hides at once and defers deletion, so callers still on the stack, such as Loading in the
    // constructor, finish on a live object.
    hide();
    deleteLater();
    emit Ended();
}

// Esc cancels only while Zrušit is enabled; during the scan and on the last step it does nothing,
// and Konec is the way out.
void Form11::reject() {
    if (cmdStorno_->isEnabled()) {
        Cancel();
    }
}

void Form11::closeEvent(QCloseEvent* event) {
    // A close from the window system is refused, so the wizard ends only through its buttons. A
    // close from code ends it through Unload.
    if (event->spontaneous() && !unloaded_) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

} // namespace kartotex
