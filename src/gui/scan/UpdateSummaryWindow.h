#pragma once
// The summary of an update from the medium before it is stored: the counts and the paths added,
// removed, changed and moved, with "Uložit" (accepted) and "Zrušit" (rejected, also Escape).

#include "core/app/RecordUpdate.h"
#include "core/store/Record.h"

#include <QDialog>

namespace kartotex {

class UpdateSummaryWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateSummaryWindow)

  public:
    // `stored` is the record the update was made from; its rows are named by the removed and
    // the moved rows of `update`.
    UpdateSummaryWindow(const Record& stored, const RecordUpdate& update, QWidget* parent);
};

} // namespace kartotex
