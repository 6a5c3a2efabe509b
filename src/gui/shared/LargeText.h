#pragma once
// The large bold headline of the busy windows.

class QLabel;

namespace kartotex {

void ShowInLargeBold(QLabel* label);

} // namespace kartotex
