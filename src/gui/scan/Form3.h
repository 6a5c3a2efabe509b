#pragma once
// The busy window of a scan: "Scanuji data", the folder being walked, and a Cancel button that
// asks the walk to stop.

#include "gui/shared/BusyDialog.h"

namespace kartotex {

class Form3 final : public BusyDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form3)

  public:
    explicit Form3(QWidget* parent = nullptr);
};

} // namespace kartotex
