#pragma once
// Measures and draws the entries of the folder list's icon and list styles: each name as wide as
// it is, and under a large icon on up to two lines.

#include <QFont>
#include <QStyledItemDelegate>

#include <unordered_map>

namespace kartotex {

class FolderListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderListDelegate)

  public:
    explicit FolderListDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A large icon whose name is cut off shows the whole name as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The name as a large icon shows it: what does not fit into `width` goes onto a second line
    // (broken between words where it can, else anywhere), and what does not fit there either is
    // cut off with "…".
    static QString TwoLineLabel(const QString& name, const QFont& font, int width);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    // The style's room around a one-line name for this option's font and picture.
    struct Frame {
        QSize sizeWithoutText; // a whole entry with a name of no width
        int textMargin = 0;    // on each side of the name
    };
    const Frame& FrameFor(const QStyleOptionViewItem& option) const;
    int TextWidth(const QString& text, const QFont& font) const;

    // Measuring every name of a big folder with the font engine would take seconds; the sum of
    // the characters' advances is as good for a size and costs a table look-up per character.
    mutable QFont measuredFont_;
    mutable std::unordered_map<char16_t, qreal> advances_;
    mutable QFont framedFont_;
    mutable QSize framedPicture_;
    mutable int framedPosition_ = -1;
    mutable Frame frame_;
};

} // namespace kartotex
