/*
 * Scales a label's current font by 1.6 and bolds it, so 10 pt becomes 16 pt.
 */
#include "gui/shared/LargeText.h"

#include <QLabel>

namespace kartotex {

void ShowInLargeBold(QLabel* label) {
    QFont large = label->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    label->setFont(large);
}

} // namespace kartotex
