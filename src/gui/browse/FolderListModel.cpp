/*
 * Holds the entries of the listed folder as a flat table of five columns: the name, which carries
 * the entry's picture and can be edited, then size and three dates. SetEntries replaces them all
 * in a model reset and applies the column order the user last chose. sort reorders the entries in
 * place and moves every persistent index with its entry, so the selection and an open editor stay
 * on the same entries. An edited name is not stored here: setData only emits LabelEdited, and the
 * new text appears once SetEntryText is called.
 */
#include "gui/browse/FolderListModel.h"

#include "core/browse/FolderOrder.h"
#include "gui/shared/Pictures.h"
#include "platform/CzechCollation.h"

#include <QCollatorSortKey>

#include <array>

namespace kartotex {
namespace {

// The number of titles is also the model's column count.
const std::array<QString, 5> kColumnTitles = {
    QStringLiteral("Jméno"), QStringLiteral("Velikost"), QStringLiteral("Vytvořeno"),
    QStringLiteral("Otevřeno"), QStringLiteral("Změněno")};

} // namespace

FolderListModel::FolderListModel(QObject* parent)
    : QAbstractTableModel(parent), collator_(CzechCollator()) {}

void FolderListModel::SetEntries(std::vector<FolderEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    // A sort column of -1 keeps the entries in the order they came in.
    if (sortColumn_ >= 0) {
        Reorder(SortedOrder());
    }
    endResetModel();
}

void FolderListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    sortColumn_ = column;
    sortOrder_ = order;
    // The layout signals around the reorder let the views keep their selection instead of being
    // reset.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<std::size_t> sorted = SortedOrder();
    // `newPosition` is the inverse of `sorted`: for sorted = {2, 0, 1}, entry 2 goes to row 0, so
    // newPosition[2] = 0, newPosition[0] = 1 and newPosition[1] = 2.
    std::vector<int> newPosition(sorted.size());
    for (std::size_t position = 0; position < sorted.size(); ++position) {
        newPosition[sorted[position]] = static_cast<int>(position);
    }
    Reorder(sorted);
    // The selection and an open label editor follow their entries.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        after << index(newPosition[static_cast<std::size_t>(old.row())], old.column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<std::size_t> FolderListModel::SortedOrder() const {
    // Each name's collation key is made once instead of once per comparison.
    std::vector<QCollatorSortKey> names;
    names.reserve(entries_.size());
    for (const FolderEntry& entry : entries_) {
        names.push_back(collator_.sortKey(QString::fromStdString(entry.text)));
    }
    const auto nameLess = [&names](std::size_t a, std::size_t b) {
        return names[a].compare(names[b]) < 0;
    };
    // The column number is passed on as a FolderColumn; descending order becomes a flag.
    return FolderListOrder(entries_, static_cast<FolderColumn>(sortColumn_),
                           sortOrder_ == Qt::DescendingOrder, nameLess);
}

// `order` must name every entry exactly once; each is moved out of its old place into the new
// vector.
void FolderListModel::Reorder(const std::vector<std::size_t>& order) {
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries_.size());
    for (const std::size_t position : order) {
        sorted.push_back(std::move(entries_[position]));
    }
    entries_ = std::move(sorted);
}

void FolderListModel::SetEntryText(int position, const QString& text) {
    if (position < 0 || static_cast<std::size_t>(position) >= entries_.size()) {
        return;
    }
    entries_[static_cast<std::size_t>(position)].text = text.toStdString();
    // Only the name's cell is reported as changed.
    emit dataChanged(index(position, 0), index(position, 0));
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no rows beneath it.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumnTitles.size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const FolderEntry& entry = entries_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case 0:
            return QString::fromStdString(entry.text);
        case 1:
            return QString::fromStdString(entry.size);
        case 2:
            return QString::fromStdString(entry.created);
        case 3:
            return QString::fromStdString(entry.accessed);
        case 4:
            return QString::fromStdString(entry.modified);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        // Only the name column shows the entry's type picture.
        return TypePicture(entry.image);
    }
    return {};
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        static_cast<std::size_t>(section) >= kColumnTitles.size()) {
        return {};
    }
    return kColumnTitles[static_cast<std::size_t>(section)];
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) {
        // Only the name can be edited; the other columns are read-only.
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool FolderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != 0) {
        return false;
    }
    // The model's text is left unchanged here; true only means that the edit was passed on.
    emit LabelEdited(index.row(), value.toString());
    return true;
}

} // namespace kartotex
