/*
 * Keeps each site list item's exact code page 932 bytes under a private item role, next to the
 * Unicode text it displays, so a line read back does not depend on turning the shown text back
 * into bytes. Appending, replacing and the whole-list reads and writes all use the same item data.
 * SiteLineAt falls back to the text only for items that lack the role.
 */
#include "sites/site_list_box.h"

#include <QByteArray>

#include "platform/qt_text.h"

namespace bm {

namespace {

// The role lies in the range Qt leaves to applications, just past Qt::UserRole, so it never takes
// the place of the display text.
constexpr int kLineBytesRole = Qt::UserRole + 1;

QListWidgetItem* MakeItem(const std::string& line) {
    auto* item = new QListWidgetItem(fromCp932(line));
    item->setData(kLineBytesRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    return item;
}

}  // namespace

void AppendSiteLine(QListWidget* box, const std::string& line) {
    box->addItem(MakeItem(line));
}

void ReplaceSiteLine(QListWidget* box, int row, const std::string& line) {
    QListWidgetItem* item = box->item(row);
    // QListWidget::item returns null for a row outside the list, including a negative one, so such
    // a row leaves the list untouched.
    if (!item) return;
    item->setText(fromCp932(line));
    item->setData(kLineBytesRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
}

std::string SiteLineAt(const QListWidget* box, int row) {
    const QListWidgetItem* item = box->item(row);
    if (!item) return {};
    // An invalid variant means the role was never set, which is the case for an item that neither
    // MakeItem nor ReplaceSiteLine wrote.
    const QVariant bytes = item->data(kLineBytesRole);
    if (bytes.isValid()) {
        const QByteArray b = bytes.toByteArray();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }
    // Every character shown came from code page 932 text, so this holds.
    return toCp932(item->text()).value_or(std::string());
}

std::vector<std::string> SiteLines(const QListWidget* box) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(box->count()));
    for (int i = 0; i < box->count(); ++i) lines.push_back(SiteLineAt(box, i));
    return lines;
}

void SetSiteLines(QListWidget* box, const std::vector<std::string>& lines) {
    box->clear();
    for (const std::string& line : lines) AppendSiteLine(box, line);
}

}  // namespace bm
