/*
 * Keeps the expiry colour and tool tip of every line of a site list box current. An ExpiryMarker,
 * a QObject child of the box, listens to the box's model for inserted and changed rows and watches
 * the viewport's paint events for a change of date. Each path ends in MarkRows, which reads a
 * line's first token as its expiration field and asks ClassifyExpiry for its state.
 */
#include "sites/expiry_marks.h"

#include <QBrush>
#include <QEvent>
#include <QListWidget>
#include <algorithm>

#include "sites/site_list_box.h"
#include "sites/site_record.h"

namespace bm {

namespace {

class ExpiryMarker : public QObject {
  public:
    ExpiryMarker(QListWidget* box, std::function<CivilDate()> today, std::string mark)
        : QObject(box), box_(box), today_(std::move(today)), mark_(std::move(mark)) {
        QAbstractItemModel* model = box->model();
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { MarkRows(first, last); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QList<int>& roles) {
                    // The marks' own changes come back here with their roles only.
                    const bool marksOnly =
                        !roles.isEmpty() && std::all_of(roles.begin(), roles.end(), [](int r) {
                            return r == Qt::ForegroundRole || r == Qt::ToolTipRole;
                        });
                    // Without this test, the setData calls in MarkRows would raise dataChanged
                    // again and mark the same rows over and over; an empty role list stands for
                    // every role, so it is marked.
                    if (!marksOnly) MarkRows(topLeft.row(), bottomRight.row());
                });
        box->viewport()->installEventFilter(this);
        day_ = today_();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == box_->viewport()) {
            const CivilDate now = today_();
            if (!(now == day_)) {
                day_ = now;
                MarkRows(0, box_->count() - 1);
            }
        }
        // Returning false lets the paint go on; the filter only looks at the date and never takes
        // the event.
        return false;
    }

  private:
    void MarkRows(int first, int last) {
        // The range is clamped to rows that exist, so MarkRows(0, -1) on an empty box does
        // nothing.
        for (int row = std::max(first, 0); row <= last && row < box_->count(); ++row) {
            QListWidgetItem* item = box_->item(row);
            const std::vector<std::string> tokens = DisplayLineTokens(SiteLineAt(box_, row));
            const ExpiryState state =
                tokens.empty() ? ExpiryState{} : ClassifyExpiry(tokens[0], mark_, day_);
            QVariant colour;
            // A line with no warning gets an empty QVariant, which removes the foreground so the
            // line takes the list's normal text colour.
            if (state.kind == ExpiryKind::kExpired) colour = QBrush(kExpiredLineColour);
            if (state.kind == ExpiryKind::kSoon) colour = QBrush(kExpiringLineColour);
            const QString tip = ExpiryToolTip(state);
            // Setting an unchanged value would only repaint the line.
            if (item->data(Qt::ForegroundRole) != colour) item->setData(Qt::ForegroundRole, colour);
            if (item->toolTip() != tip) item->setToolTip(tip);
        }
    }

    QListWidget* box_;
    std::function<CivilDate()> today_;
    std::string mark_;
    CivilDate day_;
};

}  // namespace

QString ExpiryToolTip(const ExpiryState& state) {
    switch (state.kind) {
        case ExpiryKind::kExpired:
            return QStringLiteral("有効期限が切れています");
        case ExpiryKind::kSoon:
            return QStringLiteral("有効期限まであと %1 日").arg(state.daysLeft);
        case ExpiryKind::kNone:
            break;
    }
    return {};
}

void MarkExpiringLines(QListWidget* box, std::function<CivilDate()> today,
                       std::string emptyFieldMark) {
    // The marker has the box as its parent and is deleted with it, so no pointer to it is kept.
    new ExpiryMarker(box, std::move(today), std::move(emptyFieldMark));
}

}  // namespace bm
