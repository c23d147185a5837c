#include "sites/tab_stop_delegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <algorithm>

namespace bm {

namespace {

constexpr int kTextMargin = 2;  // pixels between the item's edge and its text

// Where the segment after one ending at `x` starts: a tab moves to the first
// stop beyond the text drawn so far (right after it once the stops are used up).
int NextSegmentStart(int x, const std::vector<int>& stopPixels) {
    const auto next = std::upper_bound(stopPixels.begin(), stopPixels.end(), x);
    return next != stopPixels.end() ? *next : x;
}

// The right-most x the list shows of the item, in the coordinates of the
// list's viewport, where items are painted: a list narrower than its
// columns shows only the first ones.
int VisibleRight(const QStyleOptionViewItem& option) {
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget))
        return std::min(option.rect.right(), view->viewport()->rect().right());
    return option.rect.right();
}

}  // namespace

TabStopDelegate::TabStopDelegate(std::vector<int> tabStops, int scrollExtent, int itemHeight,
                                 QFont unitFont, QObject* parent)
    : QStyledItemDelegate(parent),
      tabStops_(std::move(tabStops)),
      scrollExtent_(scrollExtent),
      itemHeight_(itemHeight),
      stopPixels_(StopPixels(tabStops_, DialogBaseUnit(QFontMetrics(unitFont)))) {}

int TabStopDelegate::DialogBaseUnit(int latinLettersWidth) {
    return (latinLettersWidth / 26 + 1) / 2;
}

int TabStopDelegate::DialogBaseUnit(const QFontMetrics& metrics) {
    // Not averageCharWidth(): for a Japanese font that is a full-width
    // character, twice the unit the stops were laid out in.
    return DialogBaseUnit(metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
}

std::vector<int> TabStopDelegate::StopPixels(const std::vector<int>& tabStops, int baseUnit) {
    std::vector<int> px;
    px.reserve(tabStops.size());
    for (int stop : tabStops) px.push_back(stop * baseUnit / 4);
    return px;
}

std::vector<int> TabStopDelegate::StopPixels() const {
    return stopPixels_;
}

std::vector<int> TabStopDelegate::SegmentStarts(const std::vector<int>& segmentWidths,
                                                const std::vector<int>& stopPixels) {
    std::vector<int> starts;
    starts.reserve(segmentWidths.size());
    int x = 0;
    for (std::size_t i = 0; i < segmentWidths.size(); ++i) {
        if (i > 0) x = NextSegmentStart(x, stopPixels);
        starts.push_back(x);
        x += segmentWidths[i];
    }
    return starts;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus frame as the style draws them.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QStringList segments = text.split(QLatin1Char('\t'));
    const QFontMetrics fm(opt.font);
    // Segments start left to right; once one starts right of what the list
    // shows, it and all after it would be clipped away whole, so they are
    // neither measured nor drawn.
    const int visibleRight = VisibleRight(opt);

    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(opt.rect);
    int x = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) x = NextSegmentStart(x, stopPixels_);
        QRect r = opt.rect;
        r.setLeft(opt.rect.left() + kTextMargin + x);
        if (r.left() > visibleRight) break;
        const int width = fm.horizontalAdvance(segments[i]);
        r.setWidth(width + 1);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, segments[i]);
        x += width;
    }
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QFontMetrics fm(opt.font);
    const QStringList segments = opt.text.split(QLatin1Char('\t'));
    std::vector<int> widths;
    for (const QString& s : segments) widths.push_back(fm.horizontalAdvance(s));
    const std::vector<int> starts = SegmentStarts(widths, stopPixels_);
    const int textEnd = widths.empty() ? 0 : starts.back() + widths.back() + 2 * kTextMargin;
    // The fixed height must still show the whole glyphs of the font.
    const int height = std::max(itemHeight_, fm.height());
    return {std::max(scrollExtent_, textEnd), height};
}

QFont SiteListFont(QFont windowFont) {
    windowFont.setBold(true);
    windowFont.setPixelSize(15);
    return windowFont;
}

void UseSiteListColumns(QListWidget* box, const QFont& unitFont, int itemHeight) {
    box->setItemDelegate(
        new TabStopDelegate(kSiteListTabStops, kSiteListScrollExtent, itemHeight, unitFont, box));
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every line has the same height and the fixed scroll extent, so the
    // view measures one line instead of all of them.
    box->setUniformItemSizes(true);
}

}  // namespace bm
