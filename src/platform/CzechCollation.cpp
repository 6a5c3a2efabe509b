/*
 * Gives a Czech collator with numeric mode on, so digit runs compare by value.
 */
#include "platform/CzechCollation.h"

#include <QLocale>

namespace kartotex {

QCollator CzechCollator() {
    QCollator collator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    collator.setNumericMode(true);
    return collator;
}

} // namespace kartotex
