#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bm {

namespace {

// The few texts of Qt's file dialogs that Qt's own Japanese file leaves in
// English (the type column of the file list).
class MissingQtJapanese : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct {
            const char* source;
            const char16_t* japanese;
        } kTexts[] = {{"Folder", u"フォルダ"},  {"File Folder", u"フォルダ"},
                      {"Drive", u"ドライブ"},   {"Shortcut", u"ショートカット"},
                      {"Alias", u"エイリアス"}, {"Unknown", u"不明"}};
        for (const auto& t : kTexts)
            if (std::strcmp(source, t.source) == 0) return QString::fromUtf16(t.japanese);
        return {};
    }
};

}  // namespace

void PrepareJapaneseDates() {
    if (const char* all = std::getenv("LC_ALL"); all != nullptr && *all != '\0') {
        const std::string value = all;
        for (const char* category :
             {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"})
            setenv(category, value.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_TIME", "ja_JP.UTF-8", 1);
}

QTranslator* InstallQtJapanese() {
    // The interface is Japanese only: the desktop's locale (often C or en_US
    // on Linux) decides nothing here.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    // Searched first: it answers only what the file above lacks.
    QCoreApplication::installTranslator(new MissingQtJapanese(QCoreApplication::instance()));
    return translator;
}

}  // namespace bm
