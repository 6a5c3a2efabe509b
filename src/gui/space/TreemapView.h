#pragma once
// The painted treemap: tiles given by the window, drawn once into a picture, so a repaint under
// the moving pointer only copies it and outlines the tile beneath. The keyboard moves among the
// outermost tiles with the arrows; Enter or a click zooms, Backspace goes up, a double-click or
// Ctrl+Enter chooses.

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace kartotex {

struct TreemapViewTile {
    QRectF rect;
    std::size_t depth = 1; // 1: an outermost tile
    QColor colour;
    QString label; // drawn where it fits; empty: none
    bool canZoom = false;
};

class TreemapView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreemapView)

  public:
    explicit TreemapView(QWidget* parent);

    // New tiles, painted at once; the first outermost tile is selected.
    void SetTiles(std::vector<TreemapViewTile> tiles);
    const std::vector<TreemapViewTile>& Tiles() const { return tiles_; }
    // The tile the keyboard is on, none when there are no tiles.
    std::optional<std::size_t> Selected() const { return selected_; }
    void Select(std::size_t tile);
    // The deepest tile at `point`, none outside all of them.
    std::optional<std::size_t> TileAt(const QPointF& point) const;

  signals:
    // The pointer or the keyboard is on `tile` now (the window tells its path and size).
    void TileShown(std::size_t tile);
    // A click or Enter on `tile`.
    void ZoomAsked(std::size_t tile);
    void UpAsked();
    // Ctrl+Enter on `tile`.
    void TileChosen(std::size_t tile);
    // A double-click: its first click asked to zoom into the tile to choose, and may have.
    void PressedTileChosen();
    // The area changed size: the tiles are to be laid out again.
    void AreaChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PaintPicture();
    void MoveSelection(int dx, int dy);
    void Highlight(std::optional<std::size_t> tile);
    QRect Outline(std::optional<std::size_t> tile) const;

    std::vector<TreemapViewTile> tiles_;
    QPixmap picture_;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> hovered_;
};

} // namespace kartotex
