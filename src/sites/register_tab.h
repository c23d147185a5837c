// The register tab: six edit boxes for one entry, the buttons that add,
// change, delete, reorder and save the entries of the register list, the
// small copy / paste / clear buttons beside the edit boxes, and the password
// generator group.
//
// The controls are built by TAMainForm::BuildRegisterTab; the handlers are
// TAMainForm methods (sites/register_tab.cpp, sites/site_list_view.cpp,
// sites/example_data.cpp).
#pragma once

// The control classes come with the struct, so code that uses the controls
// needs no includes of its own.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include "sites/entry_rules.h"

namespace bm {

// A field of an entry as the register tab's label names it, for messages.
QString EntryFieldName(EntryField field);

struct RegisterTab {
    QWidget* PanelRegisterLeft = nullptr;
    QWidget* PanelRegisterRight = nullptr;

    // ---- Buttons along the top ----
    QPushButton* btnRegisterClose = nullptr;              // "終了"
    QPushButton* btnRegisterClear = nullptr;              // "クリア"
    QPushButton* btnRegister = nullptr;                   // "新規追加"
    QPushButton* btnRegsisterSave = nullptr;              // "登録サイト一覧の保存"
    QPushButton* btnRegisterCorrect = nullptr;            // "登録内容変更"
    QPushButton* btnDelete = nullptr;                     // "削除"
    QPushButton* btnRegsistertemporallyChange = nullptr;  // "一時的に行順序の変更"

    // ---- The six edit boxes, their labels and small buttons ----
    QLineEdit* EditRegisterSiteName = nullptr;
    QLineEdit* EditRegisterURL = nullptr;
    QLineEdit* EditRegisterIDUser = nullptr;
    QLineEdit* EditRegisterPassword = nullptr;
    QLineEdit* EditRegisterAux = nullptr;
    QLineEdit* EditRegisterExpiration = nullptr;
    QLabel* LabelRegisterSiteName = nullptr;
    QLabel* LabelRegisterSiteNameExample = nullptr;
    QLabel* LabelRegisterURL = nullptr;
    QLabel* LabelRegisterIDUser = nullptr;
    QLabel* LabelRegisterPassword = nullptr;
    QLabel* LabelRegisterAux = nullptr;
    QLabel* LabelRegisterExpiration = nullptr;

    QToolButton* sbRegisterSitenameCOPY = nullptr;
    QToolButton* sbRegisterSitenamePaste = nullptr;
    QToolButton* sbRegisterURLCOPY = nullptr;
    QToolButton* sbRegisterURLPaste = nullptr;
    QToolButton* sbRegisterURLClear = nullptr;
    QToolButton* sbRegisterIDUserCOPY = nullptr;
    QToolButton* sbRegisterIDUserPaste = nullptr;
    QToolButton* sbRegisterPasswordCOPY = nullptr;
    QToolButton* sbRegisterPasswordPaste = nullptr;
    QToolButton* sbRegisterAuxCOPY = nullptr;
    QToolButton* sbRegisterAuxPaste = nullptr;
    QToolButton* sbRegisterAuxClear = nullptr;
    QToolButton* sbRegisterExpirationCOPY = nullptr;
    QToolButton* sbRegisterExpirationPaste = nullptr;
    QToolButton* sbRegisterExpirationClear = nullptr;

    // ---- Password generator ----
    QGroupBox* GroupBoxGeneratePassword = nullptr;  // "  パスワードの生成オプション "
    QPushButton* btnGeneratePassword = nullptr;     // "ﾊﾟｽﾜｰﾄﾞ生成"
    QLabel* LabelLength = nullptr;                  // "ﾊﾟｽﾜ-ﾄﾞの文字数："
    QSpinBox* udLength = nullptr;                   // 0 to 100, starts at 18
    QLineEdit* edtLength = nullptr;                 // the text part of udLength
    QGroupBox* rbgPwdType = nullptr;                // "  生成文字の型  "
    QButtonGroup* rbgPwdTypeItems = nullptr;        // item index = id = alphabet type
    QCheckBox* CheckBoxLowercase = nullptr;         // "小文字のみ"

    // ---- The register list ----
    QPushButton* btnRegsiterMoveUp = nullptr;    // "▲"
    QPushButton* btnRegsiterMoveDown = nullptr;  // "▼"
    QListWidget* ListBoxRegisterSite = nullptr;

    // ---- Advice ----
    QGroupBox* GroupBoxIdPasswordAdvice = nullptr;  // "　ＩＤ と パスワードについて　　"

    // True while the program itself selects a line: a selection made by the
    // program is not a click of the user.
    bool quietSelection = false;

    // The item index of rbgPwdType (0 to 3).
    int PasswordTypeIndex() const;
};

}  // namespace bm
