// The index window "Rejstřík" on a big stored record, as a user meets it: the record chosen in
// the main window, the index opened (built and painted), each column sorted both ways by
// clicks on its header, and a search with no hit typed into the search box. While each runs, a
// timer of the window's thread ticks every 10 ms; the longest wait between two ticks tells how
// long the windows stopped answering.
//
// Usage: index_bench --home DIR NAME   (on the offscreen platform unless QT_QPA_PLATFORM is set)
//
// Prints one "key=value" line a figure:
//   entries                the entries of the index
//   build_seconds          from "Rejstřík" to the list painted
//   sort_<column>_<order>_seconds   from the header click to the list painted
//   search_miss_seconds    one search step through every entry without a hit
//   longest_stall_seconds  the longest the window's thread did not answer in the build and sorts
//   index_bytes            the resident memory the index added at its peak (sorting included)

#include "BenchWindow.h"
#include "PaintWait.h"
#include "PeakMemory.h"
#include "gui/app/Form1.h"
#include "gui/search/Form12.h"
#include "gui/search/IndexModel.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace kartotex {
namespace {

int Run(int argc, char** argv) {
    if (argc != 4 || QString::fromLocal8Bit(argv[1]) != QStringLiteral("--home")) {
        std::fprintf(stderr, "usage: index_bench --home DIR NAME\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kartotex"));
    BenchWindowContext bench(QString::fromLocal8Bit(argv[2]));
    AppContext& context = bench.context;
    const std::unique_ptr<Form1> window = StartMainWindow(context, "index_bench");
    if (window == nullptr ||
        !ChooseRecord(*window, QString::fromLocal8Bit(argv[3]), "index_bench")) {
        return 1;
    }

    auto* index = window->findChild<Form12*>(QStringLiteral("Form12"));
    auto* list = index->findChild<QTreeView*>(QStringLiteral("lstSeznam"));
    ResetPeakMemory();
    const long baseKilobytes = StatusKilobytes("VmRSS:");
    const StallWatch stalls(std::chrono::milliseconds(10));
    Clock::time_point start = Clock::now();
    window->Actions().mnuDictionary->trigger();
    WaitForPaint(list->viewport());
    std::printf("entries=%zu\nbuild_seconds=%.3f\n", index->Model()->Rows().size(),
                SecondsSince(start));

    static const char* const kColumns[] = {"name", "target", "size", "type"};
    // Every click turns the order round; the first sorts descending.
    for (int column = 0; column < 4; ++column) {
        for (const char* order : {"descending", "ascending"}) {
            start = Clock::now();
            emit list->header()->sectionClicked(column);
            WaitForPaint(list->viewport());
            std::printf("sort_%s_%s_seconds=%.3f\n", kColumns[column], order, SecondsSince(start));
        }
    }
    const double longestStall = stalls.LongestSeconds();
    const long indexKilobytes = StatusKilobytes("VmHWM:") - baseKilobytes;

    auto* txtFind = index->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    start = Clock::now();
    txtFind->setText(QStringLiteral("žádný takový název není"));
    std::printf("search_miss_seconds=%.3f\n", SecondsSince(start));
    std::printf("longest_stall_seconds=%.3f\nindex_bytes=%lld\n", longestStall,
                1024LL * indexKilobytes);
    window->close();
    return 0;
}

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    return kartotex::RunOffscreen(argc, argv, kartotex::Run);
}
