#pragma once
// The colours of the file groups, the same in the treemap, its legend and the statistics' chart.

#include "core/space/FileGroup.h"

#include <QColor>

class QWidget;

namespace kartotex {

QColor GroupColour(FileGroup group);
// A folder's tile, lighter the deeper it lies.
QColor FolderColour(std::size_t depth);
// A record's tile on the catalogue's level.
QColor RecordColour();

// A row of the groups' colours with their names, as the legend below a treemap.
QWidget* MakeGroupLegend(QWidget* parent);

} // namespace kartotex
