/*
 * Sizes the folder list's entries by adding up cached per-character advances instead of measuring
 * each name with the font engine, and in the large-icon style fits each name onto at most two
 * lines. sizeHint joins the style's room around a name, which FrameFor measures once per font,
 * picture size and picture position, with the name's width from TextWidth. initStyleOption
 * rewrites the text into TwoLineLabel's form before it is drawn, and helpEvent compares that form
 * with the whole name to decide on a tooltip. The caches are mutable because the Qt overrides that
 * fill them are const.
 */
#include "gui/browse/FolderListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace kartotex {
namespace {

// Kerning and rounding can make a measured name a pixel or two wider than the sum of its
// characters; without this room the style would cut it off.
constexpr int kSlack = 3;

// The large-icon style puts the picture above the name; the other styles put it beside it.
bool IsLargeIcon(const QStyleOptionViewItem& option) {
    return option.decorationPosition == QStyleOptionViewItem::Top;
}

} // namespace

FolderListDelegate::FolderListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString FolderListDelegate::TwoLineLabel(const QString& name, const QFont& font, int width) {
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(name, font);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    // Only the first line is laid out; its end tells how much of the name fits in `width`.
    QTextLine firstLine = layout.createLine();
    // An empty name makes no valid line, and the whole name is then returned as it is.
    qsizetype firstEnd = name.size();
    if (firstLine.isValid()) {
        firstLine.setLineWidth(width);
        firstEnd = firstLine.textStart() + firstLine.textLength();
    }
    layout.endLayout();
    // The whole name fits on one line.
    if (firstEnd >= name.size()) {
        return name;
    }
    // Whatever is left after the first line is cut at its end with "…", e.g. "dovolené 2026.jpg"
    // becoming "dovolené 2…".
    const QString rest = QFontMetrics(font).elidedText(name.mid(firstEnd), Qt::ElideRight, width);
    // The Unicode line separator forces the break at exactly the place the layout found.
    return name.left(firstEnd) + QChar(QChar::LineSeparator) + rest;
}

void FolderListDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Without a valid rect there is no cell width to wrap into.
    if (IsLargeIcon(*option) && option->rect.isValid()) {
        const int margin = FrameFor(*option).textMargin;
        // The text margin is taken off both sides of the cell.
        option->text = TwoLineLabel(option->text, option->font, option->rect.width() - 2 * margin);
        // Without WrapText the style would draw the two lines as one.
        option->features |= QStyleOptionViewItem::WrapText;
    }
}

bool FolderListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && IsLargeIcon(option) && index.isValid()) {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        const QString name = index.data(Qt::DisplayRole).toString();
        // With the separator removed, the shown text differs from the name only when its second
        // line was cut with "…".
        if (shown.text.remove(QChar(QChar::LineSeparator)) != name) {
            QToolTip::showText(event->globalPos(), name, view);
            return true;
        }
    }
    // Other events and the styles without large icons keep the base handling.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize FolderListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const Frame& frame = FrameFor(option);
    // The slack is added once per name, whatever its length.
    const int textWidth = TextWidth(index.data(Qt::DisplayRole).toString(), option.font) + kSlack;
    if (!IsLargeIcon(option)) {
        // Beside the picture a name needs one line, so only the width grows with the text.
        return {frame.sizeWithoutText.width() + textWidth, frame.sizeWithoutText.height()};
    }
    // A large icon never gets wider than the cell of the view's grid, which is the rect here.
    const int cellWidth = option.rect.isValid() ? option.rect.width() : INT_MAX;
    // A short name still takes the width of the picture and its frame.
    const int oneLineWidth =
        std::max(frame.sizeWithoutText.width(), textWidth + 2 * frame.textMargin);
    // For example a one-line width of 150 in a cell of 120 gives two lines and a width of 120.
    const int lines = oneLineWidth <= cellWidth ? 1 : 2;
    const int lineHeight = QFontMetrics(option.font).lineSpacing();
    return {std::min(oneLineWidth, cellWidth), frame.sizeWithoutText.height() + lines * lineHeight};
}

const FolderListDelegate::Frame&
FolderListDelegate::FrameFor(const QStyleOptionViewItem& option) const {
    const int position = static_cast<int>(option.decorationPosition);
    // The measured frame is reused while the font, picture size and picture position stay the
    // same.
    if (option.font == framedFont_ && option.decorationSize == framedPicture_ &&
        position == framedPosition_) {
        return frame_;
    }
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    QStyleOptionViewItem sample = option;
    // A one-character sample with both picture and text, no wrapping and no rect makes the style
    // report the size of its contents alone.
    sample.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    sample.features &= ~QStyleOptionViewItem::WrapText;
    sample.text = QStringLiteral("x");
    sample.rect = QRect();
    const QSize withSample = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, {}, widget);
    const int sampleWidth = TextWidth(sample.text, option.font);
    const int sampleHeight = QFontMetrics(option.font).lineSpacing();
    // One pixel more than the style's focus frame margin on each side of the name.
    frame_.textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, widget) + 1;
    // Under a large icon the text adds a line of height; beside a small one it adds the sample's
    // width, so that is what is taken off.
    frame_.sizeWithoutText = IsLargeIcon(option)
                                 ? QSize(withSample.width(), withSample.height() - sampleHeight)
                                 : QSize(withSample.width() - sampleWidth, withSample.height());
    framedFont_ = option.font;
    framedPicture_ = option.decorationSize;
    framedPosition_ = position;
    return frame_;
}

int FolderListDelegate::TextWidth(const QString& text, const QFont& font) const {
    // The advances belong to one font; a new font empties the table.
    if (font != measuredFont_) {
        advances_.clear();
        measuredFont_ = font;
    }
    std::optional<QFontMetricsF> metrics; // made only when a character is new
    qreal width = 0;
    for (const QChar character : text) {
        // Half of a surrogate pair cannot be measured alone, so the whole text goes to the font
        // engine instead.
        if (character.isSurrogate()) {
            // Characters beyond the first plane are measured whole, with the font engine.
            return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        }
        auto known = advances_.find(character.unicode());
        if (known == advances_.end()) {
            if (!metrics) {
                metrics.emplace(font);
            }
            known =
                advances_.emplace(character.unicode(), metrics->horizontalAdvance(character)).first;
        }
        width += known->second;
    }
    // The sum is rounded up, so 12.3 pixels become 13 and the name is never cut short.
    return static_cast<int>(std::ceil(width));
}

} // namespace kartotex
