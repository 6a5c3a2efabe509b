/*
 * Builds the find window as two pages under a tab bar: one page searches names and comments, the
 * other Mp3 tags, and three options below apply to both. Settings() reads the widgets back into a
 * FindSettings, taking the text and target from the tab shown. "&Vyhledat" emits SearchRequested
 * before hiding the window, so a slot can still call Settings() and the entries stay for the next
 * ShowFinder(). Every close goes through closeEvent and emits Discarded. Only the list switch
 * persists, and it is written to the settings store each time it toggles.
 */
#include "gui/search/Form6.h"

#include "gui/shared/CentreOnScreen.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace kartotex {
namespace {

// The check box is owned by `parent`, so Qt deletes it with the window.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, const QString& tip,
                        bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    box->setChecked(checked);
    return box;
}

const QString kSection = QStringLiteral("Find");
const QString kResultsInList = QStringLiteral("ResultsInList");

// Only the stored text "1" counts as on, and a value never written reads as "0", so a first run
// starts with the switch off.
bool ReadResultsInList(const SettingsStore& settings) {
    return settings.Read(kSettingsApplication, kSection, kResultsInList, QStringLiteral("0")) ==
           QLatin1String("1");
}

void WriteResultsInList(SettingsStore& settings, bool on) {
    settings.Write(kSettingsApplication, kSection, kResultsInList,
                   on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// The flags leave a title bar with only a close button. Members are built in declaration order, so
// Pic1_ and Pic2_ exist before the widgets they parent, and pages_ stays null until the body
// creates it.
Form6::Form6(SettingsStore& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      TabStrip1_(new QTabBar(this)), Pic1_(new QWidget(this)), Pic2_(new QWidget(this)),
      Text1_(new QLineEdit(Pic1_)),
      Check1_(MakeCheckBox(Pic1_, "Check1", QStringLiteral("Prohledat komentáíře"),
                           QStringLiteral("Je-li zaškrtnuto, jsou prohledávány i komentáře"),
                           true)),
      txtSearchMp3_(new QLineEdit(Pic2_)), optVse_(new QRadioButton(QStringLiteral("Vše"), Pic2_)),
      optTitul_(new QRadioButton(QStringLiteral("Titul"), Pic2_)),
      optInterpret_(new QRadioButton(QStringLiteral("Interpret"), Pic2_)),
      optAlbum_(new QRadioButton(QStringLiteral("Album"), Pic2_)),
      optComment_(new QRadioButton(QStringLiteral("Komentář"), Pic2_)),
      chkCele_(MakeCheckBox(this, "chkCele", QStringLiteral("Pouze celá slova"),
                            QStringLiteral("Je-li zaškrtnuto, jsou vyhledávána pouze celá slova"),
                            false)),
      chkAll_(MakeCheckBox(this, "chkAll", QStringLiteral("Prohledat všechny záznamy"),
                           QStringLiteral("Mají se prohledávat všechny záznamy (pokud ne, bude "
                                          "prohledán pouze aktuální)"),
                           false)),
      chkList_(MakeCheckBox(this, "chkList", QStringLiteral("Zobrazit výsledky v seznamu"),
                            QStringLiteral("Je-li zaškrtnuto, ukáže hledání ve všech záznamech "
                                           "nalezené položky v seznamu"),
                            ReadResultsInList(settings))),
      Command1_(new QPushButton(QStringLiteral("&Vyhledat"), this)),
      Command2_(new QPushButton(QStringLiteral("&Zrušit"), this)) {
    setObjectName(QStringLiteral("Form6"));
    // Each toggle is written at once, not when a search starts; the lambda holds `settings` by
    // reference, so the store must outlive the window.
    connect(chkList_, &QCheckBox::toggled, this,
            [&settings](bool checked) { WriteResultsInList(settings, checked); });
    setWindowTitle(QStringLiteral("Najít"));

    TabStrip1_->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1_->addTab(QStringLiteral("&Soubory a složky"));
    TabStrip1_->addTab(QStringLiteral("&Mp3"));
    connect(TabStrip1_, &QTabBar::currentChanged, this, &Form6::ShowPage);

    Pic1_->setObjectName(QStringLiteral("Pic1"));
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setToolTip(QStringLiteral("Zde vepište řetězec pro vyhledávání"));
    auto* page1 = new QVBoxLayout(Pic1_);
    page1->addWidget(new QLabel(QStringLiteral("Hledaný řetězec:"), Pic1_));
    page1->addWidget(Text1_);
    page1->addWidget(Check1_);
    page1->addStretch();

    Pic2_->setObjectName(QStringLiteral("Pic2"));
    txtSearchMp3_->setObjectName(QStringLiteral("txtSearchMp3"));
    txtSearchMp3_->setToolTip(
        QStringLiteral("Zde vložte řetězec pro vyhledání (jméno skladby, alba atd..)"));
    auto* page2 = new QGridLayout(Pic2_);
    page2->addWidget(txtSearchMp3_, 0, 0, 1, 3);
    // The field fills row 0 across three columns, so numbering cells from 3 places each option at
    // (cell/3, cell%3): Vše (1,0), Titul (1,1), Interpret (1,2), Album (2,0), Komentář (2,1).
    int cell = 3;
    for (const auto& [option, name] :
         {std::pair{optVse_, "optVse"}, std::pair{optTitul_, "optTitul"},
          std::pair{optInterpret_, "optInterpret"}, std::pair{optAlbum_, "optAlbum"},
          std::pair{optComment_, "optComment"}}) {
        option->setObjectName(QString::fromLatin1(name));
        page2->addWidget(option, cell / 3, cell % 3);
        ++cell;
    }
    // The options share Pic2_ as parent, so Qt makes them exclusive; Vše starts chosen, which
    // Settings() reads as FindTarget::Mp3All.
    optVse_->setChecked(true);

    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setToolTip(QStringLiteral("Začne vyhledávání"));
    // As the default button it takes Enter from either text field; Command2_ opts out, so Enter
    // never cancels.
    Command1_->setDefault(true);
    // The signal goes out before hide() while the widgets still hold the query; hiding does not
    // reach closeEvent, so Discarded is not emitted and the entries survive.
    connect(Command1_, &QPushButton::clicked, this, [this] {
        emit SearchRequested();
        hide();
    });
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command2_->setToolTip(QStringLiteral("Uzavře toto dialogové okno"));
    Command2_->setAutoDefault(false);
    connect(Command2_, &QPushButton::clicked, this, &QWidget::close);

    // One place for both pages, as large as the larger one, so the window keeps its size.
    pages_ = new QStackedWidget(this);
    pages_->addWidget(Pic1_);
    pages_->addWidget(Pic2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1_);
    layout->addWidget(pages_);
    layout->addWidget(chkCele_);
    layout->addWidget(chkAll_);
    layout->addWidget(chkList_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    layout->addLayout(buttons);
    ShowPage(0);
    // The stacked widget's size hint covers its larger page, so the fixed size holds when the tab
    // changes.
    setFixedSize(sizeHint());
}

// The three shared check boxes are read whatever the page; searchComments is set only from page
// one and keeps its FindQuery default on the Mp3 page.
FindSettings Form6::Settings() const {
    FindSettings chosen;
    chosen.query.wholeField = chkCele_->isChecked();
    chosen.allRecords = chkAll_->isChecked();
    chosen.resultsInList = chkList_->isChecked();
    if (TabStrip1_->currentIndex() == 0) {
        chosen.query.text = Text1_->text().toStdString();
        chosen.query.searchComments = Check1_->isChecked();
        chosen.query.target = FindTarget::NamesAndComments;
        return chosen;
    }
    chosen.query.text = txtSearchMp3_->text().toStdString();
    // The first checked option in this order wins, and with none checked the target falls back to
    // FindTarget::Mp3All.
    chosen.query.target = optTitul_->isChecked()       ? FindTarget::Mp3Title
                          : optInterpret_->isChecked() ? FindTarget::Mp3Artist
                          : optAlbum_->isChecked()     ? FindTarget::Mp3Album
                          : optComment_->isChecked()   ? FindTarget::Mp3Comment
                                                       : FindTarget::Mp3All;
    return chosen;
}

// The window is centred on the primary screen on each call, then raised and activated, and the
// cursor goes to the text field of the page shown.
void Form6::ShowFinder() {
    CentreOnScreen(*this, QGuiApplication::primaryScreen());
    show();
    raise();
    activateWindow();
    (pages_->currentWidget() == Pic2_ ? txtSearchMp3_ : Text1_)->setFocus();
}

void Form6::ShowPage(int tab) {
    pages_->setCurrentWidget(tab == 1 ? Pic2_ : Pic1_);
}

void Form6::reject() {
    // Escape acts as "&Zrušit", which closes rather than hides.
    close();
}

// "&Zrušit", Escape and the frame's close button all reach this; accepting lets the close go
// ahead, and Discarded tells the owner the held values are gone.
void Form6::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Discarded();
}

} // namespace kartotex
