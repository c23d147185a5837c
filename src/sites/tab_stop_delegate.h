// Draws the lines of the site list boxes as columns: the tab-separated
// fields of a display line start at fixed tab stops, given in quarters of
// the list font's average character width, and every line is wide enough
// for the list to scroll sideways.
#pragma once

#include <QStyledItemDelegate>
#include <vector>

class QListWidget;

namespace bm {

// The tab stops of both site list boxes (quarter average-character units)
// and their sideways scroll extent in pixels.
inline const std::vector<int> kSiteListTabStops = {1, 35, 200, 400, 400, 500, 2000};
inline constexpr int kSiteListScrollExtent = 3000;

class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // `itemHeight` 0 takes the font's line height.
    TabStopDelegate(std::vector<int> tabStops, int scrollExtent, int itemHeight,
                    QObject* parent = nullptr);

    // Tab stops in pixels for a font of the given average character width.
    static std::vector<int> StopPixels(const std::vector<int>& tabStops, int averageCharWidth);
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
};

// Puts a TabStopDelegate with the site list's stops on `box`.
void UseSiteListColumns(QListWidget* box, int itemHeight = 0);

}  // namespace bm
