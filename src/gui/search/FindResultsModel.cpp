/*
 * Keeps the hits of an all-records search in three places: hits_ in the order found, order_ as a
 * row-to-hit map that sorting rewrites, and records_ holding the names that each hit's record
 * number indexes. Append adds batches at the end without disturbing the rows already in order_.
 * sort builds a fresh ascending order from per-column keys, reverses it for descending, and moves
 * persistent indexes to the rows their hits went to. Texts are compared with a Czech collator in
 * numeric mode; keys are made on up to four threads, and repeated texts are keyed once by ranking
 * the distinct ones.
 */
#include "gui/search/FindResultsModel.h"

#include "core/browse/FormatSize.h"
#include "core/browse/ItemPath.h"
#include "core/scan/DateText.h"
#include "core/store/ItemTable.h"
#include "gui/shared/PlainText.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <future>
#include <iterator>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

namespace kartotex {
namespace {

QCollator CzechCollator() {
    QCollator collator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Numeric mode compares runs of digits by their value, so disk2 comes before disk10.
    collator.setNumericMode(true);
    return collator;
}

// The collation keys of the texts, made on a few threads at once, each with a collator of its
// own: making them is most of the time of sorting many texts.
std::vector<QCollatorSortKey> SortKeys(const std::vector<std::string_view>& texts) {
    // hardware_concurrency may report 0, which the clamp turns into 1; share is rounded up, so 10
    // texts in 4 parts give share 3 and the parts cover 0-2, 3-5, 6-8 and 9.
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    const std::size_t share = (texts.size() + parts - 1) / parts;
    std::vector<std::vector<QCollatorSortKey>> made(parts);
    const auto make = [&texts, &made, share](std::size_t part) {
        const QCollator collator = CzechCollator();
        // A part starting past the end (2 texts in 4 parts: share 1, parts 2 and 3) has an empty
        // range and makes no keys; each part writes only its own vector in made.
        const std::size_t end = std::min(texts.size(), (part + 1) * share);
        for (std::size_t i = part * share; i < end; ++i) {
            made[part].push_back(collator.sortKey(
                QString::fromUtf8(texts[i].data(), static_cast<qsizetype>(texts[i].size()))));
        }
    };
    // Futures, so a failure on any thread (out of memory) reaches the caller once every part
    // has ended.
    std::vector<std::future<void>> helpers;
    for (std::size_t part = 1; part < parts; ++part) {
        // async|deferred lets the library run a part on a thread of its own or put it off until
        // get().
        helpers.push_back(std::async(std::launch::async | std::launch::deferred, make, part));
    }
    // Part 0 runs on the calling thread while the others work.
    make(0);
    for (std::future<void>& helper : helpers) {
        helper.get();
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    // Joining the parts in their order puts each key back at the index of its text.
    for (std::vector<QCollatorSortKey>& part : made) {
        std::move(part.begin(), part.end(), std::back_inserter(keys));
    }
    return keys;
}

// The place of each text among the distinct texts in Czech order.
std::vector<std::uint32_t> CollationRanks(const std::vector<std::string_view>& texts) {
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> numberOf;
    numberOf.reserve(texts.size());
    // Each distinct text gets a number in the order it is first met: {b, a, b} gives distinct {b,
    // a} and numbers {0, 1, 0}.
    for (const std::string_view text : texts) {
        const auto [known, added] =
            numbers.try_emplace(text, static_cast<std::uint32_t>(distinct.size()));
        if (added) {
            distinct.push_back(text);
        }
        numberOf.push_back(known->second);
    }
    // Only the distinct texts are keyed, which saves the costly key making when texts repeat.
    const std::vector<QCollatorSortKey> keys = SortKeys(distinct);
    std::vector<std::uint32_t> byKey(distinct.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    // For {b, a} byKey becomes {1, 0}; distinct texts that collate equal keep the order they were
    // first met in.
    std::stable_sort(byKey.begin(), byKey.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
    std::vector<std::uint32_t> rank(distinct.size());
    // Inverts byKey into the place of each distinct text: rank[1] = 0 and rank[0] = 1, so the
    // example's numbers become {1, 0, 1}.
    for (std::uint32_t place = 0; place < byKey.size(); ++place) {
        rank[byKey[place]] = place;
    }
    for (std::uint32_t& number : numberOf) {
        number = rank[number];
    }
    return numberOf;
}

// A path's folder (up to its last separator) and the name in it.
std::pair<std::string_view, std::string_view> FolderAndName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t split = separator == std::string_view::npos ? 0 : separator + 1;
    return {path.substr(0, split), path.substr(split)};
}

// A comment on one line of the list.
QString OneLine(const std::string& text) {
    QString line = QString::fromStdString(text);
    // CRLF is replaced first so that it becomes a single space; a lone CR is left as it is.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

FoundItem FoundItemOf(const ItemView& item, std::uint32_t record) {
    FoundItem found;
    found.record = record;
    found.key = item.key();
    found.path = ItemPathOnMedium(item);
    found.size = item.size();
    found.modified = item.modified();
    found.comment = item.comment();
    found.isFile = item.isFile();
    return found;
}

FindResultsModel::FindResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void FindResultsModel::Append(FoundBatch batch) {
    // Record names are taken even from a batch without hits, so later hits' record numbers stay in
    // step with records_.
    records_.insert(records_.end(), std::make_move_iterator(batch.newRecords.begin()),
                    std::make_move_iterator(batch.newRecords.end()));
    if (batch.items.empty()) {
        return;
    }
    // New rows always go at the end whatever the sort, each mapped to its own hit: with 5 rows and
    // 3 new hits, rows 5 to 7 show hits 5 to 7.
    const auto first = static_cast<int>(order_.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.items.size()) - 1);
    for (FoundItem& item : batch.items) {
        order_.push_back(static_cast<std::uint32_t>(hits_.size()));
        hits_.push_back(std::move(item));
    }
    endInsertRows();
}

// sortColumn_ and sortOrder_ are kept, so Resort after new batches sorts them the same way.
void FindResultsModel::Clear() {
    beginResetModel();
    records_.clear();
    hits_.clear();
    order_.clear();
    endResetModel();
}

void FindResultsModel::Resort() {
    if (sortColumn_ >= 0) {
        sort(sortColumn_, sortOrder_);
    }
}

const FoundItem& FindResultsModel::Hit(int row) const {
    // row is taken as valid and goes through order_ into hits_.
    return hits_[order_[static_cast<std::size_t>(row)]];
}

int FindResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int FindResultsModel::columnCount(const QModelIndex& parent) const {
    // Five columns, in the order of the Column enum and of the captions in headerData.
    return parent.isValid() ? 0 : 5;
}

QVariant FindResultsModel::data(const QModelIndex& index, int role) const {
    // Only display text and its tooltip are given; the tooltip is the same cell text passed
    // through PlainToolTip.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const QString text = CellText(Hit(index.row()), index.column());
    return role == Qt::ToolTipRole ? PlainToolTip(text) : text;
}

QString FindResultsModel::CellText(const FoundItem& hit, int column) const {
    switch (column) {
    case RecordColumn:
        return QString::fromStdString(RecordName(hit));
    case PathColumn:
        return QString::fromStdString(hit.path);
    case SizeColumn:
        return QString::fromStdString(FormatSize(hit.size));
    case ModifiedColumn:
        return QString::fromStdString(hit.modified);
    case CommentColumn:
        return OneLine(hit.comment);
    default:
        return {};
    }
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kCaptions[] = {"Záznam", "Cesta", "Velikost", "Změněno", "Komentář"};
    return section >= 0 && section < 5 ? QString::fromUtf8(kCaptions[section]) : QVariant();
}

std::vector<std::uint32_t> FindResultsModel::AscendingOrder(int column) const {
    // Starts from the order found, so stable sorting leaves hits with equal keys in that order.
    std::vector<std::uint32_t> order(hits_.size());
    std::iota(order.begin(), order.end(), 0);
    const auto sortBy = [&order](const auto& keys) {
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    };
    switch (column) {
    case SizeColumn: {
        std::vector<std::uint64_t> sizes;
        sizes.reserve(hits_.size());
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            const FoundItem& hit = hits_[i];
            sizes.push_back(hit.size);
        }
        sortBy(sizes);
        break;
    }
    case ModifiedColumn: {
        // A text that names no time goes first.
        std::vector<std::optional<std::int64_t>> times;
        times.reserve(hits_.size());
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            const FoundItem& hit = hits_[i];
            times.push_back(DateTextOrder(hit.modified));
        }
        sortBy(times);
        break;
    }
    case RecordColumn: {
        // Few records hold many hits: each name is placed once.
        std::vector<std::string_view> names;
        names.reserve(hits_.size());
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            const FoundItem& hit = hits_[i];
            names.emplace_back(records_[hit.record]);
        }
        sortBy(CollationRanks(names));
        break;
    }
    case PathColumn: {
        // By folder, then by name in it: each folder's text is placed once, and only the
        // names are keyed one by one.
        std::vector<std::string_view> folders;
        std::vector<std::string_view> names;
        folders.reserve(hits_.size());
        names.reserve(hits_.size());
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            const FoundItem& hit = hits_[i];
            const auto [folder, name] = FolderAndName(hit.path);
            folders.push_back(folder);
            names.push_back(name);
        }
        // Folder ranks decide first, and name keys only within one folder: a/x.txt, a/y.txt,
        // b/a.txt.
        const std::vector<std::uint32_t> folderRanks = CollationRanks(folders);
        const std::vector<QCollatorSortKey> nameKeys = SortKeys(names);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (folderRanks[a] != folderRanks[b]) {
                return folderRanks[a] < folderRanks[b];
            }
            return nameKeys[a].compare(nameKeys[b]) < 0;
        });
        break;
    }
    default:
        // Only the comment column reaches this branch, since sort turns away columns outside 0-4;
        // the raw comment, line breaks included, is compared.
        sortBy(CollationRanks([this] {
            std::vector<std::string_view> comments;
            comments.reserve(hits_.size());
            for (std::size_t i = 0; i < hits_.size(); ++i) {
                const FoundItem& hit = hits_[i];
                comments.emplace_back(hit.comment);
            }
            return comments;
        }()));
        break;
    }
    return order;
}

void FindResultsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Records which hit each persistent index shows, since rows change meaning once order_ is
    // replaced.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> hitsBefore;
    hitsBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        hitsBefore.push_back(order_[static_cast<std::size_t>(index.row())]);
    }
    order_ = AscendingOrder(column);
    if (order == Qt::DescendingOrder) {
        // Descending is the reversed ascending order, so hits with equal keys then run in reverse
        // order found.
        std::reverse(order_.begin(), order_.end());
    }
    sortColumn_ = column;
    sortOrder_ = order;
    std::vector<std::uint32_t> rowOf(order_.size());
    // rowOf inverts order_ into the row each hit now sits on.
    for (std::uint32_t row = 0; row < order_.size(); ++row) {
        rowOf[order_[row]] = row;
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // Each persistent index moves to its hit's new row, in the same column.
        after.append(index(static_cast<int>(rowOf[hitsBefore[static_cast<std::size_t>(i)]]),
                           before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace kartotex
