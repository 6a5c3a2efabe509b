#pragma once
// The progress window of send-to: "Kopíruji", the file being copied, and a Cancel button that
// asks the copy to stop.

#include "gui/shared/BusyDialog.h"

namespace kartotex {

class CopyProgressDialog final : public BusyDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyProgressDialog)

  public:
    explicit CopyProgressDialog(QWidget* parent = nullptr);
};

} // namespace kartotex
