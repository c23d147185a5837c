/*
 * Converts between QString and the program's byte forms: code page 932 through the cp932
 * converter, with UTF-8 in between, and native file paths through QFile's name encoding.
 */
#include "platform/qt_text.h"

#include <QFile>

#include "platform/cp932.h"

namespace bm {

std::optional<std::string> toCp932(const QString& text, QString* badCharacter) {
    const QByteArray utf8 = text.toUtf8();
    auto r = cp932::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!r.ok) {
        // A zero badChar gives an empty string rather than a NUL character.
        if (badCharacter) *badCharacter = QString::fromUcs4(&r.badChar, r.badChar ? 1 : 0);
        return std::nullopt;
    }
    return std::move(r.bytes);
}

QString fromCp932(std::string_view bytes) {
    const std::string utf8 = cp932::ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toNativePath(const QString& path) {
    const QByteArray b = QFile::encodeName(path);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace bm
