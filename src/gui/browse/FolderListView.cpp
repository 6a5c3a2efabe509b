#include "gui/browse/FolderListView.h"

#include "gui/browse/FolderListDelegate.h"
#include "platform/SettingsStore.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace kartotex {
namespace {

const QString kPreferenceSection = QStringLiteral("Preference");
const QString kColumnWidthsKey = QStringLiteral("ColumnWidths");
// A stored width above this is damage, not a choice.
constexpr int kWidestColumn = 10000;
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Room around each name of the small-icon style, which packs names of any width into rows; the
// list style's columns are as wide as their longest name and need none.
constexpr int kSmallIconSpacing = 3;

// What each details column usually holds: a name of a few words, a size in megabytes, a date
// with its time.
const std::array<QString, 5> kColumnSamples = {
    QStringLiteral("Fotografie z dovolené 2026.jpg"), QStringLiteral("9999 Mb 1023 Kb"),
    QStringLiteral("13.12.2026 02:04:05"), QStringLiteral("13.12.2026 02:04:05"),
    QStringLiteral("13.12.2026 02:04:05")};

} // namespace

FolderListView::FolderListView(QAbstractItemModel* model, QWidget* parent)
    : QWidget(parent), model_(model), iconView_(new QListView(this)),
      detailsView_(new QTreeView(this)), stack_(new QStackedLayout(this)),
      selection_(new QItemSelectionModel(model, this)) {
    setObjectName(QStringLiteral("lstManazer"));
    iconView_->setObjectName(QStringLiteral("lstManazerIcons"));
    detailsView_->setObjectName(QStringLiteral("lstManazerDetails"));
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(iconView_),
                                    static_cast<QAbstractItemView*>(detailsView_)}) {
        view->setModel(model);
        view->setSelectionModel(selection_);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        Watch(view);
        stack_->addWidget(view);
    }
    // Names differ in length, so every entry is measured: the delegate does it cheaply.
    iconView_->setItemDelegate(new FolderListDelegate(iconView_));
    iconView_->setUniformItemSizes(false);
    iconView_->setResizeMode(QListView::Adjust);
    iconView_->setWrapping(true);
    SetUpDetails();
    connect(selection_, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    emit EntryClicked();
                }
            });
    SetStyle(Style::Details);
}

void FolderListView::Watch(QAbstractItemView* view) {
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::clicked, this, [this] { emit EntryClicked(); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { emit EntryActivated(); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        emit ContextMenuRequested(view->viewport()->mapToGlobal(pos));
    });
}

void FolderListView::SetUpDetails() {
    detailsView_->setRootIsDecorated(false);
    detailsView_->setUniformRowHeights(true);
    detailsView_->setItemsExpandable(false);
    detailsView_->setAllColumnsShowFocus(true);
    QHeaderView* header = detailsView_->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The folder's own order until the user clicks a column; a second click reverses.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    detailsView_->setSortingEnabled(true);
    const QList<int> widths = DefaultColumnWidths();
    for (int column = 0; column < widths.size(); ++column) {
        detailsView_->setColumnWidth(column, widths[column]);
    }
}

QList<int> FolderListView::DefaultColumnWidths() const {
    const QFontMetrics metrics(detailsView_->font());
    const QStyle* style = detailsView_->style();
    // The style's margins on both sides of a cell's text, and a little air.
    const int padding =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + metrics.averageCharWidth();
    const int picture = style->pixelMetric(QStyle::PM_SmallIconSize) +
                        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    QList<int> widths;
    const int columns = std::min(model_->columnCount(), static_cast<int>(kColumnSamples.size()));
    for (int column = 0; column < columns; ++column) {
        int content = metrics.horizontalAdvance(kColumnSamples[static_cast<std::size_t>(column)]) +
                      padding + (column == 0 ? picture : 0);
        widths << std::max(content, detailsView_->header()->sectionSizeHint(column));
    }
    return widths;
}

QList<int> FolderListView::ColumnWidths() const {
    QList<int> widths;
    for (int column = 0; column < model_->columnCount(); ++column) {
        widths << detailsView_->columnWidth(column);
    }
    return widths;
}

void FolderListView::RestoreColumnWidths(const SettingsStore& settings) {
    const QStringList stored =
        settings.Read(kSettingsApplication, kPreferenceSection, kColumnWidthsKey, QString())
            .split(QLatin1Char(','));
    const QList<int> defaults = DefaultColumnWidths();
    const int narrowest = detailsView_->header()->minimumSectionSize();
    for (int column = 0; column < defaults.size(); ++column) {
        bool isNumber = false;
        const int width = column < stored.size() ? stored[column].trimmed().toInt(&isNumber) : 0;
        const bool usable = isNumber && width >= narrowest && width <= kWidestColumn;
        detailsView_->setColumnWidth(column, usable ? width : defaults[column]);
    }
}

void FolderListView::StoreColumnWidths(SettingsStore& settings) const {
    QStringList widths;
    for (const int width : ColumnWidths()) {
        widths << QString::number(width);
    }
    settings.Write(kSettingsApplication, kPreferenceSection, kColumnWidthsKey,
                   widths.join(QLatin1Char(',')));
}

QSize FolderListView::LargeIconCell() const {
    // About eighteen characters a line, and room for two lines under the picture.
    const QFontMetrics metrics(iconView_->font());
    return {std::max(3 * kLargeIcon, 18 * metrics.averageCharWidth()),
            kLargeIcon + 2 * metrics.lineSpacing() + 16};
}

void FolderListView::SetStyle(Style style) {
    style_ = style;
    switch (style) {
    case Style::LargeIcons:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setIconSize(QSize(kLargeIcon, kLargeIcon));
        iconView_->setGridSize(LargeIconCell());
        iconView_->setSpacing(0);
        iconView_->setMovement(QListView::Static);
        iconView_->setWordWrap(true);
        stack_->setCurrentWidget(iconView_);
        break;
    case Style::SmallIcons:
    case Style::List:
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setFlow(style == Style::SmallIcons ? QListView::LeftToRight
                                                      : QListView::TopToBottom);
        iconView_->setIconSize(QSize(kSmallIcon, kSmallIcon));
        iconView_->setGridSize(QSize());
        iconView_->setSpacing(style == Style::SmallIcons ? kSmallIconSpacing : 0);
        iconView_->setWordWrap(false);
        stack_->setCurrentWidget(iconView_);
        break;
    case Style::Details:
        stack_->setCurrentWidget(detailsView_);
        break;
    }
    // The mode switch of a list view resets its wrapping.
    iconView_->setWrapping(true);
    iconView_->setResizeMode(QListView::Adjust);
}

QAbstractItemView* FolderListView::VisibleView() const {
    return style_ == Style::Details ? static_cast<QAbstractItemView*>(detailsView_)
                                    : static_cast<QAbstractItemView*>(iconView_);
}

int FolderListView::SelectedPosition() const {
    const QModelIndex current = selection_->currentIndex();
    return current.isValid() && selection_->isSelected(current) ? current.row() : -1;
}

void FolderListView::SelectPosition(int position) {
    const QModelIndex target = model_->index(position, 0);
    if (!target.isValid()) {
        selection_->clear();
        return;
    }
    selection_->setCurrentIndex(target,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VisibleView()->scrollTo(target);
}

void FolderListView::EditSelected() {
    const int position = SelectedPosition();
    if (position >= 0) {
        VisibleView()->edit(model_->index(position, 0));
    }
}

bool FolderListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // An open label editor takes Enter itself; it is a child of the view's viewport, and
            // the Enter that commits it goes on to the view while the editor is still shown.
            bool fromEditor = false;
            for (const QWidget* child : VisibleView()->viewport()->findChildren<QWidget*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                fromEditor = fromEditor || child->isVisible();
            }
            if (watched == VisibleView() && !fromEditor) {
                emit EntryActivated();
                return true;
            }
        }
        // Characters from "0" to "z" go to the search by part of a name: the views' own
        // type-ahead by first letters never sees them.
        const QString text = key->text();
        if (text.size() == 1 && text[0].unicode() >= 48 && text[0].unicode() <= 122 &&
            (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
            emit SearchTyped(text);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kartotex
