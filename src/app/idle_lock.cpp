// Locking the list after a time without keyboard or mouse input: the window
// goes back to the locked state of a start with a logon password, and the
// logon password opens it again. Nothing is locked while the register list
// has unsaved changes, a box is open or a menu is down: the lock must not
// lose edits nor leave a question with nobody to answer it.
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <functional>

#include "app/main_window.h"
#include "input/input_tab.h"
#include "sites/quiet_lists.h"
#include "sites/register_tab.h"
#include "sites/site_list_box.h"

namespace bm {

namespace {

// Sees every input event of the program before it is delivered.
class InputWatcher : public QObject {
  public:
    InputWatcher(std::function<void()> onInput, QObject* parent)
        : QObject(parent), onInput_(std::move(onInput)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                onInput_();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    std::function<void()> onInput_;
};

}  // namespace

void TAMainForm::SetUpInputWatcher() {
    inputWatcher_ = new InputWatcher([this] { RearmIdleLock(); }, this);
    qApp->installEventFilter(inputWatcher_);
}

void TAMainForm::RearmIdleLock() {
    if (!idleTimer_) return;
    if (idleLockSeconds_ > 0)
        idleTimer_->Start(idleLockSeconds_ * 1000);
    else
        idleTimer_->Stop();
}

void TAMainForm::IdleLockTimeout() {
    // Without a logon password there is nothing to lock with.
    if (!startComplete_ || !listUnlocked_ || logonPassword_.empty() || closing_) return;
    if (listChanged_ || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        RearmIdleLock();  // looked at again after the same time
        return;
    }
    LockList();
}

void TAMainForm::LockList() {
    ClearCopiedPassword();
    heldRegisterLines_ = SiteLines(reg->ListBoxRegisterSite);
    heldInputLines_ = SiteLines(input->ListBoxTargetSite);
    ListBoxAllClear();
    BtnCaption();
    chosen_ = ChosenSite{};
    ResetFindAsYouType();
    listUnlocked_ = false;
    idleLocked_ = true;
    if (idleTimer_) idleTimer_->Stop();

    ShowPage(PageControlLeftTab01Input);
    input->EditLogoOnPassword->clear();
    input->EditLogoOnPassword->setEchoMode(
        input->CheckBoxLogOnPasswordVisible->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    input->EditLogoOnPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
    SizeWindow(kLockedSize, kLockedSize);
    SetPanelWidth(300);
    input->GroupBoxLogonPassword->show();
    input->EditLogoOnPassword->setFocus();
}

void TAMainForm::RefillListsAtUnlock() {
    if (!idleLocked_) {
        ViewSiteList();
        return;
    }
    // The lists as they were at the lock: what was saved in this run is
    // in them, which the entries read at start are not.
    idleLocked_ = false;
    {
        QuietLists quiet(*this);
        SetSiteLines(reg->ListBoxRegisterSite, heldRegisterLines_);
        SetSiteLines(input->ListBoxTargetSite, heldInputLines_);
    }
    for (auto* held : {&heldRegisterLines_, &heldInputLines_}) {
        for (std::string& line : *held) std::fill(line.begin(), line.end(), '\0');
        held->clear();
    }
}

}  // namespace bm
