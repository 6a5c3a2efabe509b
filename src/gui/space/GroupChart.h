#pragma once
// The bar chart of the statistics: one bar a file group, its length by the group's bytes, with
// the group's name, file count and size beside it. Drawn here with QPainter in the treemap's
// colours: seven bars need no chart library.

#include "core/space/SpaceStatistics.h"

#include <QWidget>

namespace kartotex {

class GroupChart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupChart)

  public:
    explicit GroupChart(QWidget* parent);
    void SetFigures(const std::array<GroupFigures, kFileGroupCount>& groups);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<GroupFigures, kFileGroupCount> groups_{};
};

} // namespace kartotex
