// Draws the lines of the site list boxes as columns: the tab-separated
// fields of a display line start at fixed tab stops, given in dialog units
// (quarters of the dialog base unit: half the average width of the 52 Latin
// letters, as Windows measures it), and every line is wide enough for the
// list to scroll sideways.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <vector>

class QFontMetrics;
class QListWidget;

namespace bm {

// The tab stops of both site list boxes (dialog units) and their sideways
// scroll extent in pixels.
inline const std::vector<int> kSiteListTabStops = {1, 35, 200, 400, 400, 500, 2000};
inline constexpr int kSiteListScrollExtent = 3000;

class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // `itemHeight` 0 takes the font's line height; the stops are measured in
    // dialog units of `unitFont`.
    TabStopDelegate(std::vector<int> tabStops, int scrollExtent, int itemHeight, QFont unitFont,
                    QObject* parent = nullptr);

    // The dialog base unit of a font, from the width of "A".."Z" "a".."z"
    // drawn in it: (width / 26 + 1) / 2, in whole pixels as Windows rounds it.
    static int DialogBaseUnit(int latinLettersWidth);
    static int DialogBaseUnit(const QFontMetrics& metrics);
    // Tab stops in pixels: a stop of n dialog units lies at n * base / 4.
    static std::vector<int> StopPixels(const std::vector<int>& tabStops, int baseUnit);
    // The stops in pixels as this delegate draws them.
    std::vector<int> StopPixels() const;
    // The x offset of each tab-separated segment: the first starts at 0, each
    // later one at the first stop beyond the end of the one before (right
    // after it once the stops are used up).
    static std::vector<int> SegmentStarts(const std::vector<int>& segmentWidths,
                                          const std::vector<int>& stopPixels);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    std::vector<int> tabStops_;
    int scrollExtent_;
    int itemHeight_;
    std::vector<int> stopPixels_;
};

// The font of the input tab's site list: the window's, bold, 15 pixels.
// The larger of the two lists' fonts, its dialog unit measures the stops of
// both lists: a field drawn in it still ends before the next stop, and a
// line's columns stand at the same place in either list.
QFont SiteListFont(QFont windowFont);

// Puts a TabStopDelegate with the site list's stops, measured in dialog
// units of `unitFont` (SiteListFont), on `box`.
void UseSiteListColumns(QListWidget* box, const QFont& unitFont, int itemHeight = 0);

}  // namespace bm
