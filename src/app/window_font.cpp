#include "app/window_font.h"

#include <QStringList>

namespace bm {

QFont WindowFont(QFont base) {
    base.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic")});
    base.setPixelSize(12);
    return base;
}

}  // namespace bm
