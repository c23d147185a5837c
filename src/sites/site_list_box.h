// The two site list boxes hold display lines. Each item keeps the line's
// code page 932 bytes next to the text it shows, so a line read back from a
// list box is byte for byte the line put in, whatever the bytes are.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace bm {

// Appends a display line (code page 932 bytes).
void AppendSiteLine(QListWidget* box, const std::string& line);
// Replaces line `row`; does nothing for a row outside the list.
void ReplaceSiteLine(QListWidget* box, int row, const std::string& line);
// The bytes of line `row` (empty for a row outside the list). An item put in
// by other code without bytes is read from its text.
std::string SiteLineAt(const QListWidget* box, int row);
// Every line, in order.
std::vector<std::string> SiteLines(const QListWidget* box);
// Empties the box and fills it with `lines`, in order.
void SetSiteLines(QListWidget* box, const std::vector<std::string>& lines);

}  // namespace bm
