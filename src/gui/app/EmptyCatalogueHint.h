#pragma once
// The line the empty tree shows while no record is stored yet: what a newcomer does first.

#include <QLabel>

class QAbstractScrollArea;

namespace kartotex {

class EmptyCatalogueHint final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyCatalogueHint)

  public:
    // In the middle of `view`'s area, hidden until Update shows it.
    explicit EmptyCatalogueHint(QAbstractScrollArea* view);

    // Shown while nothing is stored and nothing is in memory (a scan not yet saved hides it).
    void Update(bool recordsStored, bool recordInMemory);
};

} // namespace kartotex
