// Labels that read as one sentence, placed side by side on one line.
#pragma once

#include <initializer_list>

class QLabel;
class QWidget;

namespace bm {

// Puts `parts` one after the other in a row widget at (x, y) of `parent`:
// each label starts where the one before ends, whatever the font's widths.
QWidget* Sentence(QWidget* parent, int x, int y, std::initializer_list<QLabel*> parts);

}  // namespace bm
