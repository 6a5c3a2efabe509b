#pragma once
// A one-line label for values of any length: a text too long for its width is cut with "…",
// and the tooltip keeps the whole text.

#include <QLabel>

namespace kartotex {

class ElidedLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void SetWholeText(const QString& text);
    QString WholeText() const { return wholeText_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Elide();

    QString wholeText_;
};

} // namespace kartotex
