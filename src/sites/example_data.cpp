// The example entry of the menu "見本データの項目挿入".
#include <QLineEdit>
#include <QTabWidget>

#include "app/main_window.h"
#include "platform/qt_text.h"
#include "sites/register_tab.h"

namespace bm {

void TAMainForm::MenuOtherExampleClick() {
    if (PageControlLeft->currentWidget() == PageControlLeftTab02Regster) {
        SetExample();
        return;
    }
    NormalMessage(Text(TextId::MsgRegisterTabOnly));
}

void TAMainForm::SetExample() {
    // Each text is held enciphered and deciphered only here, when it is used.
    const auto example = [](TextId id) { return fromCp932(TextTable::DecipherNow(id)); };
    reg->EditRegisterSiteName->setText(example(TextId::ExampleSiteName));
    reg->EditRegisterURL->setText(example(TextId::ExampleUrl));
    reg->EditRegisterIDUser->setText(example(TextId::ExampleId));
    reg->EditRegisterAux->setText(example(TextId::ExampleAux));
    reg->EditRegisterPassword->setText(example(TextId::ExamplePassword));
    reg->EditRegisterExpiration->setText(example(TextId::ExampleExpiration));
}

}  // namespace bm
