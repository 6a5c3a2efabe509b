#pragma once
// Keeps the search index up to date while the window runs: after each change of the catalogue
// (the record list read again, at start-up too) an update runs on a worker when the index is
// stale or missing, so neither the window nor a save waits for it; a change during an update
// brings one more once it ends. Until the index is current, searches read the data file.

#include "core/store/Catalogue.h"

#include <QObject>

#include <atomic>
#include <thread>

namespace kartotex {

class SearchIndexKeeper final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchIndexKeeper)

  public:
    SearchIndexKeeper(CataloguePaths paths, QObject* parent);
    // Cancels an update under way (it stops between items, leaving the index as it was).
    ~SearchIndexKeeper() override;

    // The catalogue changed: the index is brought up to date on the worker.
    void Refresh();

  signals:
    // The last update asked for has ended and no other runs (the index may still be stale when
    // it could not be updated).
    void Settled();

  private:
    void Ended();

    const CataloguePaths paths_;
    std::thread worker_;
    std::atomic_bool cancel_{false};
    bool again_ = false; // the catalogue changed while the worker ran
};

} // namespace kartotex
