/*
 * Draws one row per file group: the group's name in a column as wide as the widest name, a bar
 * scaled against the group with the most bytes, and a label of file count and size after it.
 * SetFigures stores the figures and asks for a repaint. paintEvent measures and lays everything
 * out afresh from the widget's current width on each paint, so nothing is cached between paints.
 */
#include "gui/space/GroupChart.h"

#include "core/browse/FormatSize.h"
#include "gui/space/GroupColours.h"

#include <QPainter>

#include <algorithm>

namespace kartotex {
namespace {

constexpr int kBarHeight = 18;
constexpr int kGap = 6;

} // namespace

GroupChart::GroupChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picChart"));
}

void GroupChart::SetFigures(const std::array<GroupFigures, kFileGroupCount>& groups) {
    groups_ = groups;
    update();
}

QSize GroupChart::sizeHint() const {
    // Each row takes a bar's height plus a gap, with one more gap below the last row; the width is
    // only a preferred one.
    return {480, static_cast<int>(kFileGroupCount) * (kBarHeight + kGap) + kGap};
}

void GroupChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    int nameWidth = 0;
    for (const FileGroup group : kFileGroups) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(FileGroupName(group)));
    }
    // The bars give way to the widest label, so that no figure is cut off at the right edge.
    std::array<QString, kFileGroupCount> labels;
    int textWidth = 0;
    for (std::size_t i = 0; i < kFileGroupCount; ++i) {
        labels[i] = QString::number(groups_[i].files) + QStringLiteral(" souborů, ") +
                    QString::fromStdString(FormatSize(groups_[i].bytes)).trimmed();
        textWidth = std::max(textWidth, metrics.horizontalAdvance(labels[i]));
    }
    // The room left after the name column, the widest label and four gaps; it never falls below 10
    // pixels, even in a very narrow widget.
    const int barRoom = std::max(10, width() - nameWidth - textWidth - 4 * kGap);
    // Starting at 1 keeps the division below from dividing by zero when every group is empty; each
    // share is then 0.
    std::uint64_t largest = 1;
    for (const GroupFigures& figures : groups_) {
        largest = std::max(largest, figures.bytes);
    }
    for (std::size_t i = 0; i < kFileGroupCount; ++i) {
        const int top = kGap + static_cast<int>(i) * (kBarHeight + kGap);
        const QRect nameRect(kGap, top, nameWidth, kBarHeight);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(FileGroupName(kFileGroups[i])));
        const double share = static_cast<double>(groups_[i].bytes) / static_cast<double>(largest);
        // A group with any bytes gets at least one pixel: 1 KB against a largest of 10 GB gives a
        // share of 1e-7, which times 300 pixels truncates to 0 and is raised to 1.
        const int length =
            std::max(groups_[i].bytes > 0 ? 1 : 0, static_cast<int>(share * barRoom));
        const QRect bar(nameRect.right() + kGap, top, length, kBarHeight);
        painter.fillRect(bar, GroupColour(kFileGroups[i]));
        painter.drawText(QRect(bar.right() + kGap, top, textWidth + kGap, kBarHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    }
}

} // namespace kartotex
