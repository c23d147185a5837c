#include "app/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace bm {

QFont WindowFont(QFont base) {
    static const char* const kCandidates[] = {"ＭＳ Ｐゴシック", "MS PGothic", "Noto Sans CJK JP",
                                              "Noto Sans JP",    "IPAPGothic", "VL PGothic"};
    QStringList families;
    for (const char* name : kCandidates) families << QString::fromUtf8(name);
    // Only the family chosen is named: for every absent name the font
    // matcher would search fallbacks again for each script and size, which
    // is slow at start. The list is read once; the matcher reads it anyway.
    static const QStringList installed = QFontDatabase::families();
    for (const QString& name : std::as_const(families)) {
        if (installed.contains(name, Qt::CaseInsensitive)) {
            families = {name};
            break;
        }
    }
    base.setFamilies(families);
    base.setPixelSize(12);
    return base;
}

}  // namespace bm
