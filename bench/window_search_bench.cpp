// The "Hledat" field of the main window on a big catalogue whose search index is current: a
// common word typed into the field, then a record of another catalogue added at the end, as a
// save adds one, while the window brings the index up to date on its worker.
//
// Usage: window_search_bench --home DIR [--add OTHER_HOME] [WORD]
//   (on the offscreen platform unless QT_QPA_PLATFORM is set; WORD "noc" unless given). With
//   --add, the first record of OTHER_HOME is appended to the catalogue of DIR, which keeps it:
//   run it on a copy. Without it the catalogue is only read.
//
// Prints one "key=value" line a figure:
//   first_hits_seconds    from the query's start (the typing's pause over) until the list is
//                         painted with its first 1,000 hits
//   query_seconds         until the search ended
//   query_hits            the hits in the list then
//   query_stall_seconds   the longest gap of a 1 ms timer meanwhile
// and with --add:
//   update_seconds        from the record list read again with the new record until the index
//                         is up to date
//   update_stall_seconds  the longest gap of a 1 ms timer meanwhile
//   update_items          the items of the record added
//   index_bytes, data_bytes  the index file and the data file after the update

#include "BenchWindow.h"
#include "PaintWait.h"
#include "core/base/Cp1250.h"
#include "core/searchindex/SearchIndex.h"
#include "core/store/CdList.h"
#include "gui/app/Form1.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/search/FindResultsModel.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/search/QuerySearchField.h"
#include "gui/search/SearchIndexKeeper.h"
#include "gui/store/CatalogueController.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace kartotex {
namespace {

constexpr int kFirstHits = 1000;

struct QueryFigures {
    std::optional<double> firstHitsSeconds;
    double seconds = 0;
    double stallSeconds = 0;
    int hits = 0;
};

// Types `word` into the field and lets the typing's pause end at once.
QueryFigures TypeQuery(Form1& window, const QString& word) {
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("txtQuery"));
    auto* pause = window.findChild<QTimer*>(QStringLiteral("tmrQuery"));
    field->setText(word);
    emit field->textEdited(word);
    pause->stop();
    QueryFigures figures;
    const StallWatch stalls(std::chrono::milliseconds(1));
    const Clock::time_point start = Clock::now();
    QMetaObject::invokeMethod(pause, "timeout");
    FindResultsWindow* results = window.QuerySearch().Results();
    const FindResultsModel* model = results->Results();
    auto* list = results->findChild<QTreeView*>(QStringLiteral("lstResults"));

    class FirstHitsWatch final : public QObject {
      public:
        FirstHitsWatch(const FindResultsModel& model, Clock::time_point start,
                       std::optional<double>& seconds)
            : model_(model), start_(start), seconds_(seconds) {}

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !seconds_ && model_.rowCount() >= kFirstHits) {
                seconds_ = SecondsSince(start_);
            }
            return QObject::eventFilter(watched, event);
        }

      private:
        const FindResultsModel& model_;
        Clock::time_point start_;
        std::optional<double>& seconds_;
    };
    FirstHitsWatch watch(*model, start, figures.firstHitsSeconds);
    list->viewport()->installEventFilter(&watch);
    QEventLoop loop;
    QObject::connect(results, &FindResultsWindow::SearchEnded, &loop, &QEventLoop::quit);
    loop.exec();
    figures.seconds = SecondsSince(start);
    figures.stallSeconds = stalls.LongestSeconds();
    figures.hits = model->rowCount();
    // The last batch is painted after the end when the list had fewer rows before it.
    if (!figures.firstHitsSeconds && figures.hits >= kFirstHits) {
        WaitForPaint(list->viewport());
    }
    list->viewport()->removeEventFilter(&watch);
    return figures;
}

// Appends the first record of `other` to the catalogue at `paths`, as a save appends a new one;
// its item count, or none when it cannot.
std::optional<std::int64_t> AppendRecord(const CataloguePaths& paths, const CataloguePaths& other) {
    const CdListReadResult list = ReadCdListInFileOrder(other.listFile);
    if (list.entries.empty()) {
        return std::nullopt;
    }
    const CdEntry& added = list.entries.front();
    std::ifstream in(other.dataFile, std::ios::binary);
    in.seekg(added.position - 1);
    std::string block(static_cast<std::size_t>(added.length), '\0');
    if (!in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
        return std::nullopt;
    }
    const auto position = static_cast<std::int64_t>(std::filesystem::file_size(paths.dataFile));
    std::ofstream data(paths.dataFile, std::ios::binary | std::ios::app);
    std::ofstream names(paths.listFile, std::ios::binary | std::ios::app);
    data << block;
    names << EncodeCp1250("Nový záznam") << "\r\n"
          << BlankedNumberLine(position + 1) << BlankedNumberLine(added.length)
          << BlankedNumberLine(added.itemCount);
    if (!data.flush() || !names.flush()) {
        return std::nullopt;
    }
    return added.itemCount;
}

struct Arguments {
    QString home;
    std::optional<CataloguePaths> other;
    QString word = QStringLiteral("noc");
};

std::optional<Arguments> ReadArguments(int argc, char** argv) {
    QStringList given;
    for (int index = 1; index < argc; ++index) {
        given << QString::fromLocal8Bit(argv[index]);
    }
    if (given.size() < 2 || given[0] != QStringLiteral("--home")) {
        return std::nullopt;
    }
    Arguments arguments;
    arguments.home = given[1];
    qsizetype next = 2;
    if (given.size() >= next + 2 && given[next] == QStringLiteral("--add")) {
        arguments.other = CataloguePathsIn(given[next + 1].toStdString());
        next += 2;
    }
    if (given.size() == next + 1) {
        arguments.word = given[next];
    } else if (given.size() != next) {
        return std::nullopt;
    }
    return arguments;
}

int Run(int argc, char** argv) {
    const std::optional<Arguments> arguments = ReadArguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: window_search_bench --home DIR [--add OTHER_HOME] [WORD]\n");
        return 2;
    }
    const QString& home = arguments->home;
    const QString& word = arguments->word;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kartotex"));
    BenchWindowContext bench(home);
    AppContext& context = bench.context;
    // Without a record to add the catalogue and its index are only read.
    context.keepSearchIndex = arguments->other.has_value();
    const std::unique_ptr<Form1> window = StartMainWindow(context, "window_search_bench");
    if (window == nullptr) {
        return 1;
    }
    WaitForPaint(window->Browser().Strom()->viewport());
    const CataloguePaths paths = window->Catalogue().Paths();
    if (ReadSearchIndexStatus(paths).state != SearchIndexState::Current) {
        std::fprintf(stderr, "window_search_bench: the index is not current (kartotex index)\n");
        return 1;
    }

    const QueryFigures query = TypeQuery(*window, word);
    if (!query.firstHitsSeconds) {
        std::fprintf(stderr, "window_search_bench: fewer than %d hits of \"%s\"\n", kFirstHits,
                     qPrintable(word));
        return 1;
    }

    std::printf("first_hits_seconds=%.3f\nquery_seconds=%.3f\nquery_hits=%d\n"
                "query_stall_seconds=%.3f\n",
                *query.firstHitsSeconds, query.seconds, query.hits, query.stallSeconds);
    if (!arguments->other) {
        return 0;
    }
    auto* keeper = window->findChild<SearchIndexKeeper*>();
    const std::optional<std::int64_t> addedItems = AppendRecord(paths, *arguments->other);
    if (keeper == nullptr || !addedItems) {
        std::fprintf(stderr, "window_search_bench: no record added, or no index kept\n");
        return 1;
    }
    QEventLoop loop;
    QObject::connect(keeper, &SearchIndexKeeper::Settled, &loop, &QEventLoop::quit);
    const StallWatch stalls(std::chrono::milliseconds(1));
    const Clock::time_point updating = Clock::now();
    window->Catalogue().LoadCdList();
    loop.exec();
    const double updateSeconds = SecondsSince(updating);
    const double updateStall = stalls.LongestSeconds();
    const SearchIndexStatus status = ReadSearchIndexStatus(paths);
    if (status.state != SearchIndexState::Current) {
        std::fprintf(stderr, "window_search_bench: the index was not brought up to date\n");
        return 1;
    }

    std::printf("update_seconds=%.3f\nupdate_stall_seconds=%.3f\nupdate_items=%lld\n",
                updateSeconds, updateStall, static_cast<long long>(*addedItems));
    std::printf("index_bytes=%llu\ndata_bytes=%llu\n",
                static_cast<unsigned long long>(status.fileSize),
                static_cast<unsigned long long>(std::filesystem::file_size(paths.dataFile)));
    window->close();
    return 0;
}

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    return kartotex::RunOffscreen(argc, argv, kartotex::Run);
}
