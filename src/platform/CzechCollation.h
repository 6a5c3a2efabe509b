#pragma once
// The order in which the lists sort names and other texts: Czech alphabetical order ("ch" after
// "h", "č" after "c"), letter case second, and numbers within texts as people count them
// ("foto 9" before "foto 10").

#include <QCollator>

namespace kartotex {

QCollator CzechCollator();

} // namespace kartotex
