// Builds the password tab and handles Enter in its four entries.
#include "access/password_tab.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/clickable_label.h"
#include "app/edit_box.h"
#include "app/main_window.h"

namespace bm {

namespace {

// Fixed size of each of the four password entries, applied with setFixedSize, so the grid column
// that holds them is exactly this wide and never stretches.
constexpr int kEditWidth = 289;
constexpr int kEditHeight = 27;

// The object name is taken from a Latin-1 C string, so each label can be found by name with Qt's
// findChild or styled by name.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Same as MakeLabel for the two labels that emit clicked; BuildPasswordTab connects both at its
// end.
ClickableLabel* MakeClickableLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new ClickableLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A pixelSize of 0 or less keeps the inherited size and only turns on bold: the heading rows pass
// 15, while Label51 and Label35 keep their size.
void MakeBold(QWidget* w, int pixelSize = 0) {
    QFont f = w->font();
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    f.setBold(true);
    w->setFont(f);
}

// Colours the label's own copy of its palette (the WindowText role), so only this label turns red.
void MakeRed(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
}

// The heading rows are made of three labels side by side, the middle one red.
QHBoxLayout* HeadingRow(QLabel* a, QLabel* b, QLabel* c) {
    // Spacing 0 with a trailing stretch makes the three labels read as one left-aligned line. The
    // row has no parent; the caller's addLayout takes it over.
    for (QLabel* l : {a, b, c}) MakeBold(l, 15);
    MakeRed(b);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(a);
    row->addWidget(b);
    row->addWidget(c);
    row->addStretch(1);
    return row;
}

// The password entries: bold fixed-pitch 19-pixel text, shown in the clear.
QLineEdit* MakeEntry(QWidget* parent, const char* name, const QString& accessibleName,
                     bool inputMethod) {
    // The caller chooses per entry whether the input method starts on or off.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A fixed-pitch face that holds kana as well as Latin letters, so that
    // both are drawn alike.
    QFont f = parent->font();
    // The families are tried in this order, and the first one installed is used; the style hint
    // and fixed pitch cover a system that has none of them.
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                   QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(19);
    f.setBold(true);
    edit->setFont(f);
    edit->setFixedSize(kEditWidth, kEditHeight);
    edit->setEchoMode(QLineEdit::Normal);
    // Set after the echo mode, which would switch the input method on again.
    SetInputMethod(edit, inputMethod);
    SelectTextOnFocus(edit);
    edit->setAccessibleName(accessibleName);
    return edit;
}

// Height is at least 25 pixels and width at least `width`: 81 for the two set buttons, 75 for the
// release button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(width, 25);
    return button;
}

}  // namespace

void TAMainForm::BuildPasswordTab(QWidget* page) {
    // The PasswordTab that holds the widget pointers is made on the first call; the widgets
    // themselves are owned by their Qt parents, not by it.
    if (!pwd) pwd = std::make_unique<PasswordTab>();
    PasswordTab& t = *pwd;

    // The tab scrolls rather than holding the window at its own size: the
    // window is 450 x 450 while locked and takes the stored size on the
    // input tab, and a page's minimum would be the whole window's.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("PasswordTabScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizing the content to the viewport lets the word-wrapped labels wrap at the visible width.
    scroll->setWidgetResizable(true);
    // Tab skips the scroll area itself and goes straight to the entries and buttons.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    // Has no parent until setWidget at the end of the build, which places it in the scroll area.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PasswordTabContent"));

    // ---- Logon half ----
    t.Label18 = MakeLabel(content, "Label18", QStringLiteral("本ソフトの【 "));
    t.Label20 = MakeLabel(content, "Label20", QStringLiteral("ログオン"));
    t.LabelTab03LogonPasswordClose =
        MakeLabel(content, "LabelTab03LogonPasswordClose", QStringLiteral("】パスワードの設定 "));
    t.btnSettingLogOnPsswordSet =
        MakeButton(content, "btnSettingLogOnPsswordSet", QStringLiteral("設定・変更"), 81);
    t.EditSettingLogOnPssword1 = MakeEntry(content, "EditSettingLogOnPssword1",
                                           QStringLiteral("ログオン・パスワード"), false);
    t.Label31 = MakeLabel(content, "Label31", QStringLiteral("Enterキーで、再入力に移動します　"));
    t.Label28 = MakeLabel(content, "Label28", QStringLiteral("再入力"));
    t.EditSettingLogOnPssword2 = MakeEntry(content, "EditSettingLogOnPssword2",
                                           QStringLiteral("ログオン・パスワードの再入力"), true);
    t.btnSettingLogOnPsswordReset =
        MakeButton(content, "btnSettingLogOnPsswordReset", QStringLiteral("設定の解除"), 75);
    t.Label33 = MakeLabel(content, "Label33",
                          QStringLiteral("再入力は、入力時に” スペル・ミス ”で【　意図していないパ"
                                         "スワード 】を設定してしまう事態を防止するためです。"));
    t.Label33->setWordWrap(true);
    t.Label50 =
        MakeLabel(content, "Label50",
                  QStringLiteral("※ 【 ログオン 】パスワードと、【 持ち出し 】パスワードは、” "));
    t.Label51 = MakeLabel(content, "Label51", QStringLiteral(" 一度に設定しない "));
    MakeBold(t.Label51);
    t.Label52 = MakeLabel(content, "Label52", QStringLiteral("”、で別々に設定てしてください。  "));

    // ---- Take-out half ----
    t.Label9 =
        MakeLabel(content, "Label9", QStringLiteral("平文のパスワード・ファイル（CSV形式）の　"));
    t.Label45 = MakeLabel(content, "Label45", QStringLiteral("持ち出し"));
    t.Label46 = MakeLabel(content, "Label46", QStringLiteral("（ｺﾋﾟｰ ）防止のためのパスワード"));
    t.btnSettingLogOnCSVPasswordSet =
        MakeButton(content, "btnSettingLogOnCSVPasswordSet", QStringLiteral("設定"), 81);
    t.EditSettingCSVOutPassword1 = MakeEntry(content, "EditSettingCSVOutPassword1",
                                             QStringLiteral("持ち出しパスワード"), true);
    t.Label32 = MakeLabel(content, "Label32", QStringLiteral("Enterキーで、再入力に移動します"));
    t.Label30 = MakeLabel(content, "Label30", QStringLiteral("再入力"));
    t.EditSettingCSVOutPassword2 = MakeEntry(content, "EditSettingCSVOutPassword2",
                                             QStringLiteral("持ち出しパスワードの再入力"), false);
    t.Label34 = MakeLabel(content, "Label34", QStringLiteral("持ち出しパスワードは　"));
    t.Label35 = MakeLabel(content, "Label35", QStringLiteral("解除できません "));
    MakeBold(t.Label35);
    MakeRed(t.Label35);
    t.Label42 = MakeLabel(content, "Label42",
                          QStringLiteral("。　何者かが、一時的に設定し、持ち出し後に、"));
    t.Label44 = MakeLabel(
        content, "Label44",
        QStringLiteral(
            "解除できると、持ち出された痕跡がなくなってしまうので、これを防ぐためです。   "));
    t.Label44->setWordWrap(true);

    // ---- Advice group ----
    t.GroupBox3 = new QGroupBox(QStringLiteral(" パスワード設定におけるアドバイス "), content);
    t.GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    // The six advice labels are children of the group box and are laid out by its own layout
    // further down.
    QWidget* g = t.GroupBox3;
    t.LabelTab03Close2 =
        MakeClickableLabel(g, "LabelTab03Close2",
                           QStringLiteral("職場や家族のいる自宅、ネットブック等の携帯するＰＣには、"
                                          "設定することをお奨めします。 "));
    t.Label24 =
        MakeLabel(g, "Label24",
                  QStringLiteral("１人暮らしの自宅でも、設定しておくと安心です。 （ 何者かが侵入"
                                 "して盗み見るかもしれません　） "));
    t.Label25 =
        MakeLabel(g, "Label25",
                  QStringLiteral("パスワードは、メモする必要のない（ 忘れることのない ）人生の印"
                                 "象的な言葉がお奨めです。 "));
    t.Label26 = MakeLabel(g, "Label26",
                          QStringLiteral("例： NatsuMatsuriHanabi　 ShiroiKumoBlueSky　 "
                                         "OkaasanNoCurryRice　 FirstSnowSapporo　 "
                                         "GrandpaNoTsuribune "));
    t.LabelHidennresert = MakeClickableLabel(
        g, "LabelHidennresert",
        QStringLiteral("【 数字　】や【 特殊文字 】を混ぜておくと、類推が困難になります。　"));
    t.Label29 =
        MakeLabel(g, "Label29",
                  QStringLiteral("例： Yamada#2012　 7Kobayashi　 Suzuki!Ichiro　 Watanabe_99 "));
    // The casts give the braced list a single element type, QLabel*, which the two ClickableLabels
    // also fit.
    for (QLabel* l : {static_cast<QLabel*>(t.LabelTab03Close2), t.Label24, t.Label25, t.Label26,
                      static_cast<QLabel*>(t.LabelHidennresert), t.Label29})
        l->setWordWrap(true);

    // ---- Layout: the places of the form as a guide, in rows ----
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(6);

    outer->addLayout(HeadingRow(t.Label18, t.Label20, t.LabelTab03LogonPasswordClose));
    // Column 0 holds the set button and 再入力, column 1 the entries and the Enter hint, and column 2
    // the release button. The stretch on column 3 takes any spare width, so columns 0-2 keep their
    // natural widths.
    auto* logonGrid = new QGridLayout;
    logonGrid->setHorizontalSpacing(15);
    logonGrid->addWidget(t.btnSettingLogOnPsswordSet, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    logonGrid->addWidget(t.EditSettingLogOnPssword1, 0, 1);
    logonGrid->addWidget(t.btnSettingLogOnPsswordReset, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
    logonGrid->addWidget(t.Label31, 1, 1);
    logonGrid->addWidget(t.Label28, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    logonGrid->addWidget(t.EditSettingLogOnPssword2, 2, 1);
    logonGrid->setColumnStretch(3, 1);
    outer->addLayout(logonGrid);
    outer->addWidget(t.Label33);
    // The note is one sentence in three labels; its second half goes on a
    // line of its own so that the tab fits its 700-pixel window.
    outer->addWidget(t.Label50);
    // The 24-pixel spacing indents the second line of the note under the first.
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(0);
    noteRow->addSpacing(24);
    noteRow->addWidget(t.Label51);
    noteRow->addWidget(t.Label52);
    noteRow->addStretch(1);
    outer->addLayout(noteRow);

    outer->addSpacing(12);
    outer->addLayout(HeadingRow(t.Label9, t.Label45, t.Label46));
    // Laid out like the logon grid but with no release button, so the stretch moves to column 2.
    auto* takeOutGrid = new QGridLayout;
    takeOutGrid->setHorizontalSpacing(15);
    takeOutGrid->addWidget(t.btnSettingLogOnCSVPasswordSet, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    takeOutGrid->addWidget(t.EditSettingCSVOutPassword1, 0, 1);
    takeOutGrid->addWidget(t.Label32, 1, 1);
    takeOutGrid->addWidget(t.Label30, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    takeOutGrid->addWidget(t.EditSettingCSVOutPassword2, 2, 1);
    takeOutGrid->setColumnStretch(2, 1);
    outer->addLayout(takeOutGrid);
    // The warning that the take-out password cannot be released is one sentence over three labels,
    // with only its middle (Label35) bold and red; the wrapped Label44 below continues it.
    auto* releaseRow = new QHBoxLayout;
    releaseRow->setSpacing(0);
    releaseRow->addWidget(t.Label34);
    releaseRow->addWidget(t.Label35);
    releaseRow->addWidget(t.Label42);
    releaseRow->addStretch(1);
    outer->addLayout(releaseRow);
    outer->addWidget(t.Label44);

    outer->addSpacing(12);
    auto* advice = new QVBoxLayout(t.GroupBox3);
    advice->setContentsMargins(16, 12, 16, 12);
    // Each indent is in pixels before the label's text: 24 for the two example lines and 8 for the
    // follow-on remark.
    const auto indented = [advice](QLabel* l, int indent) {
        l->setIndent(indent);
        advice->addWidget(l);
    };
    indented(t.LabelTab03Close2, 0);
    indented(t.Label24, 8);
    indented(t.Label25, 0);
    indented(t.Label26, 24);
    indented(t.LabelHidennresert, 0);
    indented(t.Label29, 24);
    outer->addWidget(t.GroupBox3);
    outer->addStretch(1);
    // Called after the layout is complete, so the scroll area takes the content with its final
    // size hint.
    scroll->setWidget(content);

    // ---- Keyboard: buddies, tab order, Enter between the two entries ----
    t.Label20->setBuddy(t.EditSettingLogOnPssword1);
    t.Label28->setBuddy(t.EditSettingLogOnPssword2);
    t.Label45->setBuddy(t.EditSettingCSVOutPassword1);
    t.Label30->setBuddy(t.EditSettingCSVOutPassword2);
    // Six calls chain seven widgets: both logon entries, then their set and release buttons, then
    // both take-out entries and their set button.
    QWidget::setTabOrder(t.EditSettingLogOnPssword1, t.EditSettingLogOnPssword2);
    QWidget::setTabOrder(t.EditSettingLogOnPssword2, t.btnSettingLogOnPsswordSet);
    QWidget::setTabOrder(t.btnSettingLogOnPsswordSet, t.btnSettingLogOnPsswordReset);
    QWidget::setTabOrder(t.btnSettingLogOnPsswordReset, t.EditSettingCSVOutPassword1);
    QWidget::setTabOrder(t.EditSettingCSVOutPassword1, t.EditSettingCSVOutPassword2);
    QWidget::setTabOrder(t.EditSettingCSVOutPassword2, t.btnSettingLogOnCSVPasswordSet);
    // The form becomes the event filter of exactly these four entries, the same four that
    // PasswordTabKeyFilter compares `watched` against.
    for (QLineEdit* e : {t.EditSettingLogOnPssword1, t.EditSettingLogOnPssword2,
                         t.EditSettingCSVOutPassword1, t.EditSettingCSVOutPassword2})
        e->installEventFilter(this);

    // ---- Handlers ----
    connect(t.btnSettingLogOnPsswordSet, &QPushButton::clicked, this,
            [this] { btnSettingLogOnPsswordSetClick(); });
    connect(t.btnSettingLogOnPsswordReset, &QPushButton::clicked, this,
            [this] { btnSettingLogOnPsswordResetClick(); });
    connect(t.btnSettingLogOnCSVPasswordSet, &QPushButton::clicked, this,
            [this] { btnSettingLogOnCSVPasswordSetClick(); });
    connect(t.LabelTab03Close2, &ClickableLabel::clicked, this,
            [this] { LabelTab03Close2Click(); });
    connect(t.LabelHidennresert, &ClickableLabel::clicked, this,
            [this] { LabelHidennresertClick(); });
}

bool TAMainForm::PasswordTabKeyFilter(QObject* watched, QKeyEvent* event) {
    // Both the main Return key and the keypad Enter count. `pwd` is null until BuildPasswordTab
    // has run, and then nothing is handled here.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !pwd) return false;
    // Enter only moves between the two entries of a half; it never sets.
    const PasswordTab& t = *pwd;
    // Each entry maps to the other entry of its own half. For example, Enter in
    // EditSettingCSVOutPassword2 returns the focus to EditSettingCSVOutPassword1. Any other
    // watched object leaves `next` null.
    QLineEdit* next = nullptr;
    if (watched == t.EditSettingLogOnPssword1) next = t.EditSettingLogOnPssword2;
    if (watched == t.EditSettingLogOnPssword2) next = t.EditSettingLogOnPssword1;
    if (watched == t.EditSettingCSVOutPassword1) next = t.EditSettingCSVOutPassword2;
    if (watched == t.EditSettingCSVOutPassword2) next = t.EditSettingCSVOutPassword1;
    // Returning false lets every other key and object go on to normal handling.
    if (!next) return false;
    next->setFocus(Qt::OtherFocusReason);
    // Returning true consumes the Enter, so the entry itself never processes it.
    return true;
}

}  // namespace bm
