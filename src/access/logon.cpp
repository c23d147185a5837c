// The logon password (locked start, entry, set, release) and the set of the
// take-out password. Both passwords are always stored together.
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "access/password_rules.h"
#include "access/password_tab.h"
#include "app/clickable_label.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/qt_text.h"
#include "sites/cleaning.h"

namespace bm {

namespace {

const QString kLogonFieldName = QStringLiteral("ログオン・パスワード");
const QString kTakeOutFieldName = QStringLiteral("持ち出しパスワード");

// The text of a password entry in code page 932; a character the code page
// cannot hold is refused with a message naming the field.
std::optional<std::string> EntryBytes(TAMainForm& form, const QLineEdit* edit,
                                      const QString& fieldName) {
    QString bad;
    auto bytes = toCp932(edit->text(), &bad);
    if (!bytes) form.PlainMessage(form.Text(TextId::MsgFieldNotCp932).arg(fieldName, bad));
    return bytes;
}

// Reads, cleans and checks a new password typed twice. Returns it when it
// may be stored; otherwise tells the user (or stops silently, for an empty
// entry) and puts the focus back into the first entry where that helps.
std::optional<std::string> NewPasswordFromEntries(TAMainForm& form, QLineEdit* first,
                                                  QLineEdit* second, const QString& fieldName) {
    const auto firstBytes = EntryBytes(form, first, fieldName);
    if (!firstBytes) return std::nullopt;
    const std::string a = StripFieldSeparators(*firstBytes);
    if (a.empty()) return std::nullopt;
    const auto secondBytes = EntryBytes(form, second, fieldName);
    if (!secondBytes) return std::nullopt;
    const std::string b = StripFieldSeparators(*secondBytes);

    using access::NewPasswordCheck;
    switch (access::CheckNewPassword(a, b, form.TextBytes(TextId::NoPasswordMarker))) {
        case NewPasswordCheck::FirstEmpty:
        case NewPasswordCheck::SecondEmpty:
            return std::nullopt;
        case NewPasswordCheck::Mismatch:
            form.PlainMessage(form.Text(TextId::MsgPasswordMismatch));
            first->setFocus();
            return std::nullopt;
        case NewPasswordCheck::TooShort:
            form.PlainMessage(form.Text(TextId::MsgPasswordTooShort));
            first->setFocus();
            return std::nullopt;
        case NewPasswordCheck::TooLong:
            form.PlainMessage(form.Text(TextId::MsgPasswordTooLong)
                                  .arg(a.size() - access::kMaxPasswordBytes)
                                  .arg(access::kMaxPasswordBytes));
            first->setFocus();
            return std::nullopt;
        case NewPasswordCheck::Reserved:
            form.PlainMessage(form.Text(TextId::MsgPasswordReserved));
            first->setFocus();
            return std::nullopt;
        case NewPasswordCheck::Ok:
            break;
    }
    return a;
}

}  // namespace

void TAMainForm::ConnectLogonGroup() {
    if (!input) return;
    InputTab& t = *input;
    // Enter in the entry reaches EditLogoOnPasswordKeyDown through the input
    // tab's key filter. A masked entry shows "*" for every character.
    t.EditLogoOnPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    connect(t.CheckBoxLogOnPasswordVisible, &QCheckBox::clicked, this,
            [this] { CheckBoxLogOnPasswordVisibleClick(); });
    connect(t.LabelBacckdoor, &ClickableLabel::clicked, this, [this] { LabelBacckdoorClick(); });
}

QString TAMainForm::CheckLogOnPassword(const std::string& stored,
                                       const std::string& entered) const {
    return stored == entered ? QString() : Text(TextId::MsgLogonPasswordWrong);
}

void TAMainForm::EditLogoOnPasswordKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    const auto typed = EntryBytes(*this, input->EditLogoOnPassword, kLogonFieldName);
    if (!typed) return;

    std::string entered = access::CleanLogonEntry(*typed);
    std::string stored = logonPassword_;
    if (input->CheckBoxLogOnPassWordLowercase->isChecked()) {
        entered = access::LowerCp932(entered);
        stored = access::LowerCp932(stored);
    }
    const QString error = CheckLogOnPassword(stored, entered);
    if (!error.isEmpty()) {
        // No limit on attempts; the field keeps what was typed.
        PlainMessage(error);
        return;
    }

    RefillListsAtUnlock();
    input->EditLogoOnPassword->clear();
    listUnlocked_ = true;
    input->GroupBoxLogonPassword->hide();
    ApplyInputTabGeometry();
    input->ListBoxTargetSite->setFocus();
}

void TAMainForm::CheckBoxLogOnPasswordVisibleClick() {
    if (!startComplete_) return;
    QLineEdit* edit = input->EditLogoOnPassword;
    edit->setEchoMode(input->CheckBoxLogOnPasswordVisible->isChecked() ? QLineEdit::Password
                                                                       : QLineEdit::Normal);
    // The echo mode switches the input method on again for clear text.
    SetInputMethod(edit, false);
    edit->setFocus();
}

bool TAMainForm::StorePasswords(const std::string& logon, const std::string& takeOut) {
    waitingLogonPassword_ = logon;
    waitingTakeOutPassword_ = takeOut;
    if (PutIni(dataFilePath_)) return true;
    // PutIni reports nothing itself; it leaves the reason in LastWriteError.
    waitingLogonPassword_ = logonPassword_;
    waitingTakeOutPassword_ = takeOutPassword_;
    const QString where = fromNativePath(dataFilePath_) + QStringLiteral("\r\n") + LastWriteError();
    PlainMessage(Text(TextId::MsgPasswordStoreFailed).arg(where));
    return false;
}

void TAMainForm::btnSettingLogOnPsswordSetClick() {
    const auto password = NewPasswordFromEntries(*this, pwd->EditSettingLogOnPssword1,
                                                 pwd->EditSettingLogOnPssword2, kLogonFieldName);
    if (!password) return;
    if (!StorePasswords(*password, takeOutPassword_)) return;
    logonPassword_ = *password;
    NormalMessage(Text(TextId::MsgLogonPasswordSet));
}

void TAMainForm::btnSettingLogOnPsswordResetClick() {
    if (!StorePasswords(std::string(), takeOutPassword_)) return;
    logonPassword_.clear();
    NormalMessage(Text(TextId::MsgLogonPasswordReleased));
}

void TAMainForm::btnSettingLogOnCSVPasswordSetClick() {
    const auto password = NewPasswordFromEntries(
        *this, pwd->EditSettingCSVOutPassword1, pwd->EditSettingCSVOutPassword2, kTakeOutFieldName);
    if (!password) return;
    // Once set, the take-out password stays: releasing it would hide a take-out.
    if (!takeOutPassword_.empty()) {
        PlainMessage(Text(TextId::MsgTakeOutAlreadySet));
        return;
    }
    if (!StorePasswords(logonPassword_, *password)) return;
    takeOutPassword_ = *password;
    NormalMessage(Text(TextId::MsgTakeOutPasswordSet));
}

void TAMainForm::ReleaseBothPasswords() {
    // Only an unlocked list may be released: otherwise a click on the
    // input tab's label would open the list without the logon password.
    if (!listUnlocked_) return;
    if (!StorePasswords(std::string(), std::string())) return;
    logonPassword_.clear();
    takeOutPassword_.clear();
}

void TAMainForm::LabelBacckdoorClick() {
    ReleaseBothPasswords();
}

void TAMainForm::LabelHidennresertClick() {
    ReleaseBothPasswords();
}

}  // namespace bm
