// The third tab: setting the program's own logon password (upper half) and
// the take-out password that guards CSV export and import (lower half).
//
// The controls are built by TAMainForm::BuildPasswordTab (access/password_tab.cpp);
// the handlers are TAMainForm methods (access/logon.cpp).
#pragma once

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bm {

class ClickableLabel;

struct PasswordTab {
    // ---- Logon half ----
    QLabel* Label18 = nullptr;                         // "本ソフトの【 "
    QLabel* Label20 = nullptr;                         // "ログオン" (red)
    QLabel* LabelTab03LogonPasswordClose = nullptr;    // "】パスワードの設定 "
    QPushButton* btnSettingLogOnPsswordSet = nullptr;  // "設定・変更"
    QLineEdit* EditSettingLogOnPssword1 = nullptr;
    QLabel* Label31 = nullptr;  // Enter moves to the second entry
    QLabel* Label28 = nullptr;  // "再入力"
    QLineEdit* EditSettingLogOnPssword2 = nullptr;
    QPushButton* btnSettingLogOnPsswordReset = nullptr;  // "設定の解除"
    QLabel* Label33 = nullptr;
    QLabel* Label50 = nullptr;
    QLabel* Label51 = nullptr;  // bold
    QLabel* Label52 = nullptr;

    // ---- Take-out half ----
    QLabel* Label9 = nullptr;
    QLabel* Label45 = nullptr;  // "持ち出し" (red)
    QLabel* Label46 = nullptr;
    QPushButton* btnSettingLogOnCSVPasswordSet = nullptr;  // "設定"
    QLineEdit* EditSettingCSVOutPassword1 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Label30 = nullptr;  // "再入力"
    QLineEdit* EditSettingCSVOutPassword2 = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Label35 = nullptr;  // "解除できません " (red, bold)
    QLabel* Label42 = nullptr;
    QLabel* Label44 = nullptr;

    // ---- Advice group ----
    QGroupBox* GroupBox3 = nullptr;
    ClickableLabel* LabelTab03Close2 = nullptr;  // click: closes the window
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;                    // sample pass phrases
    ClickableLabel* LabelHidennresert = nullptr;  // click: releases both passwords
    QLabel* Label29 = nullptr;                    // sample pass phrases
};

}  // namespace bm
