/*
 * Builds the modal properties dialog and fills it for one item. The dialog is a fixed-size grid of
 * caption and value labels, with a row of buttons under it. ShowItemProperties first runs Fill for
 * the general values, then FillDetails for the photo, video and sound lines, then sizes the
 * window, centres it and runs exec. The MP3 window Form7 is a child created once in the
 * constructor. Fill loads a song's tag into it before the button that opens it is enabled. Rows
 * whose text is empty, such as the archive row and the media rows, are hidden rather than left
 * blank.
 */
#include "gui/browse/Form5.h"

#include "core/app/ItemDetails.h"
#include "core/filetypes/ItemTypeText.h"
#include "core/store/ItemTable.h"
#include "gui/browse/Form7.h"
#include "gui/shared/CentreOnScreen.h"
#include "gui/shared/CoreText.h"
#include "gui/shared/NamedWidgets.h"
#include "gui/shared/Pictures.h"
#include "gui/shared/PlainText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartotex {
namespace {

// The label is fixed at this size and the pixmap at 196 is requested at the same size, so the icon
// is not stretched.
constexpr int kIconSize = 32;
// This is the minimum width of the name label. Column 1 of the grid takes it, so every value
// column is at least this wide.
constexpr int kValueWidth = 300;

} // namespace

Form5::Form5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      imgIcon_(MakeLabel(this, "imgIcon")),
      lblFileName_(MakeLabel(this, "lblFileName", {}, "Jméno souboru, či složky")),
      lblType_(MakeLabel(this, "lblType", {}, "Typ vybrané položky (soubor, složka)")),
      lblPath_(MakeLabel(this, "lblPath")), lblSize_(MakeLabel(this, "lblSize")),
      lblCreate_(MakeLabel(this, "lblCreate", {}, "Čas vytvoření")),
      lblChange_(MakeLabel(this, "lblChange", {}, "Čas poslední změny")),
      lblOpen_(MakeLabel(this, "lblOpen", {}, "Čas otevření")),
      Label7_(MakeLabel(this, "Label7", QStringLiteral("Archiv:"), "Archiv, v němž položka leží")),
      lblArchive_(MakeLabel(this, "lblArchive")),
      Label8_(
          MakeLabel(this, "Label8", QStringLiteral("Pořízeno:"), "Kdy byla fotografie pořízena")),
      lblTaken_(MakeLabel(this, "lblTaken")),
      Label9_(MakeLabel(this, "Label9", QStringLiteral("Fotoaparát:"))),
      lblCamera_(MakeLabel(this, "lblCamera")),
      Label10_(MakeLabel(this, "Label10", QStringLiteral("Rozměry:"), "Šířka × výška v pixelech")),
      lblPixels_(MakeLabel(this, "lblPixels")),
      Label11_(
          MakeLabel(this, "Label11", QStringLiteral("Délka:"), "Jak dlouho video či zvuk hraje")),
      lblDuration_(MakeLabel(this, "lblDuration")),
      cmdProperties_(new QPushButton(QStringLiteral("&Info o mp3"), this)),
      Form7_(new Form7(this)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Vlastnosti"));
    setModal(true);

    imgIcon_->setFixedSize(kIconSize, kIconSize);
    // With scaled contents, a pixmap of another size would still fill the 32×32 box.
    imgIcon_->setScaledContents(true);
    lblFileName_->setMinimumWidth(kValueWidth);
    // Word wrap lets a long location break into lines instead of widening the fixed-size window.
    lblPath_->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(imgIcon_, 0, 0);
    grid->addWidget(lblFileName_, 0, 1);
    // Each call puts a new caption label in column 0 and the given value label in column 1 of the
    // given row. The caption is not kept anywhere else.
    const auto addLine = [this, grid](int line, const char* name, const char* caption,
                                      const char* tooltip, QLabel* value) {
        grid->addWidget(MakeLabel(this, name, QString::fromUtf8(caption), tooltip), line, 0);
        grid->addWidget(value, line, 1);
    };
    addLine(1, "Label1", "Typ:", "Typ vybrané položky (soubor, složka)", lblType_);
    addLine(2, "Label2", "Umístění:", "Umístění vybrané(ho) souboru/složky", lblPath_);
    addLine(3, "Label3", "Velikost:", nullptr, lblSize_);
    addLine(4, "Label4", "Vytvořeno:", "Čas vytvoření", lblCreate_);
    addLine(5, "Label5", "Změněno:", "Čas poslední změny", lblChange_);
    addLine(6, "Label6", "Otevřeno:", "Čas otevření", lblOpen_);
    // These rows use the member captions so that their visibility can follow the values.
    grid->addWidget(Label7_, 7, 0);
    grid->addWidget(lblArchive_, 7, 1);
    lblArchive_->setWordWrap(true);
    grid->addWidget(Label8_, 8, 0);
    grid->addWidget(lblTaken_, 8, 1);
    grid->addWidget(Label9_, 9, 0);
    grid->addWidget(lblCamera_, 9, 1);
    grid->addWidget(Label10_, 10, 0);
    grid->addWidget(lblPixels_, 10, 1);
    grid->addWidget(Label11_, 11, 0);
    grid->addWidget(lblDuration_, 11, 1);

    cmdProperties_->setObjectName(QStringLiteral("cmdProperties"));
    cmdProperties_->setToolTip(QStringLiteral("Zobrazí informace o mp3 skladbě"));
    // Without auto-default, Enter goes to the Ok button even when this button has focus.
    cmdProperties_->setAutoDefault(false);
    // The button starts disabled; Fill enables it only for an MP3 song.
    cmdProperties_->setEnabled(false);
    // With Form7_ as the context object, the connection ends if that window is destroyed. Form7 is
    // centred on its own screen and runs a modal loop nested over this one.
    connect(cmdProperties_, &QPushButton::clicked, Form7_, [this] {
        CentreOnScreen(*Form7_, Form7_->screen());
        Form7_->exec();
    });

    auto* Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form5::CloseBoth);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdProperties_);
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // With a fixed-size constraint, the window takes the layout's size hint, so hidden rows shrink
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Both windows are hidden. reject ends the exec started in ShowItemProperties.
void Form5::CloseBoth() {
    Form7_->hide();
    reject(); // hides, as Escape does
}

void Form5::Fill(const ItemView& item, int iconIndex, bool isRoot, const FileTypeTable& fileTypes,
                 const std::string& archivePath) {
    // The same kind, built from the file flag and the root flag, decides both the MP3 test and the
    // type text.
    const ItemKind kind{item.isFile(), isRoot};
    cmdProperties_->setEnabled(IsMp3Song(item.actualName(), kind));
    // The tag is loaded only for a song. For other items Form7 keeps the last song's texts, but it
    // cannot be opened because the button is disabled.
    if (cmdProperties_->isEnabled()) {
        Form7_->ShowTag(item.mp3());
    }
    imgIcon_->setPixmap(TypePicture(iconIndex).pixmap(kIconSize, kIconSize));
    lblType_->setText(Utf8Text(ItemTypeText(item.actualName(), kind, fileTypes)));
    lblFileName_->setText(Utf8Text(item.actualName()));
    lblPath_->setText(Utf8Text(item.location()));
    // The tooltip repeats the whole location, which may be wrapped in the label.
    lblPath_->setToolTip(PlainToolTip(lblPath_->text()));
    lblSize_->setText(SizeText(item.size()));
    lblCreate_->setText(Utf8Text(item.created()));
    lblOpen_->setText(Utf8Text(item.accessed()));
    lblChange_->setText(Utf8Text(item.modified()));
    // The text is set even when it is empty. Only the visibility below depends on whether there is
    // an archive path.
    lblArchive_->setText(Utf8Text(archivePath));
    lblArchive_->setToolTip(PlainToolTip(lblArchive_->text()));
    Label7_->setVisible(!archivePath.empty());
    lblArchive_->setVisible(!archivePath.empty());
}

void Form5::FillDetails(const std::optional<MediaDetails>& details) {
    const MediaDetails none;
    // A missing details record is shown through a default MediaDetails, so it takes the same path
    // as a record with empty fields.
    const MediaDetails& shown = details ? *details : none;
    // Each value's tooltip repeats its text. An empty text hides both the caption and the value.
    const auto line = [](QLabel* caption, QLabel* value, const std::string& text) {
        value->setText(Utf8Text(text));
        value->setToolTip(PlainToolTip(value->text()));
        caption->setVisible(!text.empty());
        value->setVisible(!text.empty());
    };
    line(Label8_, lblTaken_, TakenDateText(shown.taken));
    line(Label9_, lblCamera_, CameraText(shown));
    line(Label10_, lblPixels_, PixelSizeText(shown));
    // If there is no duration, the text is empty and the Délka line is hidden. A duration passes
    // through DurationText.
    line(Label11_, lblDuration_,
         shown.durationMs ? DurationText(*shown.durationMs) : std::string());
}

void Form5::ShowItemProperties(const ItemView& item, int iconIndex, bool isRoot,
                               const FileTypeTable& fileTypes, const std::string& archivePath,
                               const std::optional<MediaDetails>& details) {
    Fill(item, iconIndex, isRoot, fileTypes, archivePath);
    FillDetails(details);
    // adjustSize has to run after both fills, so that the fixed size matches the rows now visible.
    // It also has to run before centring, which uses that size.
    adjustSize();
    CentreOnScreen(*this, screen()); // wherever the main window is
    // exec blocks until Ok, Escape or the close button. The window is then hidden and kept for
    // reuse.
    exec();
}

} // namespace kartotex
