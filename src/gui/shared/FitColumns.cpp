#include "gui/shared/FitColumns.h"

#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace kartotex {

void FitColumns(QTreeView& view, std::initializer_list<int> columns) {
    QHeaderView* header = view.header();
    const QAbstractItemView& list = view; // where the hint is public
    const int last = header->count() - 1;
    int needed = 0;
    for (int column = 0; column <= last; ++column) {
        if (header->isSectionHidden(column)) {
            continue;
        }
        // A stretched last column takes what is left; it asks only for its caption.
        int width = header->stretchLastSection() && column == last ? header->sectionSizeHint(column)
                                                                   : header->sectionSize(column);
        if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
            width = std::max(list.sizeHintForColumn(column), header->sectionSizeHint(column));
            header->resizeSection(column, width);
        }
        needed += width;
    }

    QWidget* window = view.window();
    if (QLayout* layout = window->layout()) {
        layout->activate(); // the list has its width before the window is first shown
    }
    // A hidden list lays out its viewport only once shown: the room is the list's inside, less
    // a scroll bar that many rows will show.
    const int room = view.contentsRect().width() - view.verticalScrollBar()->sizeHint().width();
    const int missing = needed - room;
    if (missing <= 0 || window->screen() == nullptr) {
        return;
    }
    // The window widens about its middle and stays on its screen.
    const QRect available = window->screen()->availableGeometry();
    const QRect outer = window->frameGeometry();
    const int frame = outer.width() - window->width();
    const int width =
        std::min(window->width() + missing, std::max(available.width() - frame, window->width()));
    const int outerWidth = width + frame;
    const int left =
        std::max(available.left(), std::min(outer.center().x() - outerWidth / 2,
                                            available.left() + available.width() - outerWidth));
    window->resize(width, window->height());
    window->move(left, outer.y());
}

} // namespace kartotex
