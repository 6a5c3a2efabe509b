// The main window as a user meets it: started as the program starts it, then a stored record
// chosen in the record chooser `cmbCdList` and shown in the tree, searched, then the window
// closed. When the chosen record is the one the window starts with, the chooser loads it again.
//
// Usage: window_bench --home DIR NAME   (on the offscreen platform unless QT_QPA_PLATFORM is set)
//
// Prints one "key=value" line a figure:
//   start_seconds   from the start of the process to the chosen record painted in the tree,
//                   the splash's fixed time left aside
//   choose_seconds  from choosing the record to it painted in the tree
//   find_seconds    the search of the record shown for a text no item holds, in names and
//                   comments (the find window's first settings), a text with Czech letters
//   find_ascii_seconds  the same for a text of ASCII letters
//   results_seconds the search of all records with every item a hit (an empty text), shown in
//                   the results list, from its start to its end
//   results_hits    the rows of that list
//   results_stall_seconds  the longest the window's thread did not get to a 10 ms timer while
//                   the list filled
//   results_sort_seconds   the slowest sort of the full list by one of its columns
//   close_seconds   closing and destroying the window, which frees the record
//   peak_bytes      the resident memory the choice added at its peak
//   block_bytes     the record's block in the data file
//   items           the items loaded

#include "BenchWindow.h"
#include "PaintWait.h"
#include "PeakMemory.h"
#include "core/search/FindQuery.h"
#include "core/search/RecordSearch.h"
#include "gui/app/Form1.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/store/CatalogueController.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace kartotex {
namespace {

// The search of the record shown as "&Vyhledat" runs it; none when something was found.
std::optional<double> FindNothing(const Record& record, const char* text) {
    FindQuery query;
    query.text = text;
    const Clock::time_point start = Clock::now();
    if (FindNextHit(record.items, ItemMatcher(query), 0)) {
        return std::nullopt;
    }
    return SecondsSince(start);
}

struct ResultsFigures {
    double seconds = 0;
    double stallSeconds = 0;
    double sortSeconds = 0;
    int hits = 0;
};

// Every stored item into the results list, then the list sorted by each column.
ResultsFigures FillResultsList(Form1& window) {
    ResultsFigures figures;
    auto* results = new FindResultsWindow(QString(), &window);
    results->show();
    QEventLoop loop;
    QObject::connect(results, &FindResultsWindow::SearchEnded, &loop, &QEventLoop::quit);
    {
        const StallWatch stalls(std::chrono::milliseconds(10));
        const Clock::time_point start = Clock::now();
        results->Start(window.Catalogue().Paths(), FindQuery{});
        loop.exec();
        figures.seconds = SecondsSince(start);
        figures.stallSeconds = stalls.LongestSeconds();
    }
    FindResultsModel* model = results->Results();
    figures.hits = model->rowCount();
    for (int column = 0; column < model->columnCount(); ++column) {
        const Clock::time_point sorting = Clock::now();
        model->sort(column, Qt::AscendingOrder);
        figures.sortSeconds = std::max(figures.sortSeconds, SecondsSince(sorting));
    }
    delete results;
    return figures;
}

int Run(int argc, char** argv, Clock::time_point start) {
    if (argc != 4 || QString::fromLocal8Bit(argv[1]) != QStringLiteral("--home")) {
        std::fprintf(stderr, "usage: window_bench --home DIR NAME\n");
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kartotex"));
    BenchWindowContext bench(home);
    AppContext& context = bench.context;
    std::unique_ptr<Form1> window = StartMainWindow(context, "window_bench");
    if (window == nullptr) {
        return 1;
    }
    QTreeView* tree = window->Browser().Strom();
    if (!tree->isVisible()) {
        std::fprintf(stderr, "window_bench: the tree view is not shown\n");
        return 1;
    }
    WaitForPaint(tree->viewport());

    auto* chooser = window->findChild<QComboBox*>(QStringLiteral("cmbCdList"));
    const int index = chooser->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        std::fprintf(stderr, "window_bench: no record of that name\n");
        return 1;
    }
    ResetPeakMemory();
    const long baseKilobytes = StatusKilobytes("VmRSS:");
    const Clock::time_point chosen = Clock::now();
    // What the combo box does when the user picks an entry of its list.
    chooser->setCurrentIndex(index);
    emit chooser->activated(index);
    if (!WaitForPaint(tree->viewport())) {
        std::fprintf(stderr, "window_bench: the tree was never painted\n");
        return 1;
    }
    const double chooseSeconds = SecondsSince(chosen);
    const double startSeconds = SecondsSince(start);
    const long peakKilobytes = StatusKilobytes("VmHWM:") - baseKilobytes;
    const CdEntry entry = window->Catalogue().CurrentCd();
    const std::size_t items = window->CurrentRecord().items.ItemCount();
    if (static_cast<std::int64_t>(items) != entry.itemCount) {
        std::fprintf(stderr, "window_bench: %zu items loaded of %lld\n", items,
                     static_cast<long long>(entry.itemCount));
        return 1;
    }

    const std::optional<double> findSeconds = FindNothing(window->CurrentRecord(), "žádná-taková");
    const std::optional<double> findAsciiSeconds =
        FindNothing(window->CurrentRecord(), "no-such-item");
    if (!findSeconds || !findAsciiSeconds) {
        std::fprintf(stderr, "window_bench: the search found an item\n");
        return 1;
    }
    const ResultsFigures results = FillResultsList(*window);

    const Clock::time_point closing = Clock::now();
    window->close();
    window.reset();
    const double closeSeconds = SecondsSince(closing);

    std::printf("start_seconds=%.3f\nchoose_seconds=%.3f\nclose_seconds=%.3f\n", startSeconds,
                chooseSeconds, closeSeconds);
    std::printf("find_seconds=%.3f\nfind_ascii_seconds=%.3f\n", *findSeconds, *findAsciiSeconds);
    std::printf("results_seconds=%.3f\nresults_hits=%d\nresults_stall_seconds=%.3f\n"
                "results_sort_seconds=%.3f\n",
                results.seconds, results.hits, results.stallSeconds, results.sortSeconds);
    std::printf("peak_bytes=%lld\nblock_bytes=%lld\nitems=%zu\n", 1024LL * peakKilobytes,
                static_cast<long long>(entry.length), items);
    return 0;
}

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    const auto start = kartotex::Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return kartotex::Run(argc, argv, start);
}
