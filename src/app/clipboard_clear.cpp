// A password copied from the input tab leaves the clipboard after the set
// number of seconds, when the list is locked and when the program ends,
// but only while the clipboard still holds exactly that text: what the
// user copied since stays.
#include <QLabel>

#include "app/main_window.h"

namespace bm {

void TAMainForm::StartClipboardClear(const QString& copied) {
    if (clipboardClearSeconds_ <= 0 || copied.isEmpty()) return;
    clipboardPending_ = copied;
    clipboardSecondsLeft_ = clipboardClearSeconds_;
    clipboardTimer_->Start(1000);
    ShowClipboardCountdown();
}

void TAMainForm::ClipboardClearTick() {
    if (--clipboardSecondsLeft_ > 0) {
        ShowClipboardCountdown();
        return;
    }
    ClearCopiedPassword();
}

void TAMainForm::ClearCopiedPassword() {
    if (clipboardTimer_) clipboardTimer_->Stop();
    clipboardSecondsLeft_ = 0;
    if (!clipboardPending_.isEmpty() && platform_.clipboard->Text() == clipboardPending_)
        platform_.clipboard->Clear();
    clipboardPending_.fill(QChar(u' '));
    clipboardPending_.clear();
    ShowClipboardCountdown();
}

void TAMainForm::ShowClipboardCountdown() {
    if (!LabelClipboardClear) return;
    LabelClipboardClear->setText(
        clipboardSecondsLeft_ > 0
            ? QStringLiteral("パスワード消去まで %1 秒").arg(clipboardSecondsLeft_)
            : QString());
}

}  // namespace bm
