/*
 * Edits the table of file types (extension, description, picture number) kept in the file-types
 * file named by the application context. ShowEditor reloads the table from that file and keeps
 * rowsInFile_ as a copy of what was read; edits go into table_ and the list, and every store
 * passes through StoreRows, which writes only when the rows differ from that copy and then
 * reloads, so after a successful store the list mirrors the file. Editing a row is a mode:
 * SetEditing swaps the read-only labels for line edits and locks the list and the other commands
 * until the row is stored or the edit is dropped.
 */
#include "gui/filetypes/Form9.h"

#include "core/app/Messages.h"
#include "core/filetypes/FileTypeEdit.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/CentreOnScreen.h"
#include "gui/shared/NamedWidgets.h"
#include "gui/shared/Pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace kartotex {
namespace {

constexpr int kPictureSize = 48;

// The object name is plain ASCII; caption and tooltip are Czech text given as UTF-8.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const char* tooltip) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(tooltip));
    return button;
}

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

Form9::Form9(AppContext& context, FileTypeTable& table, QWidget* parent)
    : QDialog(parent), context_(context), table_(table),
      ListView1_(Named(new QTreeWidget(this), "ListView1")),
      txtFind_(Named(new QLineEdit(this), "txtFind")),
      cmdNovy_(MakeButton(this, "cmdNovy", "&Přidat", "Přidá nový typ souboru")),
      cmdUpravit_(MakeButton(this, "cmdUpravit", "&Upravit", "Upraví / uloží vybranou položku")),
      cmdSmazat_(MakeButton(this, "cmdSmazat", "&Smazat", "Smaže vybranou položku")),
      cmdZpet_(MakeButton(this, "cmdZpet", "&Zpět", "Ukončí editaci bez uložení změn")),
      Command1_(MakeButton(this, "Command1", "&Výchozí", "Načte standartní typy souborů")),
      Command5_(MakeButton(this, "Command5", "&Ok", "Uloží změny a zavře toto dialogové okno")),
      Command2_(
          MakeButton(this, "Command2", "&Storno", "Uzavře toto dialogové okno bez uložení změn")),
      lblPripona_(MakeLabel(this, "lblPripona")),
      txtPripona_(Named(new QLineEdit(this), "txtPripona")),
      lblComment_(MakeLabel(this, "lblComment")),
      txtComment_(Named(new QLineEdit(this), "txtComment")),
      Image1_(Named(new QLabel(this), "Image1")),
      Tahlo_(Named(new QScrollBar(Qt::Vertical, this), "Tahlo")) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Typy souborů"));
    // A title bar and close button only: no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // While the dialog is shown, no other window of the application takes input.
    setWindowModality(Qt::ApplicationModal);
    BuildControls();
    ConnectControls();
    // Starts browsing: labels shown, line edits hidden, picture scrollbar disabled.
    SetEditing(false);
}

void Form9::BuildControls() {
    ListView1_->setHeaderLabels({QStringLiteral("Ext"), QStringLiteral("Popis")});
    ListView1_->setRootIsDecorated(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setAllColumnsShowFocus(true);
    ListView1_->setColumnWidth(0, 70);
    ListView1_->setMinimumSize(300, 220);
    auto* Label1 = Named(new QLabel(QStringLiteral("Seznam typů"), this), "Label1");
    Label1->setBuddy(ListView1_);
    auto* Label2 = Named(new QLabel(QStringLiteral("Najdi:"), this), "Label2");
    Label2->setBuddy(txtFind_);
    txtFind_->setToolTip(QStringLiteral("Zde můžete zadat připonu pro vyhledání v seznamu"));

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(ListView1_, 1);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(Label2);
    findRow->addWidget(txtFind_, 1);
    left->addLayout(findRow);

    auto* commands = new QVBoxLayout;
    for (QPushButton* button : {cmdNovy_, cmdUpravit_, cmdSmazat_, cmdZpet_, Command1_}) {
        commands->addWidget(button);
    }
    commands->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(commands);

    auto* Frame1 = Named(new QGroupBox(QStringLiteral("Informace"), this), "Frame1");
    auto* details = new QGridLayout(Frame1);
    auto* Label4 = Named(new QLabel(QStringLiteral("Přípona:"), Frame1), "Label4");
    auto* Label3 = Named(new QLabel(QStringLiteral("Popis:"), Frame1), "Label3");
    Label4->setBuddy(txtPripona_);
    Label3->setBuddy(txtComment_);
    details->addWidget(Label4, 0, 0);
    details->addWidget(lblPripona_, 0, 1);
    // Each label and its line edit share one grid cell; SetEditing keeps exactly one of the pair
    // visible.
    details->addWidget(txtPripona_, 0, 1);
    details->addWidget(Label3, 1, 0);
    details->addWidget(lblComment_, 1, 1);
    details->addWidget(txtComment_, 1, 1);
    details->setColumnStretch(1, 1);

    auto* Frame2 = Named(new QFrame(Frame1), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* pictureBox = new QHBoxLayout(Frame2);
    pictureBox->setContentsMargins(4, 4, 4, 4);
    // Image1 was created with the dialog as parent and moves into the picture frame so the frame's
    // layout places it.
    Image1_->setParent(Frame2);
    Image1_->setFixedSize(kPictureSize, kPictureSize);
    Image1_->setScaledContents(true);
    Image1_->setToolTip(QStringLiteral("Ikona příslušící vybrané příponě"));
    pictureBox->addWidget(Image1_);
    details->addWidget(Frame2, 0, 2, 2, 1);
    // The scrollbar steps one picture at a time; its value is the picture number stored with a
    // row.
    Tahlo_->setRange(kFirstTypePicture, kLastTypePicture);
    Tahlo_->setPageStep(1);
    // The bar matches the framed picture: 48 plus margins of 4 above and below gives 56.
    Tahlo_->setFixedHeight(kPictureSize + 8);
    details->addWidget(Tahlo_, 0, 3, 2, 1);

    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(Command5_);
    closing->addWidget(Command2_);
    Command5_->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(Frame1);
    column->addLayout(closing);
    // The dialog takes its layout's size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void Form9::ConnectControls() {
    connect(ListView1_, &QTreeWidget::itemClicked, this, &Form9::ListClicked);
    connect(cmdNovy_, &QPushButton::clicked, this, &Form9::AddRow);
    connect(cmdUpravit_, &QPushButton::clicked, this, &Form9::EditOrStore);
    connect(cmdZpet_, &QPushButton::clicked, this, &Form9::CancelEdit);
    connect(cmdSmazat_, &QPushButton::clicked, this, &Form9::DeleteRow);
    connect(Command1_, &QPushButton::clicked, this, &Form9::RestoreDefaults);
    connect(Command5_, &QPushButton::clicked, this, &Form9::AcceptAndStore);
    // Storno hides without storing; table_ keeps unsaved changes until ShowEditor reloads it from
    // the file.
    connect(Command2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtFind_, &QLineEdit::textChanged, this, &Form9::Find);
    // Moving the bar previews its picture; with an empty table nothing is shown.
    connect(Tahlo_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!table_.rows.empty()) {
            ShowPicture(value);
        }
    });
}

void Form9::ShowEditor() {
    // A true result means the file was damaged; its table is used anyway and the warning comes
    // before the dialog appears.
    if (LoadFileTypes()) {
        context_.prompt.Message(this, {QString::fromUtf8(messages::kFileTypesDamaged),
                                       QStringLiteral("Chyba"), QMessageBox::Warning});
    }
    // Only with a parent is the dialog sized and centred on the parent's screen.
    if (parentWidget() != nullptr) {
        adjustSize();
        CentreOnScreen(*this, parentWidget()->screen());
    }
    show();
    raise();
    activateWindow();
}

bool Form9::LoadFileTypes() {
    // The selected index is read before the list is cleared and restored clamped to the new
    // length: row 5 selected, 3 rows read, row 2 is selected.
    const std::optional<std::size_t> selected = SelectedRow();
    const FileTypesReadResult read = kartotex::LoadFileTypes(context_.Files().fileTypes);
    table_ = read.table;
    rowsInFile_ = table_.rows;
    FillList();
    if (selected && !table_.rows.empty()) {
        SelectRow(std::min(*selected, table_.rows.size() - 1));
    }
    return read.damaged;
}

void Form9::FillList() {
    ListView1_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(table_.rows.size()));
    for (const FileTypeEntry& row : table_.rows) {
        items.append(new QTreeWidgetItem({Text(row.Extension), Text(row.Description)}));
    }
    ListView1_->addTopLevelItems(items);
}

bool Form9::StoreRows(const std::vector<FileTypeEntry>& rows) {
    // Unchanged rows skip the write but still reload; a failed write is reported and returns false
    // without reloading, so table_ and the list keep the unsaved rows.
    if (rows != rowsInFile_ && !SaveFileTypes(context_.Files().fileTypes, FileTypeTable{rows})) {
        context_.prompt.Message(this, {QString::fromUtf8(kFileTypesNotWritten),
                                       QStringLiteral("Chyba"), QMessageBox::Critical});
        return false;
    }
    LoadFileTypes();
    return true;
}

std::optional<std::size_t> Form9::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListView1_->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    const int row = ListView1_->indexOfTopLevelItem(selected.first());
    // List rows and table_ rows share one order, as FillList and AddRow add them alike; an index
    // outside the table counts as no selection.
    if (row < 0 || static_cast<std::size_t>(row) >= table_.rows.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row);
}

void Form9::SelectRow(std::size_t row) {
    // Selecting by program emits no itemClicked, so the detail fields are refilled only by
    // ListClicked.
    QTreeWidgetItem* item = ListView1_->topLevelItem(static_cast<int>(row));
    ListView1_->setCurrentItem(item);
    ListView1_->scrollToItem(item);
}

void Form9::SetEditing(bool editing) {
    // Leaving an edit sets editedOnce_ for good; from then the caption is shown without its &
    // shortcut mark.
    if (editing_ && !editing) {
        editedOnce_ = true;
    }
    editing_ = editing;
    lblPripona_->setVisible(!editing);
    lblComment_->setVisible(!editing);
    txtPripona_->setVisible(editing);
    txtComment_->setVisible(editing);
    Tahlo_->setEnabled(editing);
    // The list is disabled while editing, so the selected row EditOrStore reads stays the edited
    // one.
    ListView1_->setEnabled(!editing);
    for (QPushButton* button : {cmdNovy_, cmdSmazat_, Command1_}) {
        button->setEnabled(!editing);
    }
    cmdZpet_->setEnabled(editing);
    cmdUpravit_->setText(editing       ? QStringLiteral("Uložit")
                         : editedOnce_ ? QStringLiteral("Upravit")
                                       : QStringLiteral("&Upravit"));
}

void Form9::ShowPicture(int index) {
    Image1_->setPixmap(TypePicture(index).pixmap(QSize(kPictureSize, kPictureSize)));
}

void Form9::ListClicked() {
    const std::optional<std::size_t> row = SelectedRow();
    if (!row) {
        return;
    }
    const FileTypeEntry& entry = table_.rows[*row];
    lblPripona_->setText(Text(entry.Extension));
    txtPripona_->setText(Text(entry.Extension));
    lblComment_->setText(Text(entry.Description));
    txtComment_->setText(Text(entry.Description));
    // EditablePicture turns the stored number into a scrollbar value; the picture is shown before
    // setValue because an unchanged value emits no valueChanged.
    const int picture = EditablePicture(entry.ImageIndex);
    ShowPicture(picture);
    Tahlo_->setValue(picture);
}

void Form9::AddRow() {
    const FileTypeEntry row = NewFileTypeRow();
    // The new row lives only in table_ and the list until a later StoreRows (Ok, Zpět, Uložit or
    // Smazat) writes it.
    table_.rows.push_back(row);
    ListView1_->addTopLevelItem(new QTreeWidgetItem({Text(row.Extension), Text(row.Description)}));
    SelectRow(table_.rows.size() - 1);
}

void Form9::EditOrStore() {
    const std::optional<std::size_t> row = SelectedRow();
    if (!row) {
        return;
    }
    if (editing_) {
        StoreEdit(*row);
    } else {
        SetEditing(true);
    }
}

void Form9::StoreEdit(std::size_t row) {
    // The picture number is the scrollbar's value, narrowed to the entry's 16-bit field.
    const FileTypeEntry candidate{txtPripona_->text().toStdString(),
                                  txtComment_->text().toStdString(),
                                  static_cast<std::int16_t>(Tahlo_->value())};
    // A refused row shows the reason and stays in editing so the user can correct it.
    const RowRefusal refusal = CheckStoredRow(table_, row, candidate);
    if (refusal != RowRefusal::None) {
        context_.prompt.Message(this, {QString::fromUtf8(RowRefusalText(refusal)),
                                       QStringLiteral("Chyba"), QMessageBox::Information});
        return;
    }
    // The change goes into a copy; table_ takes it only through the reload after a successful
    // write.
    std::vector<FileTypeEntry> rows = table_.rows;
    rows[row] = candidate;
    if (StoreRows(rows)) {
        SetEditing(false);
    }
}

void Form9::CancelEdit() {
    SetEditing(false);
    // The line edits are dropped; table_ is stored as it is, which writes any rows added since the
    // last load, then reloaded.
    StoreRows(table_.rows);
}

void Form9::DeleteRow() {
    const std::optional<std::size_t> row = SelectedRow();
    if (!row) {
        return;
    }
    std::vector<FileTypeEntry> rows = table_.rows;
    // After storing, the reload reselects the same index clamped: deleting row 2 of three selects
    // row 1, the new last row.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*row));
    StoreRows(rows);
}

void Form9::RestoreDefaults() {
    const QMessageBox::StandardButton answer = context_.prompt.Message(
        this, {QStringLiteral("Opravdu si přejete smazat aktuální seznam a načíst místo něj "
                              "výchozí typy souborů?"),
               QStringLiteral("Výchozí přípony"), QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No});
    if (answer != QMessageBox::Yes) {
        return;
    }
    // The defaults are written straight to the file and reloaded, replacing table_ with any rows
    // not yet stored.
    if (!WriteDefaultFileTypes(context_.Files().fileTypes)) {
        context_.prompt.Message(this, {QString::fromUtf8(kFileTypesNotWritten),
                                       QStringLiteral("Chyba"), QMessageBox::Critical});
        return;
    }
    LoadFileTypes();
}

void Form9::Find(const QString& text) {
    // Each change of the search text selects the row FindExtensionStart gives; with no match the
    // selection stays.
    if (const std::optional<std::size_t> row = FindExtensionStart(table_, text.toStdString())) {
        SelectRow(*row);
    }
}

void Form9::AcceptAndStore() {
    // The dialog hides before storing, so a write failure is reported after it has closed.
    hide();
    StoreRows(table_.rows);
}

} // namespace kartotex
