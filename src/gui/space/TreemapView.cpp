/*
 * Draws the tiles, given with outer tiles before the ones inside them, into an off-screen pixmap
 * once per SetTiles. Each paint copies the part it needs from that pixmap and then draws a white
 * outline on the hovered tile and a dashed one on the selected tile. Tiles are known by their
 * index in tiles_, and every signal sends such indexes, which hold only until the next SetTiles.
 * Moving the pointer changes the hovered tile, a press asks to zoom, a double-click asks to choose
 * the tile pressed, and the arrow keys move the selection among the outermost tiles (depth 1).
 */
#include "gui/space/TreemapView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace kartotex {

TreemapView::TreemapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picMap"));
    // With mouse tracking, moves without a pressed button reach mouseMoveEvent, so hovering alone
    // updates the status.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 200);
    // Each paint covers its whole area from the pixmap, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TreemapView::SetTiles(std::vector<TreemapViewTile> tiles) {
    tiles_ = std::move(tiles);
    hovered_.reset();
    selected_.reset();
    // The first outermost tile is selected so the keys work at once; with none there, nothing is
    // selected.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].depth == 1) {
            selected_ = i;
            break;
        }
    }
    // The pixmap takes the widget's current size; a resize only emits AreaChanged, and the new
    // tiles its listener sets repaint the pixmap.
    PaintPicture();
    update();
}

void TreemapView::Select(std::size_t tile) {
    const QRect before = Outline(selected_);
    selected_ = tile;
    // Only the old and the new outline repaint; Outline grows the tile by 2 pixels to take in the
    // 2-pixel pen.
    update(before.united(Outline(selected_)));
    emit TileShown(tile);
}

std::optional<std::size_t> TreemapView::TileAt(const QPointF& point) const {
    // Deeper tiles come after those they lie in.
    for (std::size_t i = tiles_.size(); i-- > 0;) {
        if (tiles_[i].rect.contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

void TreemapView::PaintPicture() {
    // The pixmap is sized in device pixels and given the ratio, so at a ratio of 2 a 400×300
    // widget gets an 800×600 pixmap and stays sharp.
    picture_ = QPixmap(size() * devicePixelRatioF());
    picture_.setDevicePixelRatio(devicePixelRatioF());
    picture_.fill(palette().color(QPalette::Base));
    QPainter painter(&picture_);
    const QFontMetrics metrics(font());
    // A pen width of 0 draws a cosmetic edge one pixel wide at any scale.
    const QPen edge(QColor(0x40, 0x40, 0x40), 0);
    for (const TreemapViewTile& tile : tiles_) {
        painter.setPen(edge);
        painter.setBrush(tile.colour);
        painter.drawRect(tile.rect);
        if (tile.label.isEmpty() || tile.rect.height() < metrics.height() + 2) {
            continue;
        }
        const int room = static_cast<int>(tile.rect.width()) - 6;
        if (metrics.horizontalAdvance(tile.label) > room) {
            continue; // only names that fit whole
        }
        // Black text goes on light tiles and white on dark ones, split at a lightness of 140 out
        // of 255.
        painter.setPen(tile.colour.lightness() > 140 ? Qt::black : Qt::white);
        painter.drawText(tile.rect.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop,
                         tile.label);
    }
}

QRect TreemapView::Outline(std::optional<std::size_t> tile) const {
    if (!tile || *tile >= tiles_.size()) {
        return {};
    }
    // No tile, or one out of range, gives an empty rectangle, whose union with another rectangle
    // leaves that other unchanged.
    return tiles_[*tile].rect.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void TreemapView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The event's rectangle is in logical pixels; multiplied by the ratio it picks the same region
    // out of the pixmap's device pixels.
    painter.drawPixmap(event->rect(), picture_,
                       QRectF(QPointF(event->rect().topLeft()) * picture_.devicePixelRatio(),
                              QSizeF(event->rect().size()) * picture_.devicePixelRatio()));
    painter.setBrush(Qt::NoBrush);
    if (hovered_ && *hovered_ < tiles_.size()) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(tiles_[*hovered_].rect.adjusted(1, 1, -1, -1));
    }
    if (selected_ && *selected_ < tiles_.size()) {
        painter.setPen(QPen(hasFocus() ? Qt::black : Qt::darkGray, 2, Qt::DashLine));
        painter.drawRect(tiles_[*selected_].rect.adjusted(1, 1, -1, -1));
    }
}

void TreemapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view only signals; its listener lays out and sets new tiles for the new size.
    emit AreaChanged();
}

void TreemapView::Highlight(std::optional<std::size_t> tile) {
    // The same tile again causes neither a repaint nor another TileShown while the pointer moves
    // within it.
    if (tile == hovered_) {
        return;
    }
    const QRect before = Outline(hovered_);
    hovered_ = tile;
    update(before.united(Outline(hovered_)));
    // Leaving every tile clears the outline without telling the status line.
    if (tile) {
        emit TileShown(*tile);
    }
}

void TreemapView::mouseMoveEvent(QMouseEvent* event) {
    Highlight(TileAt(event->position()));
}

void TreemapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (const std::optional<std::size_t> tile = TileAt(event->position())) {
        emit ZoomAsked(*tile);
    }
}

void TreemapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Qt sends a press before the double-click, and that press already asked to zoom, which may
    // have replaced the tiles; so this signal carries no tile, and its listener uses the tile it
    // remembered from the press.
    emit PressedTileChosen();
}

void TreemapView::MoveSelection(int dx, int dy) {
    if (!selected_) {
        return;
    }
    // The nearest outermost tile whose centre lies that way, a step aside counting double.
    const QPointF from = tiles_[*selected_].rect.center();
    std::optional<std::size_t> best;
    double bestScore = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].depth != 1 || i == *selected_) {
            continue;
        }
        const QPointF offset = tiles_[i].rect.center() - from;
        // ahead is the distance along the direction, aside the distance across it. Moving right
        // from (100,100): a centre at (180,110) scores 80 + 2·10 = 100, one at (130,160) scores 30
        // + 2·60 = 150, so the first is chosen.
        const double ahead = offset.x() * dx + offset.y() * dy;
        // Tiles level with the selected one or behind it are skipped.
        if (ahead <= 0) {
            continue;
        }
        const double aside = std::abs(offset.x() * dy) + std::abs(offset.y() * dx);
        const double score = ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best) {
        Select(*best);
    }
}

void TreemapView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        MoveSelection(-1, 0);
        return;
    case Qt::Key_Right:
        MoveSelection(1, 0);
        return;
    case Qt::Key_Up:
        MoveSelection(0, -1);
        return;
    case Qt::Key_Down:
        MoveSelection(0, 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter chooses the selected tile; Enter alone zooms into it, as a click does.
        if (selected_ && event->modifiers().testFlag(Qt::ControlModifier)) {
            emit TileChosen(*selected_);
        } else if (selected_) {
            emit ZoomAsked(*selected_);
        }
        return;
    case Qt::Key_Backspace:
        emit UpAsked();
        return;
    default:
        // Any other key goes on to QWidget's own handling.
        QWidget::keyPressEvent(event);
    }
}

} // namespace kartotex
