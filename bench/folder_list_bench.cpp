// Speed of the folder list on a folder of 100,000 entries: sorting it by each column and laying
// it out in each style. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

constexpr int kEntries = 100'000;

// Names of a few Czech words with a number, sizes and dates spread widely, a tenth folders.
std::vector<FolderEntry> BigFolder() {
    const std::vector<std::string> words = {"Fotografie", "dovolená", "Čtvrtek", "zpráva",
                                            "Chalupa",    "účet",     "hudba",   "Šumava"};
    std::vector<FolderEntry> entries;
    entries.reserve(kEntries + 1);
    FolderEntry up;
    up.text = "..";
    up.isUp = true;
    entries.push_back(up);
    for (int i = 0; i < kEntries; ++i) {
        const int mixed = (i * 7919) % kEntries;
        FolderEntry entry;
        entry.isFile = i % 10 != 0;
        entry.text = words[static_cast<std::size_t>(mixed) % words.size()] + " " +
                     words[static_cast<std::size_t>(mixed / 8) % words.size()] + " " +
                     std::to_string(mixed) + (entry.isFile ? ".jpg" : "");
        entry.image = entry.isFile ? 4 : 1;
        entry.bytes = static_cast<std::int64_t>(mixed) * 104'729;
        entry.size = std::to_string(entry.bytes);
        entry.modified = std::to_string(mixed % 28 + 1) + "." + std::to_string(mixed % 12 + 1) +
                         "." + std::to_string(1990 + mixed % 40) +
                         " 12:" + std::to_string(10 + mixed % 50) + ":00";
        entry.created = entry.accessed = entry.modified;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void BM_SortBigFolder(benchmark::State& state) {
    FolderListModel model;
    model.SetEntries(BigFolder());
    const int column = static_cast<int>(state.range(0));
    bool descending = false;
    for (auto _ : state) {
        model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
}
BENCHMARK(BM_SortBigFolder)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Filling the shown list with a new folder until every entry has its place.
void BM_ShowBigFolder(benchmark::State& state) {
    FolderListModel model;
    FolderListView list(&model);
    list.SetStyle(static_cast<FolderListView::Style>(state.range(0)));
    list.resize(1000, 600);
    list.show();
    const std::vector<FolderEntry> entries = BigFolder();
    for (auto _ : state) {
        model.SetEntries(entries);
        QAbstractItemView* view = list.VisibleView();
        benchmark::DoNotOptimize(view->visualRect(model.index(kEntries, 0)));
        state.PauseTiming();
        model.SetEntries({});
        view->visualRect(QModelIndex());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowBigFolder)
    ->Arg(static_cast<int>(FolderListView::Style::LargeIcons))
    ->Arg(static_cast<int>(FolderListView::Style::SmallIcons))
    ->Arg(static_cast<int>(FolderListView::Style::List))
    ->Arg(static_cast<int>(FolderListView::Style::Details))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
