// Qt's own texts (the buttons, titles and captions of its standard dialogs)
// in Japanese, whatever language the desktop is set to.
#pragma once

class QTranslator;

namespace bm {

// Loads Qt's Japanese translation and installs it in the running
// application; also makes Japanese the default locale, so that the dates and
// sizes Qt's dialogs show read as in Japan. Returns the translator (owned by
// the application), or nullptr when no translation file was found.
QTranslator* InstallQtJapanese();

}  // namespace bm
