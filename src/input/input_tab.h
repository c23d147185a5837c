// The input tab: the site list on the right, and on the left the four
// buttons that copy the chosen site's ID, password, auxiliary text or URL
// to the clipboard, the button that opens the site in the browser, the
// logon entry group shown while the list is locked, and a hidden group of
// diagnostic labels.
//
// The controls are built by TAMainForm::BuildInputTab; the handlers are
// TAMainForm methods (input/input_tab.cpp, input/browser.cpp; the logon
// entry's handlers are in access/).
#pragma once

// The control classes come with the struct, so code that uses the controls
// needs no includes of its own.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>

#include "app/clickable_label.h"

namespace bm {

struct InputTab {
    QSplitter* Splitter1 = nullptr;
    QWidget* PanelTab01Input = nullptr;  // left of the splitter
    QWidget* PanelTab01InputRight = nullptr;
    QWidget* PanelTab01InputRightTop = nullptr;
    QLabel* Label1 = nullptr;   // "対象となるサイトの該当行（"
    QLabel* Label48 = nullptr;  // "↓" (red, bold)
    QLabel* Label49 = nullptr;  // "）をクリックしてください "
    QListWidget* ListBoxTargetSite = nullptr;

    QPushButton* btnClose = nullptr;       // "終了"
    QPushButton* btnInputClear = nullptr;  // "クリア"
    QLabel* LabelTakeOutPassword = nullptr;
    QLabel* LabelButtonClick = nullptr;
    ClickableLabel* LabelBacckdoor = nullptr;  // "ｺﾋﾟｰされます。"
    QPushButton* btnUserName = nullptr;
    QPushButton* btnPassword = nullptr;
    QPushButton* btntAux = nullptr;
    QToolButton* btnInputIE = nullptr;
    QPushButton* btnURL = nullptr;

    // ---- Logon entry (shown while the site list is locked) ----
    QGroupBox* GroupBoxLogonPassword = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label43 = nullptr;
    QLineEdit* EditLogoOnPassword = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label38 = nullptr;
    QCheckBox* CheckBoxLogOnPasswordVisible = nullptr;
    QCheckBox* CheckBoxLogOnPassWordLowercase = nullptr;

    // ---- Diagnostic labels, never shown ----
    QGroupBox* GroupBoxPCInfo = nullptr;
    QLabel* LabelIPAddress = nullptr;
    QLabel* LabelLoginname = nullptr;
    QLabel* LabelPCName = nullptr;
    QLabel* LabelThisPC = nullptr;
    QLabel* LabelOgOnPassword = nullptr;
    QLabel* LabelCSVOutPassword = nullptr;
    QLabel* LabelOwnrerKey = nullptr;

    // True while the program itself changes the selection of the site
    // list: that is not a click of the user.
    bool quietSelection = false;

    // Width of the left panel PanelTab01Input.
    void SetPanelWidth(int width);
    int PanelWidth() const;

    int requestedPanelWidth = 300;  // the last width asked for
};

}  // namespace bm
