/*
 * Gives each file group a fixed colour, folders a colour whose lightness follows their depth, and
 * records one colour of their own. The legend builds a swatch and a name for each group from these
 * same functions, so the treemap, its legend and the chart show the same colour for a group.
 */
#include "gui/space/GroupColours.h"

#include "gui/shared/NamedWidgets.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace kartotex {

QColor GroupColour(FileGroup group) {
    switch (group) {
    case FileGroup::Music:
        return {0xE6, 0x8A, 0x2E};
    case FileGroup::Video:
        return {0xC8, 0x3E, 0x4D};
    case FileGroup::Pictures:
        return {0x4E, 0xA5, 0x4A};
    case FileGroup::Documents:
        return {0x3F, 0x7C, 0xC9};
    case FileGroup::Archives:
        return {0x9A, 0x6B, 0x3F};
    case FileGroup::Programs:
        return {0x8E, 0x5B, 0xB8};
    case FileGroup::Other:
        // Other falls through to the colour after the switch, as any value outside the listed
        // cases would.
        break;
    }
    return {0x9A, 0x9A, 0x9A};
}

QColor FolderColour(std::size_t depth) {
    // Lightness is 200 at depth 0 and rises by 10 per level up to depth 5: depth 3 gives 230, and
    // any depth from 5 up gives 250, which is capped at 245.
    const int lightness = 200 + static_cast<int>(std::min<std::size_t>(depth, 5)) * 10;
    return QColor::fromHsl(40, 25, std::min(lightness, 245));
}

QColor RecordColour() {
    return {0x5F, 0x8F, 0xA8};
}

QWidget* MakeGroupLegend(QWidget* parent) {
    auto* legend = Named(new QWidget(parent), "fraLegend");
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    for (const FileGroup group : kFileGroups) {
        auto* swatch = new QLabel(legend);
        swatch->setFixedSize(12, 12);
        // The swatch is an empty label whose background the style sheet paints with the group's
        // colour, written as a "#rrggbb" name.
        swatch->setStyleSheet(
            QStringLiteral("background:%1;border:1px solid #555;").arg(GroupColour(group).name()));
        row->addWidget(swatch);
        row->addWidget(MakeLabel(legend, "lblGroup", QString::fromUtf8(FileGroupName(group))));
        row->addSpacing(8);
    }
    row->addStretch();
    return legend;
}

} // namespace kartotex
