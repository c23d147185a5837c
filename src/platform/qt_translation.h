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

// Before the application object is made: names a Japanese locale for the
// time category of the environment, so that the dates in Qt's file dialogs
// read as in Japan (Qt takes them from the environment, not from the default
// locale). A locale given for all categories at once is kept for the others.
void PrepareJapaneseDates();

}  // namespace bm
