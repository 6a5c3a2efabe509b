// Speed of the tree `Strom` on a big record: expanding and collapsing every node, loading another
// record and deleting an item while every node is expanded. The record is shaped like a scan of
// a system folder: folders 1 to 12 levels deep, most holding a few entries, some hundreds, with
// long names. Each timed step includes the pending layout the view does before it responds again.

#include "core/edit/DeleteItem.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"

#include <QApplication>
#include <QTreeView>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace kartotex {
namespace {

constexpr int kMaxDepth = 12;

class RecordGenerator final {
  public:
    explicit RecordGenerator(std::size_t itemCount) : itemCount_(itemCount) {}

    Record Generate() {
        CdItem root;
        root.key = ItemKey(0);
        root.actualName = root.displayText = root.location = "/usr/";
        record_.AddItem(std::move(root));
        while (!Full()) {
            AddFolder(0, "/usr/", 1);
        }
        return std::move(record_);
    }

  private:
    bool Full() const { return record_.items.ItemCount() >= itemCount_; }

    std::size_t Add(std::size_t parentRow, const std::string& location, bool isFile) {
        const std::size_t row = record_.items.ItemCount();
        CdItem item;
        item.key = ItemKey(row);
        item.parentKey = ItemKey(parentRow);
        item.relationship = kLastChild;
        item.isFile = isFile;
        item.location = location;
        item.actualName = item.displayText =
            (isFile ? "soubor-s-dlouhym-nazvem-pro-zkousku-" : "slozka-s-dlouhym-nazvem-") +
            std::to_string(row) + (isFile ? ".txt" : "");
        record_.AddItem(std::move(item));
        return row;
    }

    // As the walk leaves it: the folder's files, then each sub-folder with everything below it.
    void AddFolder(std::size_t parentRow, const std::string& parentLocation, int depth) {
        const std::size_t folder = Add(parentRow, parentLocation, false);
        const std::string location =
            parentLocation + std::string(record_.items[folder].actualName()) + "/";
        const std::size_t files = percent_(random_) < 1 ? fewHundred_(random_) : few_(random_);
        for (std::size_t i = 0; i < files && !Full(); ++i) {
            Add(folder, location, true);
        }
        if (depth == kMaxDepth) {
            return;
        }
        const std::size_t folders =
            percent_(random_) < 2 ? fewHundred_(random_) / 4 : branches_(random_);
        for (std::size_t i = 0; i < folders && !Full(); ++i) {
            AddFolder(folder, location, depth + 1);
        }
    }

    std::size_t itemCount_;
    Record record_;
    std::mt19937 random_{20260613};
    std::uniform_int_distribution<int> percent_{0, 99};
    std::uniform_int_distribution<std::size_t> few_{0, 12};
    std::uniform_int_distribution<std::size_t> fewHundred_{100, 500};
    std::uniform_int_distribution<std::size_t> branches_{0, 3};
};

// The browser as the main window holds it, on a shown window, with the record of `itemCount`
// items.
class ShownTree final {
  public:
    explicit ShownTree(std::size_t itemCount) : browser_(record_, &window_) {
        window_.resize(800, 600);
        browser_.Strom()->resize(800, 600);
        window_.show();
        browser_.ReplaceRecord(RecordGenerator(itemCount).Generate());
        Settle();
    }

    RecordBrowser& Browser() { return browser_; }
    Record& CurrentRecord() { return record_; }

    // How many nodes expand-all opens: the view holds each of them in its expanded set.
    void Report(benchmark::State& state) const {
        std::size_t withChildren = 0;
        for (std::size_t row = 0; row < record_.items.ItemCount(); ++row) {
            withChildren += record_.tree.Children(row).empty() ? 0 : 1;
        }
        state.counters["foldersWithChildren"] = static_cast<double>(withChildren);
    }

    // The layout and painting the view has pending, as the event loop would do them next.
    static void Settle() { QCoreApplication::processEvents(); }

  private:
    QWidget window_;
    Record record_;
    RecordBrowser browser_;
};

std::size_t ItemCountOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_ExpandAll(benchmark::State& state) {
    ShownTree tree(ItemCountOf(state));
    tree.Report(state);
    for (auto _ : state) {
        tree.Browser().OpenClose(true);
        ShownTree::Settle();
        state.PauseTiming();
        tree.Browser().OpenClose(false);
        ShownTree::Settle();
        state.ResumeTiming();
    }
}

void BM_CollapseAll(benchmark::State& state) {
    ShownTree tree(ItemCountOf(state));
    tree.Report(state);
    for (auto _ : state) {
        state.PauseTiming();
        tree.Browser().OpenClose(true);
        ShownTree::Settle();
        state.ResumeTiming();
        tree.Browser().OpenClose(false);
        ShownTree::Settle();
    }
}

void BM_ReplaceRecordWhileExpanded(benchmark::State& state) {
    ShownTree tree(ItemCountOf(state));
    tree.Report(state);
    for (auto _ : state) {
        state.PauseTiming();
        tree.Browser().OpenClose(true);
        ShownTree::Settle();
        Record next = RecordGenerator(ItemCountOf(state)).Generate();
        state.ResumeTiming();
        tree.Browser().ReplaceRecord(std::move(next));
        ShownTree::Settle();
    }
}

// A file in the middle of the record, as the delete command removes it from the tree.
void BM_DeleteFileWhileExpanded(benchmark::State& state) {
    ShownTree tree(ItemCountOf(state));
    tree.Report(state);
    tree.Browser().OpenClose(true);
    ShownTree::Settle();
    TreeModel* model = tree.Browser().Tree();
    std::size_t row = ItemCountOf(state) / 2;
    for (auto _ : state) {
        state.PauseTiming();
        while (!tree.CurrentRecord().items[row].isFile() ||
               tree.CurrentRecord().items[row].key().empty()) {
            ++row;
        }
        const std::string key(tree.CurrentRecord().items[row].key());
        state.ResumeTiming();
        ItemRemover remover(tree.CurrentRecord(),
                            {[model](std::size_t node) { model->BeginRemoveNode(node); },
                             [model] { model->EndRemoveNode(); }});
        bool confirmed = false;
        remover.DeleteItem(key, DeleteMode::User, confirmed);
        ShownTree::Settle();
    }
}

void ItemCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_ExpandAll)->Apply(ItemCounts);
BENCHMARK(BM_CollapseAll)->Apply(ItemCounts);
BENCHMARK(BM_ReplaceRecordWhileExpanded)->Apply(ItemCounts);
BENCHMARK(BM_DeleteFileWhileExpanded)->Apply(ItemCounts);

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
