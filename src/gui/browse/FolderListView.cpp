#include "gui/browse/FolderListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QTreeView>

namespace kartotex {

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
    iconView_->setUniformItemSizes(true);
    iconView_->setResizeMode(QListView::Adjust);
    iconView_->setWrapping(true);
    detailsView_->setRootIsDecorated(false);
    detailsView_->setUniformRowHeights(true);
    detailsView_->setItemsExpandable(false);
    detailsView_->setAllColumnsShowFocus(true);
    detailsView_->header()->setSectionResizeMode(QHeaderView::Interactive);
    detailsView_->header()->setStretchLastSection(false);
    detailsView_->setColumnWidth(0, 220);
    for (int column = 1; column < 5; ++column) {
        detailsView_->setColumnWidth(column, 130);
    }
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

void FolderListView::SetStyle(Style style) {
    style_ = style;
    switch (style) {
    case Style::LargeIcons:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setIconSize(QSize(32, 32));
        iconView_->setGridSize(QSize(96, 72));
        iconView_->setMovement(QListView::Static);
        iconView_->setWordWrap(true);
        stack_->setCurrentWidget(iconView_);
        break;
    case Style::SmallIcons:
    case Style::List:
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setFlow(style == Style::SmallIcons ? QListView::LeftToRight
                                                      : QListView::TopToBottom);
        iconView_->setIconSize(QSize(16, 16));
        iconView_->setGridSize(style == Style::SmallIcons ? QSize(170, 20) : QSize());
        iconView_->setWordWrap(false);
        iconView_->setWrapping(true);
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
            // An open label editor takes Enter itself; it is a child of the view's viewport.
            if (watched == VisibleView()) {
                emit EntryActivated();
                return true;
            }
        }
        // Characters from "0" to "z" are kept for the search by part of a name: the views' own
        // type-ahead by first letters never sees them.
        const QString text = key->text();
        if (text.size() == 1 && text[0].unicode() >= 48 && text[0].unicode() <= 122 &&
            (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kartotex
