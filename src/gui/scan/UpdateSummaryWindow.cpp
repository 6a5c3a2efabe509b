/*
 * Builds the modal summary shown before an update is stored: the counts and scan notes on top,
 * four path lists in a two-column grid, then Uložit and Zrušit. Added and changed paths come from
 * rows of the fresh record and removed paths from rows of the stored record. Moved paths pair a
 * stored row with a fresh row.
 */
#include "gui/scan/UpdateSummaryWindow.h"

#include "core/app/Messages.h"
#include "core/browse/ItemPath.h"
#include "gui/shared/NamedWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace kartotex {
namespace {

QString PathOf(const ItemView& item) {
    return QString::fromStdString(ItemPathOnMedium(item));
}

// Each row indexes record.items without a check, so the rows must belong to the record passed:
// update.record for added and changed rows, the stored record for removed rows.
QStringList PathsOf(const Record& record, const std::vector<std::size_t>& rows) {
    QStringList paths;
    paths.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::size_t row : rows) {
        paths.append(PathOf(record.items[row]));
    }
    return paths;
}

// One line per move: the stored path, an arrow, then the fresh path, as in a/x.txt -> b/x.txt.
QStringList MovedPaths(const Record& stored, const RecordUpdate& update) {
    QStringList paths;
    paths.reserve(static_cast<qsizetype>(update.changes.moved.size()));
    for (const MovedItem& moved : update.changes.moved) {
        paths.append(PathOf(stored.items[moved.storedRow]) + QStringLiteral(" -> ") +
                     PathOf(update.record.items[moved.freshRow]));
    }
    return paths;
}

// The counts, then what the scan could not keep as it found it, a line each.
QString CountsText(const RecordUpdate& update) {
    const RecordChanges& changes = update.changes;
    std::string text = messages::UpdateCounts(changes.added.size(), changes.removed.size(),
                                              changes.changed.size(), changes.moved.size());
    // Each note ScanNotes returns goes on its own line under the counts; with no notes, only the
    // counts are shown.
    for (const std::string& note : messages::ScanNotes(
             update.changedNames, update.unreadableFolders, update.unreadableArchives,
             update.unreadableTags, update.unreadableDetails)) {
        text += "\n" + note;
    }
    return QString::fromStdString(text);
}

// A read-only list of paths, shown as plain text whatever they hold.
QListView* MakePathList(QWidget* parent, const char* name, const QStringList& paths) {
    auto* list = Named(new QListView(parent), name);
    // The model is parented to the list, so it is deleted with the list.
    list->setModel(new QStringListModel(paths, list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    return list;
}

} // namespace

UpdateSummaryWindow::UpdateSummaryWindow(const Record& stored, const RecordUpdate& update,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("UpdateSummary"));
    setWindowTitle(QStringLiteral("Aktualizace záznamu"));
    const RecordChanges& changes = update.changes;
    // Caption, object name and paths of each list, in the order the grid fills them.
    const struct {
        const char* caption;
        const char* name;
        QStringList paths;
    } lists[] = {
        {"Přidáno", "lstAdded", PathsOf(update.record, changes.added)},
        {"Odebráno", "lstRemoved", PathsOf(stored, changes.removed)},
        {"Změněno", "lstChanged", PathsOf(update.record, changes.changed)},
        {"Přesunuto", "lstMoved", MovedPaths(stored, update)},
    };
    auto* grid = new QGridLayout;
    int cell = 0;
    for (const auto& shown : lists) {
        // Two cells per pair of grid rows, each caption above its list. Cell 1 puts its caption at
        // row 0, column 1 and its list at row 1. Cell 2 puts its caption at row 2, column 0 and
        // its list at row 3.
        const int row = (cell / 2) * 2;
        const int column = cell % 2;
        grid->addWidget(MakeLabel(this, "", QString::fromUtf8(shown.caption)), row, column);
        grid->addWidget(MakePathList(this, shown.name, shown.paths), row + 1, column);
        ++cell;
    }

    auto* cmdSave = Named(new QPushButton(QStringLiteral("Uložit"), this), "cmdSave");
    auto* cmdCancel = Named(new QPushButton(QStringLiteral("Zrušit"), this), "cmdCancel");
    // Enter presses Uložit and accepts the summary.
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto* column = new QVBoxLayout(this);
    column->addWidget(MakeLabel(this, "lblCounts", CountsText(update)));
    // Stretch 1 gives the grid the room a resized window gains, while the counts and the buttons
    // keep their height.
    column->addLayout(grid, 1);
    column->addLayout(buttons);
    resize(720, 480);
}

} // namespace kartotex
