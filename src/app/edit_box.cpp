#include "app/edit_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>

namespace bm {

EditBoxBehaviour::EditBoxBehaviour(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit->installEventFilter(this);
}

EditBoxBehaviour* EditBoxBehaviour::Of(QLineEdit* edit) {
    if (auto* own = edit->findChild<EditBoxBehaviour*>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    return new EditBoxBehaviour(edit);
}

bool EditBoxBehaviour::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return false;
    switch (event->type()) {
        case QEvent::InputMethodQuery: {
            if (!inputMethodOff) break;
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (!(query->queries() & Qt::ImEnabled)) break;
            // The box answers the other queries of the event itself.
            static_cast<QObject*>(edit_)->event(event);
            query->setValue(Qt::ImEnabled, false);
            return true;
        }
        case QEvent::FocusIn: {
            // A setEchoMode since the last focus may have switched the
            // attribute on again.
            if (inputMethodOff) edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
            if (!selectOnFocus) break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A click places the cursor; closing a menu or pop-up returns
            // the focus without the user choosing the box.
            if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
                reason == Qt::MenuBarFocusReason)
                break;
            edit_->selectAll();
            break;
        }
        default:
            break;
    }
    return false;
}

void SetInputMethod(QLineEdit* edit, bool on) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, on);
    EditBoxBehaviour::Of(edit)->inputMethodOff = !on;
}

void SelectTextOnFocus(QLineEdit* edit) {
    EditBoxBehaviour::Of(edit)->selectOnFocus = true;
}

}  // namespace bm
