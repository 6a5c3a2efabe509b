#include "gui/search/SearchIndexKeeper.h"

#include "core/searchindex/SearchIndex.h"
#include "core/searchindex/SearchIndexUpdate.h"
#include "gui/shared/BackgroundWork.h"

#include <utility>

namespace kartotex {

SearchIndexKeeper::SearchIndexKeeper(CataloguePaths paths, QObject* parent)
    : QObject(parent), paths_(std::move(paths)) {}

SearchIndexKeeper::~SearchIndexKeeper() {
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void SearchIndexKeeper::Refresh() {
    if (worker_.joinable()) {
        again_ = true;
        return;
    }
    worker_ = std::thread([this, paths = paths_] {
        const SearchIndexState state = ReadSearchIndexStatus(paths).state;
        // A damaged, read-only or locked index is the check's and the repair's to tell of;
        // searches meanwhile read the data file.
        if (state == SearchIndexState::Stale || state == SearchIndexState::Missing) {
            (void)UpdateSearchIndex(paths, IndexUpdateMode::Update, &cancel_);
        }
        PostTo(this, [this] { Ended(); });
    });
}

void SearchIndexKeeper::Ended() {
    worker_.join(); // it has ended: asking for this was its last act
    if (again_) {
        again_ = false;
        Refresh();
    } else {
        emit Settled();
    }
}

} // namespace kartotex
