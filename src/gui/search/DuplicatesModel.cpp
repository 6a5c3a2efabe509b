/*
 * Presents the duplicate groups as a two-level Qt tree without parent pointers. Each index carries
 * an internal id: zero for a group row, or the group's row plus one for a copy row. From that id
 * alone, parent, data and Copy find the group. SetGroups replaces all groups inside a model reset,
 * which drops every index handed out before.
 */
#include "gui/search/DuplicatesModel.h"

#include "core/browse/FormatSize.h"

#include <array>

namespace kartotex {
namespace {

// The internal id of a group's row; a copy's row carries its group's number plus one.
constexpr quintptr kGroupRow = 0;

const std::array<QString, 3> kColumnTitles = {QStringLiteral("Soubor / záznam"),
                                              QStringLiteral("Cesta"), QStringLiteral("Velikost")};

} // namespace

DuplicatesModel::DuplicatesModel(QObject* parent) : QAbstractItemModel(parent) {}

void DuplicatesModel::SetGroups(std::vector<DuplicateGroup> groups) {
    beginResetModel();
    groups_ = std::move(groups);
    endResetModel();
}

QModelIndex DuplicatesModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, kGroupRow);
    }
    // A copy in group 0 carries id 1, and a copy in group 4 carries id 5.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex DuplicatesModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kGroupRow) {
        return {};
    }
    // The id minus one is the group's row, and the parent is always taken in column 0.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kGroupRow);
}

int DuplicatesModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return static_cast<int>(groups_.size());
    }
    // Only column 0 of a group row has children. Copy rows have none, which keeps the tree to two
    // levels.
    if (parent.internalId() != kGroupRow || parent.column() != 0) {
        return 0;
    }
    // The row of a valid top-level index, so it lies within groups_.
    return static_cast<int>(groups_[static_cast<std::size_t>(parent.row())].members.size());
}

int DuplicatesModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(kColumnTitles.size());
}

QVariant DuplicatesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    if (index.internalId() == kGroupRow) {
        const DuplicateGroup& group = groups_[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case 0:
            // For example, a group named report.pdf with three copies reads "report.pdf (3×)".
            return QString::fromStdString(group.name) + QStringLiteral(" (") +
                   QString::number(group.members.size()) + QStringLiteral("×)");
        case 2:
            return QStringLiteral("zbytečně ") +
                   QString::fromStdString(FormatSize(group.wastedBytes));
        default:
            return {};
        }
    }
    // The group comes from the id, and the copy from the index's own row.
    const DuplicateGroup& group = groups_[index.internalId() - 1];
    const DuplicateMember& member = group.members[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return QString::fromStdString(member.record);
    case 1:
        return QString::fromStdString(member.path);
    case 2:
        return QString::fromStdString(FormatSize(member.size));
    default:
        return {};
    }
}

const DuplicateMember* DuplicatesModel::Copy(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kGroupRow) {
        return nullptr;
    }
    // The pointer stays valid only until the next SetGroups replaces groups_.
    return &groups_[index.internalId() - 1].members[static_cast<std::size_t>(index.row())];
}

QVariant DuplicatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kColumnTitles.size())) {
        return {};
    }
    return kColumnTitles[static_cast<std::size_t>(section)];
}

} // namespace kartotex
