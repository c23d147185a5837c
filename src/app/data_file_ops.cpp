// The main window's operations on its data file.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "access/password_tab.h"
#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "platform/write_failure.h"
#include "sites/register_tab.h"

namespace bm {

// Collects the five marker strings from the text table into one BindingMarks. Every compose and
// decipher call in this file passes Marks(), so writing and reading the binding entries use the
// same marks.
store::BindingMarks TAMainForm::Marks() const {
    store::BindingMarks m;
    m.noPasswordMarker = TextBytes(TextId::NoPasswordMarker);
    m.open1 = TextBytes(TextId::FieldOpenMark1);
    m.close1 = TextBytes(TextId::FieldCloseMark1);
    m.open2 = TextBytes(TextId::FieldOpenMark2);
    m.close2 = TextBytes(TextId::FieldCloseMark2);
    return m;
}

// Maps the error code of a failed write to a reason the user can read. Each known cause has its
// own text. Any other cause breaks out of the switch to the generic text, with the raw code filled
// into its placeholder.
QString TAMainForm::WriteFailureReason(const files::IoResult& result) const {
    switch (WriteFailureCauseOf(result.err)) {
        case WriteFailureCause::kNoSpace:
            return Text(TextId::WriteReasonNoSpace);
        case WriteFailureCause::kNotPermitted:
            return Text(TextId::WriteReasonNotPermitted);
        case WriteFailureCause::kReadOnlyFileSystem:
            return Text(TextId::WriteReasonReadOnlyFileSystem);
        case WriteFailureCause::kQuota:
            return Text(TextId::WriteReasonQuota);
        case WriteFailureCause::kFolderMissing:
            return Text(TextId::WriteReasonFolderMissing);
        case WriteFailureCause::kOther:
            break;
    }
    return Text(TextId::WriteReasonOther).arg(result.err);
}

// Builds the path in display form, a CRLF, then the reason. The settings and copy failure messages
// put this two-line body into their own text.
QString TAMainForm::WriteFailureText(const std::string& path, const files::IoResult& result) const {
    return fromNativePath(path) + QStringLiteral("\r\n") + WriteFailureReason(result);
}

// Keeps the reason in lastWriteError_ as well as showing it, so code that runs after the message
// can still read why the write failed.
void TAMainForm::ReportWriteFailure(const std::string& path, const files::IoResult& result) {
    lastWriteError_ = WriteFailureReason(result);
    NormalMessage(Text(TextId::MsgFileWriteFailed).arg(fromNativePath(path), lastWriteError_));
}

// Returns the data file's name as found for the program folder. FormShow treats an empty result as
// no data file yet and creates one under the default name.
std::string TAMainForm::GetInf() {
    return store::GetInf(programFolder_);
}

// Puts the window and view settings back to those of a new file. fileStamp_ takes the start stamp,
// so a new file carries the time this run began. The window is resized to 500 x 300 at once. The
// top, left and panel width set at the end only take effect where geometry_ is applied later, by
// move in FormShow or by ApplyInputTabGeometry.
void TAMainForm::ResetForNewFile() {
    fileStamp_ = startStamp_;
    geometry_.width = 500;
    geometry_.height = 300;
    SizeWindow(500, 300);
    SetPanelWidth(300);
    input->CheckBoxLogOnPasswordVisible->setChecked(false);
    input->CheckBoxLogOnPassWordLowercase->setChecked(false);
    SetSafetySettings(store::kClipboardClearDefaultSeconds, store::kIdleLockDefaultSeconds);
    geometry_.top = 100;
    geometry_.left = 100;
    geometry_.panelWidth = 230;
}

// Resets first, so the entries are composed with the fresh stamp, this machine's identity and two
// empty passwords. An empty path still resets the state and counts as success. Only a failed write
// is reported, and it returns false.
bool TAMainForm::CreateIni(const std::string& path) {
    ResetForNewFile();
    const auto entries = store::ComposeBindingEntries("", "", fileStamp_, identity_, Marks());
    if (path.empty()) return true;
    const auto r = store::CreateIni(path, entries);
    if (!r) {
        ReportWriteFailure(path, r);
        return false;
    }
    return true;
}

// A missing file leaves every field as it was. Otherwise the geometry, the two check boxes and the
// safety timers come from the file, and the raw binding entries wait for GetIni to decipher them.
// storedList_ is replaced only when the file holds site values, so an empty list in the file keeps
// what storedList_ held.
void TAMainForm::LoadIniSettings(const std::string& path) {
    const store::LoadedDataFile loaded = store::LoadIniSettings(path);
    if (!loaded.fileExists) return;
    geometry_ = loaded.geometry;
    input->CheckBoxLogOnPasswordVisible->setChecked(loaded.view.logOnPasswordVisible);
    input->CheckBoxLogOnPassWordLowercase->setChecked(loaded.view.passwordLowercase);
    SetSafetySettings(loaded.view.clipboardClearSeconds, loaded.view.idleLockSeconds);
    rawBinding_ = loaded.rawBinding;
    readList_ = loaded.siteValues;
    if (!readList_.empty()) storedList_ = readList_;
}

// Must follow LoadIniSettings, which fills rawBinding_. The deciphered entries replace the raw
// ones. The two passwords and the file stamp are taken from stored_, and both passwords are also
// shown between ">>" and "<<" on the input tab.
void TAMainForm::GetIni(const std::string& path) {
    if (path.empty()) return;
    store::BindingEntries deciphered;
    store::GetIni(rawBinding_, Marks(), stored_, &deciphered);
    rawBinding_ = deciphered;
    takeOutPassword_ = stored_.takeOutPassword;
    logonPassword_ = stored_.logonPassword;
    fileStamp_ = stored_.fileStamp;
    input->LabelCSVOutPassword->setText(QStringLiteral(">>") + fromCp932(takeOutPassword_) + QStringLiteral("<<"));
    input->LabelOgOnPassword->setText(QStringLiteral(">>") + fromCp932(logonPassword_) + QStringLiteral("<<"));
}

// Composes the entries from the two waiting passwords, not from the ones in force. An empty path
// returns true without writing. A failure shows no message here; only the reason is kept, in
// lastWriteError_.
bool TAMainForm::PutIni(const std::string& path) {
    const auto entries = store::ComposeBindingEntries(waitingTakeOutPassword_, waitingLogonPassword_, fileStamp_,
                                                      identity_, Marks());
    if (path.empty()) return true;
    const auto r = store::PutIni(path, entries);
    if (!r) {
        lastWriteError_ = WriteFailureReason(r);
        return false;
    }
    return true;
}

// Saves the two check boxes and the clipboard and idle-lock seconds currently in force. On failure
// it shows the path and reason and returns false.
bool TAMainForm::SaveIniSettings(const std::string& path) {
    store::ViewSettings view;
    view.logOnPasswordVisible = input->CheckBoxLogOnPasswordVisible->isChecked();
    view.passwordLowercase = input->CheckBoxLogOnPassWordLowercase->isChecked();
    view.clipboardClearSeconds = clipboardClearSeconds_;
    view.idleLockSeconds = idleLockSeconds_;
    const auto r = store::SaveIniSettings(path, view);
    if (!r) {
        lastWriteError_ = WriteFailureReason(r);
        NormalMessage(Text(TextId::MsgSettingsWriteFailed).arg(WriteFailureText(path, r)));
        return false;
    }
    return true;
}

// An empty section name, or a data file that is not a regular file, counts as done and returns
// true. Otherwise the store's result decides.
bool TAMainForm::EraseSectionIni(const std::string& section) {
    if (section.empty() || !files::IsRegularFile(dataFilePath_)) return true;
    return static_cast<bool>(store::EraseSectionIni(dataFilePath_, section));
}

bool TAMainForm::CopyToResetFile() {
    // Re-creating or resetting the file drops every stored entry; a dated
    // copy beside it is the way back.
    const std::string copy = store::ResetCopyPath(programFolder_, dateStamp_);
    // The copy's path is built from the program folder and this run's date stamp. A failed copy is
    // shown with that path and its reason.
    const auto r = files::CopyFile(dataFilePath_, copy);
    if (!r) {
        lastWriteError_ = WriteFailureReason(r);
        NormalMessage(Text(TextId::MsgRecreateCopyFailed).arg(WriteFailureText(copy, r)));
        return false;
    }
    return true;
}

void TAMainForm::ReCreateSection() {
    // Without a copy of what is about to be erased the file stays as it is;
    // a read-only file is not going to be rewritten, so it needs no copy.
    if (const auto writable = files::CheckWritable(dataFilePath_); !writable) {
        ReportWriteFailure(dataFilePath_, writable);
        return;
    }
    if (files::IsRegularFile(dataFilePath_) && !CopyToResetFile()) return;
    // The two section names are deciphered only here, just before the rewrite erases both from the
    // file.
    const std::string first = TextTable::DecipherNow(TextId::SectionNameFirst);
    const std::string second = TextTable::DecipherNow(TextId::SectionNameSecond);
    // Both the list boxes and the string lists are emptied before the rewrite, so nothing on
    // screen still shows entries the rewritten file no longer holds.
    ListBoxAllClear();
    StringListAllClear();
    RewriteAsNewFile({first, second});
}

// Works like CreateIni, but the data file is rewritten in place. The named sections are removed
// and fresh binding entries with empty passwords are written. A failure is reported and returns
// false.
bool TAMainForm::RewriteAsNewFile(const std::vector<std::string>& eraseSections) {
    ResetForNewFile();
    const auto entries = store::ComposeBindingEntries("", "", fileStamp_, identity_, Marks());
    const auto r = store::RecreateIni(dataFilePath_, eraseSections, entries);
    if (!r) {
        ReportWriteFailure(dataFilePath_, r);
        return false;
    }
    return true;
}

// Clears only the two passwords in force; the waiting passwords and the stored entries stay as
// they are.
void TAMainForm::IniAllClear() {
    logonPassword_.clear();
    takeOutPassword_.clear();
}

}  // namespace bm
