// The font of the program's windows.
#pragma once

#include <QFont>

namespace bm {

// `base` with the Japanese face of the windows, 12 pixels: the classic
// face where installed, otherwise an installed Japanese one (the set-up
// installs Noto Sans CJK JP). Font matching takes the first family present,
// so the font database need not be listed (which is slow at start).
QFont WindowFont(QFont base = QFont());

}  // namespace bm
