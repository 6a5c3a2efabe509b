/*
 * Keeps a flat, searchable and sortable list of every item of the record in memory, and runs item
 * commands on the chosen entry. BuildIndex fills the IndexModel with row numbers into
 * record_.items, on a background run under the progress window and sorted when a column was
 * chosen. Each command maps a list entry back to its item with RowOf. SortBy reorders those same
 * row numbers, on a worker when there are 50,000 or more. The RecordBrowser signals empty the list
 * before the record changes and refill it after, so the model never keeps rows of a record that is
 * gone. Item commands go by item key to ItemController and EditController.
 */
#include "gui/search/Form12.h"

#include "core/browse/IndexEntry.h"
#include "core/edit/ItemTexts.h"
#include "gui/browse/EditController.h"
#include "gui/browse/ItemController.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/search/IndexModel.h"
#include "gui/search/IndexSort.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/CentreOnWindow.h"
#include "gui/shared/FitColumns.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace kartotex {
namespace {

// Sorting fewer entries than this takes a blink; more run on a worker under the progress window.
constexpr std::size_t kEntriesSortedInPlace = 50000;

// Adds an entry with the given caption and object name and returns it so the caller can connect
// it.
QAction* AddEntry(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// A window of its own, not a dialog, so that it does not stay above the main window.
Form12::Form12(Record& record, const FileTypeTable& fileTypes, Prompt& prompt, Form8& progress,
               ItemController& items, EditController& edits, RecordBrowser& browser,
               QWidget* parent)
    : QDialog(parent, Qt::Window), record_(record), fileTypes_(fileTypes), prompt_(prompt),
      progress_(progress), items_(items), edits_(edits), browser_(browser),
      model_(new IndexModel(record, fileTypes, this)), txtFind_(new QLineEdit(this)),
      Option1_(new QRadioButton(QStringLiteral("Jméno"), this)),
      Option2_(new QRadioButton(QStringLiteral("Cíl"), this)), lstSeznam_(new QTreeView(this)) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Rejstřík"));

    auto* Label1 = new QLabel(QStringLiteral("Hledání:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setToolTip(QStringLiteral("Zde napište text, který se má najít"));
    Option1_->setObjectName(QStringLiteral("Option1"));
    Option1_->setToolTip(QStringLiteral("Vyhledávání ve jménech"));
    // Matches the default of searchColumn_, which is the name column.
    Option1_->setChecked(true);
    Option2_->setObjectName(QStringLiteral("Option2"));
    Option2_->setToolTip(QStringLiteral("Vyhledávání v cílech"));

    lstSeznam_->setObjectName(QStringLiteral("lstSeznam"));
    lstSeznam_->setModel(model_);
    lstSeznam_->setRootIsDecorated(false);
    lstSeznam_->setItemsExpandable(false);
    lstSeznam_->setUniformRowHeights(true);
    lstSeznam_->setAllColumnsShowFocus(true);
    lstSeznam_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSeznam_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSeznam_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSeznam_->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = lstSeznam_->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    // Widths in pixels; the last section takes any room left.
    for (const auto& [column, width] :
         {std::pair{IndexColumn::Name, 200}, std::pair{IndexColumn::Target, 260},
          std::pair{IndexColumn::Size, 100}}) {
        header->resizeSection(static_cast<int>(column), width);
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Label1);
    searchRow->addWidget(txtFind_, 1);
    searchRow->addWidget(Option1_);
    searchRow->addWidget(Option2_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(searchRow);
    column->addWidget(lstSeznam_, 1);
    BuildMenu();

    // Every edit of the text takes one more step of the type-ahead search.
    connect(txtFind_, &QLineEdit::textChanged, this, &Form12::SearchStep);
    connect(Option1_, &QRadioButton::clicked, this,
            [this] { ChooseSearchColumn(IndexColumn::Name); });
    connect(Option2_, &QRadioButton::clicked, this,
            [this] { ChooseSearchColumn(IndexColumn::Target); });
    // The sort arrow is set through the model in SortBy, not through the header's own indicator.
    connect(header, &QHeaderView::sectionClicked, this, &Form12::SortBy);
    connect(lstSeznam_, &QTreeView::doubleClicked, this, &Form12::StartSelected);
    connect(lstSeznam_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        mnuListMenu_->popup(lstSeznam_->viewport()->mapToGlobal(pos));
    });
    // A finished edit of an entry's label arrives here to rename the item in the record.
    connect(model_, &IndexModel::LabelEdited, this, &Form12::EntryRenamed);
    // Rows of the record going away must leave the list first; a new record is indexed anew.
    connect(&browser_, &RecordBrowser::RecordReplacing, this, [this] { model_->SetRows({}); });
    connect(&browser_, &RecordBrowser::RecordReplaced, this, &Form12::RecordReplaced);

    // The window never gets smaller than it starts.
    resize(640, 420);
    // The starting size becomes the smallest size the window allows.
    setMinimumSize(size());
}

Form12::~Form12() {
    // Hiding commits an open label editor, which renames through this window: it must happen
    // while the window is still whole.
    hide();
}

void Form12::BuildMenu() {
    // The send-to entry is kept in a member so its caption can be changed later.
    mnuListMenu_ = new QMenu(this);
    mnuListMenu_->setObjectName(QStringLiteral("mnuListMenu"));
    QAction* mnuRun = AddEntry(mnuListMenu_, "mnuRun", QStringLiteral("Spustit"));
    QMenu* sendTo = mnuListMenu_->addMenu(QStringLiteral("Odeslat do"));
    sendTo->setObjectName(QStringLiteral("mnuSendTo"));
    mnuSendToTemp_ = AddEntry(sendTo, "mnuSendToTemp", QStringLiteral(".> Nedefinováno <"));
    QAction* mnuListuj = AddEntry(sendTo, "mnuListuj", QStringLiteral("Nalistuj"));
    mnuListMenu_->addSeparator();
    QAction* mnuRename = AddEntry(mnuListMenu_, "mnuRename", QStringLiteral("Přejmenovat"));
    QAction* mnuDelete = AddEntry(mnuListMenu_, "mnuDelete", QStringLiteral("Smazat"));
    mnuListMenu_->addSeparator();
    QAction* mnuProperties = AddEntry(mnuListMenu_, "mnuProperties", QStringLiteral("Vlastnosti"));

    // The keys work on the list only (Del in the search box deletes a character); the menu
    // shows them beside its entries.
    for (const auto& [entry, key] :
         {std::pair{mnuRename, Qt::Key_F2}, std::pair{mnuDelete, Qt::Key_Delete}}) {
        const QKeySequence keys(key);
        // The key is put after a tab, so the menu shows it at the right of the caption, as in
        // "Přejmenovat" followed by F2.
        entry->setText(entry->text() + QLatin1Char('\t') + keys.toString());
        auto* shortcut = new QShortcut(keys, lstSeznam_, entry, &QAction::trigger);
        // With the widget context, the shortcut fires only while the list itself has focus.
        shortcut->setContext(Qt::WidgetShortcut);
    }
    connect(mnuRun, &QAction::triggered, this, &Form12::StartSelected);
    // Send-to copies the item selected in the main window, as its own commands do.
    connect(mnuSendToTemp_, &QAction::triggered, &items_, [this] { items_.SendToPresetFolder(); });
    connect(mnuListuj, &QAction::triggered, &items_, [this] { items_.SendToChosenFolder(); });
    connect(mnuRename, &QAction::triggered, this, &Form12::RenameSelected);
    connect(mnuDelete, &QAction::triggered, this, &Form12::DeleteSelected);
    connect(mnuProperties, &QAction::triggered, this, &Form12::PropertiesOfSelected);
}

void Form12::SetSendToCaption(const QString& caption) {
    mnuSendToTemp_->setText(caption);
}

void Form12::Open() {
    // When the index could not be built, the window is not shown; the failure has already been
    // reported.
    if (!BuildIndex()) {
        return;
    }
    // Fitted after the rows are in, so the widths match the content.
    FitColumns(*lstSeznam_,
               {static_cast<int>(IndexColumn::Size), static_cast<int>(IndexColumn::Type)});
    // Centred only the first time; later opens leave it where the user put it.
    if (!shownBefore_) {
        shownBefore_ = true;
        if (parentWidget() != nullptr) {
            CentreOnWindow(*this, *parentWidget());
        }
    }
    show();
    raise();
    activateWindow();
}

bool Form12::BuildIndex() {
    progress_.Begin(QStringLiteral("Vytvářím Rejstřík..."));
    std::vector<std::uint32_t> rows;
    const std::function<void(int)> report = PacedProgress(progress_);
    // rows is written inside the background run and read only after RunInBackground has returned
    // its outcome.
    const Outcome ran = RunInBackground([&] {
        rows = IndexRows(record_.items, report);
        // The list keeps the order its header shows.
        if (sortColumn_) {
            rows = SortedIndexRows(rows, record_.items, fileTypes_, *sortColumn_, sortOrder_);
        }
    });
    // On failure the list gets no rows rather than a partial set.
    model_->SetRows(ran.ok ? std::move(rows) : std::vector<std::uint32_t>{});
    progress_.End();
    // The message comes only after the progress window has ended.
    if (!ran.ok) {
        ShowOutcome(prompt_, parentWidget(), ran);
    }
    return ran.ok;
}

void Form12::RecordReplaced() {
    // Another record's index starts in row order. Quick enough to run inside the load or scan
    // that replaced the record, under its progress window.
    sortColumn_.reset();
    // The order itself is kept, so the next click on a header turns round the order the previous
    // record's index last had.
    model_->SetSortArrow(std::nullopt, sortOrder_);
    // A hidden window keeps no rows; Open builds them again when it is shown.
    model_->SetRows(isVisible() ? IndexRows(record_.items) : std::vector<std::uint32_t>{});
}

bool Form12::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Each time the window is activated, focus goes to the list, so F2 and Del work there at
        // once.
        lstSeznam_->setFocus();
    }
    return QDialog::event(event);
}

std::optional<int> Form12::SelectedEntry() const {
    const QModelIndex current = lstSeznam_->currentIndex();
    // An entry counts only when its row is both current and selected.
    if (model_->rowCount() == 0 || !current.isValid() ||
        !lstSeznam_->selectionModel()->isRowSelected(current.row())) {
        return std::nullopt;
    }
    return current.row();
}

std::string Form12::SelectedKey() const {
    const auto entry = SelectedEntry();
    // RowOf maps the list position to the item's row in the record; an empty key stands for no
    // selection.
    return entry ? std::string(record_.items[model_->RowOf(*entry)].key()) : std::string();
}

void Form12::SearchStep(const QString& text) {
    std::string entryText;
    const auto entry = search_.Step(text.toStdString(), model_->Rows().size(),
                                    [this, &entryText](std::size_t at) -> std::string_view {
                                        entryText = model_->EntryText(at, searchColumn_);
                                        return entryText;
                                    });
    if (!entry) {
        return;
    }
    const QModelIndex index = model_->index(static_cast<int>(*entry), 0);
    // Replaces any selection with the whole row of the match and scrolls it into view.
    lstSeznam_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    lstSeznam_->scrollTo(index);
}

void Form12::ChooseSearchColumn(IndexColumn column) {
    searchColumn_ = column;
    // After a change of column the search starts again from the first entry.
    search_.StartAtFirst();
}

void Form12::SortBy(int section) {
    const auto column = static_cast<IndexColumn>(section);
    // Every click turns the order round, whichever column was sorted before.
    sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    model_->SetSortArrow(column, sortOrder_);
    const std::vector<std::uint32_t>& rows = model_->Rows();
    std::vector<std::uint32_t> sorted;
    const auto sort = [&] {
        sorted = SortedIndexRows(rows, record_.items, fileTypes_, column, sortOrder_);
    };
    // Below the threshold the sort runs here on the GUI thread with no progress window.
    if (rows.size() < kEntriesSortedInPlace) {
        sort();
    } else {
        progress_.Begin(QStringLiteral("Vytvářím Rejstřík..."), false);
        const Outcome ran = RunInBackground(sort);
        progress_.End();
        if (!ran.ok) {
            // The list stays in the order it had, shown without an arrow.
            sortColumn_.reset();
            model_->SetSortArrow(std::nullopt, sortOrder_);
            ShowOutcome(prompt_, this, ran);
            return;
        }
    }
    // Only now does the list change order; a failed sort leaves it as it was.
    model_->Reorder(std::move(sorted));
}

void Form12::StartSelected() {
    const std::string key = SelectedKey();
    // An empty key means no entry is selected.
    if (!key.empty()) {
        items_.StartItem(key, true, this);
    }
}

void Form12::RenameSelected() {
    if (const auto entry = SelectedEntry()) {
        // Opens the editor on the name cell; the new text arrives through LabelEdited and
        // EntryRenamed.
        lstSeznam_->edit(model_->index(*entry, static_cast<int>(IndexColumn::Name)));
    }
}

void Form12::EntryRenamed(int entry, const QString& text) {
    // With the list empty, there is no row for `entry`, and the edit is dropped.
    if (model_->rowCount() == 0) {
        return;
    }
    RenameItem(record_, record_.items[model_->RowOf(entry)].key(), text.toStdString());
}

void Form12::DeleteSelected() {
    const auto entry = SelectedEntry();
    if (!entry) {
        return;
    }
    const ItemView item = record_.items[model_->RowOf(*entry)];
    const std::string key(item.key());
    // The list is a snapshot, so it is built again only when the item was actually deleted.
    if (edits_.DeleteAsking(key, QString::fromUtf8(item.displayText()), key == ItemKey(0), this)) {
        BuildIndex();
    }
}

void Form12::PropertiesOfSelected() {
    const std::string key = SelectedKey();
    // Nothing is shown while the record's tree has no nodes or no entry is selected.
    if (record_.tree.NodeCount() == 0 || key.empty()) {
        return;
    }
    // The row is found again by its key in the record, not taken from the list.
    if (const auto row = record_.items.FindItemRow(key)) {
        items_.ShowItemProperties(*row, record_.items[*row].image(), key == ItemKey(0));
    }
}

} // namespace kartotex
