// The treemap window "Obsazení místa" on a big stored record, as a user meets it: the record
// chosen in the main window, the window opened on it (the bytes below every folder summed, the
// first levels laid out and painted), a zoom into the largest folder with Enter, level after
// level, and the pointer moved across the map, each move repainted at once.
//
// Usage: space_bench --home DIR NAME   (on the offscreen platform unless QT_QPA_PLATFORM is set)
//
// Prints one "key=value" line a figure:
//   items                   the rows of the record
//   open_seconds            from "Obsazení místa..." to the map painted
//   tiles                   the tiles drawn on opening
//   zoom_<n>_seconds        from Enter on the largest folder to the map painted, n levels down
//   hover_repaint_max_ms    the longest of 200 pointer moves across the map until repainted
//   hover_repaint_mean_ms   their mean

#include "BenchWindow.h"
#include "PaintWait.h"
#include "gui/app/Form1.h"
#include "gui/shared/MainActions.h"
#include "gui/space/SpaceWindow.h"
#include "gui/space/TreemapView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace kartotex {
namespace {

int Run(int argc, char** argv) {
    if (argc != 4 || QString::fromLocal8Bit(argv[1]) != QStringLiteral("--home")) {
        std::fprintf(stderr, "usage: space_bench --home DIR NAME\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kartotex"));
    BenchWindowContext bench(QString::fromLocal8Bit(argv[2]));
    const std::unique_ptr<Form1> window = StartMainWindow(bench.context, "space_bench");
    if (window == nullptr ||
        !ChooseRecord(*window, QString::fromLocal8Bit(argv[3]), "space_bench")) {
        return 1;
    }
    std::printf("items=%zu\n", window->CurrentRecord().items.ItemCount());

    Clock::time_point start = Clock::now();
    window->Actions().mnuSpace->trigger();
    auto* space = window->findChild<SpaceWindow*>(QStringLiteral("SpaceMap"));
    TreemapView* map = space->Map();
    WaitForPaint(map);
    std::printf("open_seconds=%.3f\ntiles=%zu\n", SecondsSince(start), map->Tiles().size());

    // Tiles are laid out largest first: the first outermost folder is the largest.
    for (int level = 1; level <= 3; ++level) {
        const auto& tiles = map->Tiles();
        const auto folder = std::find_if(tiles.begin(), tiles.end(), [](const auto& tile) {
            return tile.depth == 1 && tile.canZoom;
        });
        if (folder == tiles.end()) {
            break;
        }
        map->Select(static_cast<std::size_t>(folder - tiles.begin()));
        start = Clock::now();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(map, &enter);
        WaitForPaint(map);
        std::printf("zoom_%d_seconds=%.3f\n", level, SecondsSince(start));
    }

    double longest = 0;
    double total = 0;
    constexpr int kMoves = 200;
    for (int move = 0; move < kMoves; ++move) {
        const QPointF at((move * 37) % map->width(), (move * 53) % map->height());
        start = Clock::now();
        QMouseEvent moved(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(map, &moved);
        map->repaint();
        const double ms = SecondsSince(start) * 1000;
        longest = std::max(longest, ms);
        total += ms;
    }
    std::printf("hover_repaint_max_ms=%.2f\nhover_repaint_mean_ms=%.2f\n", longest, total / kMoves);
    space->close();
    window->close();
    return 0;
}

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    return kartotex::RunOffscreen(argc, argv, kartotex::Run);
}
