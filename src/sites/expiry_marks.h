// Expiry warnings drawn on the site list boxes: a line whose password has
// expired is drawn in red, one that expires within 30 days in dark orange,
// each with a tool tip saying so. The colours are the lines' text colour;
// a selected line is drawn in the selection's own text colour, so it stays
// readable on the highlight.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <string>

#include "sites/expiry_rules.h"

class QListWidget;

namespace bm {

inline const QColor kExpiredLineColour{0xC0, 0x00, 0x00};
inline const QColor kExpiringLineColour{0xB0, 0x50, 0x00};

// The tool tip of a marked line; empty for kNone.
QString ExpiryToolTip(const ExpiryState& state);

// Keeps the marks of `box` up to date: a line is marked when it is added or
// changed, and every line again when the date has moved on since the last
// marking (looked at whenever the list is drawn). `today` gives the local
// date; `emptyFieldMark` is the empty-field marker (code page 932 bytes).
void MarkExpiringLines(QListWidget* box, std::function<CivilDate()> today,
                       std::string emptyFieldMark);

}  // namespace bm
