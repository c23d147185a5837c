// The About box: product line, program name, version and the maker.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bm {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Opens centred on the screen of its parent window, not on the window.
    void setVisible(bool visible) override;

    QLabel* ProductName = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void CenterOnScreen();
};

// The notification window. The program creates it at start; nothing shows it.
class TInfoMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoMessageForm(QWidget* parent = nullptr);
    void btnCloseClick() { close(); }

    QLabel* LabelInfo = nullptr;
    QPushButton* btnClose = nullptr;
};

// The version date shown in the About box and the version caption.
inline constexpr const char* kVersionDate = "12.11.26";

}  // namespace bm
