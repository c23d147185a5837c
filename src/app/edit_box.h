// Behaviour every edit box of the window shares: the input method kept off
// where a box takes only half-width text, and the whole text selected when
// the box gets the focus other than by a click.
#pragma once

#include <QObject>

class QLineEdit;

namespace bm {

// Turns the input method of `edit` on or off for good. Off, the box answers
// the input method's Qt::ImEnabled query with false (the widget attribute
// alone still answers true, and input methods such as ibus go by the
// answer), and the attribute stays off after a change of echo mode.
void SetInputMethod(QLineEdit* edit, bool on);

// Selects the whole text whenever `edit` gets the focus from the program
// (start, Enter between boxes, back from a message) or the keyboard, so that
// typing replaces it; a click still places the cursor.
void SelectTextOnFocus(QLineEdit* edit);

// The event filter behind both; one per edit box, a child of the box.
class EditBoxBehaviour : public QObject {
    Q_OBJECT

  public:
    static EditBoxBehaviour* Of(QLineEdit* edit);

    bool inputMethodOff = false;
    bool selectOnFocus = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit EditBoxBehaviour(QLineEdit* edit);
    QLineEdit* edit_;
};

}  // namespace bm
