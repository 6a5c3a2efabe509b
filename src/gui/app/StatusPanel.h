#pragma once
// A panel of the status bar for texts of any length: the text stays whole, is drawn cut with "…"
// when the panel is narrower, and its tooltip then shows it whole.

#include <QLabel>

namespace kartotex {

class StatusPanel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusPanel)

  public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // The text as drawn at the panel's width.
    QString ShownText() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kartotex
