// The "  設定  " menu: window position, view settings and the reset.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "access/password_tab.h"
#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "sites/register_tab.h"

namespace bm {

void TAMainForm::MeneEditThisPositionClick() {
    if (!listUnlocked_) {
        NormalMessage(Text(TextId::MsgListLocked));
        return;
    }
    if (dataFilePath_.empty() || !files::IsRegularFile(dataFilePath_)) return;
    Geometry g;
    g.top = y();
    g.left = x();
    g.width = width();
    g.height = height();
    g.panelWidth = PanelWidth();
    const auto r = store::SaveGeometry(dataFilePath_, g);
    if (!r) {
        ReportWriteFailure(dataFilePath_, r);
        return;
    }
    geometry_ = g;
}

void TAMainForm::MenuEditCheckBoxClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    if (!dataFilePath_.empty()) SaveIniSettings(dataFilePath_);
}

void TAMainForm::MenuEditInitiakizeClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    if (reg->ListBoxRegisterSite->count() == 0) return;
    if (!ConfirmMessage(Text(TextId::MsgResetQuestion))) return;
    if (dataFilePath_.empty() || !files::IsRegularFile(dataFilePath_)) return;
    // A read-only file stays as it is: no copy, nothing cleared.
    if (const auto writable = files::CheckWritable(dataFilePath_); !writable) {
        ReportWriteFailure(dataFilePath_, writable);
        return;
    }
    if (!CopyToResetFile()) return;  // no way back without the copy: change nothing

    StringListAllClear();
    ListBoxAllClear();
    if (pwd) {  // a password tab not built yet holds nothing typed
        pwd->EditSettingLogOnPssword1->clear();
        pwd->EditSettingLogOnPssword2->clear();
        pwd->EditSettingCSVOutPassword1->clear();
        pwd->EditSettingCSVOutPassword2->clear();
    }
    IniAllClear();

    // The second-named section goes first here; both go in one write
    // together with the fresh skeleton.
    const std::string first = TextTable::DecipherNow(TextId::SectionNameFirst);
    const std::string second = TextTable::DecipherNow(TextId::SectionNameSecond);
    if (!RewriteAsNewFile({second, first})) return;

    geometry_.width = 500;
    geometry_.height = 300;
    geometry_.panelWidth = 300;
    input->CheckBoxLogOnPasswordVisible->setChecked(false);
    input->CheckBoxLogOnPassWordLowercase->setChecked(false);
    SaveIniSettings(dataFilePath_);
    geometry_.top = 100;
    geometry_.left = 300;
    move(300, 100);
    SizeWindow(kRegisterTabWidth, kRegisterTabHeight);
}

}  // namespace bm
