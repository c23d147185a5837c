// Text of the program's message boxes as shown on screen.
#pragma once

#include <QString>

class QMessageBox;

namespace bm {

// Puts `text` into `box` so that none of its lines is broken on screen: the
// box grows to the longest line instead of wrapping inside it (the identity
// report sets current and stored values side by side on one line each).
// Blanks are kept as they are.
void SetUnbrokenText(QMessageBox& box, const QString& text);

}  // namespace bm
