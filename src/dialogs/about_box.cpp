/*
 * Builds two fixed-size dialogs by hand. The About box puts its labels and a read-only, frameless
 * text field on a sunken panel, and its default OK button accepts the dialog. Each time it goes
 * from hidden to shown, the box centres its frame on the free area of its parent's screen. The
 * notification form holds one empty label and a button that closes it.
 */
#include "dialogs/about_box.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/window_font.h"

namespace bm {
namespace {

// A pixelSize of zero or less keeps the inherited size, but bold is always set, so passing false
// clears any inherited bold; the label is placed at absolute panel coordinates.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place, int pixelSize,
                  bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setGeometry(place);
    return l;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("このプログラムについて"));
    // A fixed frame with only the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(326, 283);
    QFont f = font();
    // Qt uses the first family in the list that is installed, falling back to the next.
    f.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP")});
    setFont(f);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(6, 8, 499, 217);  // wider than the box; its right part is cut off

    ProductName = MakeLabel(panel, "ProductName", QStringLiteral(" QTRN-Vellum"), {8, 8, 300, 24}, 19, true);
    Label5 = MakeLabel(panel, "Label5", QStringLiteral(" Brindlemoor  "), {56, 40, 260, 28}, 21, true);
    LabelVersion = MakeLabel(panel, "LabelVersion", QStringLiteral("Ver 1．0．1   "), {216, 72, 100, 18}, 12, true);
    Label8 = MakeLabel(panel, "Label8", QStringLiteral("     "), {16, 72, 40, 18}, 0, false);
    Label7 = MakeLabel(panel, "Label7", QStringLiteral("ﾒｰﾙ・ｱﾄﾞﾚｽ"), {16, 164, 86, 18}, 15, false);
    Edit1 = new QLineEdit(QStringLiteral("support@fenwold.example"), panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setStyleSheet(QStringLiteral("background: silver;"));
    Edit1->setGeometry(104, 164, 177, 16);
    Edit1->setAccessibleName(QStringLiteral("メール・アドレス"));
    Label7->setBuddy(Edit1);
    Label1 = MakeLabel(panel, "Label1", QStringLiteral("Fenwold Research  "), {64, 184, 240, 28}, 21, true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(142, 226, 65, 26);
    OKButton->setDefault(true);
    // The focus set here holds once the dialog is shown, and the tab order below moves it from OK
    // to the read-only field.
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(OKButton, Edit1);
}

void TAboutBox::CenterOnScreen() {
    // Without a parent the box uses its own screen; with no screen at all, the position stays as
    // it is.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) return;
    // The frame, title bar included, stands in the middle of the desktop's
    // free area.
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    // Example: a free area of (0, 0, 1920×1040) and a frame of 328×310 give x = (1920−328)/2 = 796
    // and y = (1040−310)/2 = 365.
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void TAboutBox::setVisible(bool visible) {
    // True only when a hidden box is shown, so hiding or re-showing a visible box never moves it.
    const bool opening = visible && !isVisible();
    // Moved before it is shown, the box is not placed over its parent; once
    // shown, its frame is known and the place is corrected for it.
    if (opening) CenterOnScreen();
    QDialog::setVisible(visible);
    if (opening) CenterOnScreen();
}

TInfoMessageForm::TInfoMessageForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TInfoMessageForm"));
    setWindowTitle(QStringLiteral("通知メッセージ"));
    setFixedSize(353, 175);
    setFont(WindowFont(font()));
    LabelInfo = new QLabel(QString(), this);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    QFont lf = LabelInfo->font();
    lf.setPixelSize(15);
    LabelInfo->setFont(lf);
    LabelInfo->setGeometry(32, 48, 290, 24);
    btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(104, 96, 75, 25);
    // The click goes through btnCloseClick, which closes the form.
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

}  // namespace bm
