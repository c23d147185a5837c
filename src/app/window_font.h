// The font of the program's windows.
#pragma once

#include <QFont>

namespace bm {

// `base` with the Japanese face of the windows, 12 pixels: the classic
// face where installed, otherwise an installed Japanese one (the set-up
// installs Noto Sans CJK JP). Only the first installed family is named.
QFont WindowFont(QFont base = QFont());

}  // namespace bm
