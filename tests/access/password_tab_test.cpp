// The password tab as it looks and as the keyboard reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>

#include "access/password_steps.h"
#include "app/clickable_label.h"

namespace bm {
namespace {

using namespace test;

// Gives a label's or button's text, or a group box's title. Any other widget type yields a marker
// that matches no expected caption, so a control whose type changed fails the comparison instead
// of passing.
QString Caption(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return QStringLiteral("<no caption>");
}

TEST(PasswordTab, EveryControlHasItsCaption) {
    FakePlatform fp;
    auto f = fp.Start();
    ShowPasswordTab(*f);
    QWidget* page = f->PanelPageControlLeftTab03OwnPassword;
    // Each caption is compared whole, trailing and full-width spaces included, so a trimmed or
    // re-spaced caption fails.
    const std::pair<const char*, QString> captions[] = {
        {"Label18", QStringLiteral("本ソフトの【 ")},
        {"Label20", QStringLiteral("ログオン")},
        {"LabelTab03LogonPasswordClose", QStringLiteral("】パスワードの設定 ")},
        {"btnSettingLogOnPsswordSet", QStringLiteral("設定・変更")},
        {"Label31", QStringLiteral("Enterキーで、再入力に移動します　")},
        {"Label28", QStringLiteral("再入力")},
        {"btnSettingLogOnPsswordReset", QStringLiteral("設定の解除")},
        {"Label33",
         QStringLiteral("再入力は、入力時に” スペル・ミス ”で【　意図していないパスワード 】を"
                        "設定してしまう事態を防止するためです。")},
        {"Label50", QStringLiteral("※ 【 ログオン 】パスワードと、【 持ち出し 】パスワードは、” ")},
        {"Label51", QStringLiteral(" 一度に設定しない ")},
        {"Label52", QStringLiteral("”、で別々に設定てしてください。  ")},
        {"Label9", QStringLiteral("平文のパスワード・ファイル（CSV形式）の　")},
        {"Label45", QStringLiteral("持ち出し")},
        {"Label46", QStringLiteral("（ｺﾋﾟｰ ）防止のためのパスワード")},
        {"btnSettingLogOnCSVPasswordSet", QStringLiteral("設定")},
        {"Label32", QStringLiteral("Enterキーで、再入力に移動します")},
        {"Label30", QStringLiteral("再入力")},
        {"Label34", QStringLiteral("持ち出しパスワードは　")},
        {"Label35", QStringLiteral("解除できません ")},
        {"Label42", QStringLiteral("。　何者かが、一時的に設定し、持ち出し後に、")},
        {"Label44",
         QStringLiteral(
             "解除できると、持ち出された痕跡がなくなってしまうので、これを防ぐためです。   ")},
        {"GroupBox3", QStringLiteral(" パスワード設定におけるアドバイス ")},
        {"LabelTab03Close2",
         QStringLiteral("職場や家族のいる自宅、ネットブック等の携帯するＰＣには、設定"
                        "することをお奨めします。 ")},
        {"Label24",
         QStringLiteral("１人暮らしの自宅でも、設定しておくと安心です。 （ 何者かが侵入して"
                        "盗み見るかもしれません　） ")},
        {"Label25",
         QStringLiteral("パスワードは、メモする必要のない（ 忘れることのない ）人生の印象的"
                        "な言葉がお奨めです。 ")},
        {"LabelHidennresert",
         QStringLiteral("【 数字　】や【 特殊文字 】を混ぜておくと、類推が困難になります。　")},
    };
    // ASSERT ends the test at the first missing control, before its caption is read.
    for (const auto& [name, caption] : captions) {
        QWidget* w = Find<QWidget>(page, name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Caption(w), caption) << name;
    }
    // For these two labels only the leading prefix is fixed; the sample text after it may change
    // freely.
    for (const char* samples : {"Label26", "Label29"})
        EXPECT_TRUE(Find<QLabel>(page, samples)->text().startsWith(QStringLiteral("例： ")))
            << samples;
    // The three emphasized words are checked through the palette's WindowText role.
    for (const char* red : {"Label20", "Label45", "Label35"}) {
        EXPECT_EQ(Find<QLabel>(page, red)->palette().color(QPalette::WindowText), QColor(Qt::red))
            << red;
    }
    // The advice labels sit in the advice group.
    for (const char* advice :
         {"LabelTab03Close2", "Label24", "Label25", "Label26", "LabelHidennresert", "Label29"})
        EXPECT_EQ(Find<QWidget>(page, advice)->parentWidget(), Find<QWidget>(page, "GroupBox3"));
}

TEST(PasswordTab, EntriesShowTheirTextAndTheInputMethodIsOffWhereItShouldBe) {
    FakePlatform fp;
    auto f = fp.Start();
    ShowPasswordTab(*f);
    // The window size is pinned first, because the fit checks below compare against the viewport
    // this size produces.
    EXPECT_EQ(f->width(), 700);
    EXPECT_EQ(f->height(), 680);
    // The whole tab fits its window: nothing to scroll sideways or down.
    QApplication::processEvents();
    auto* scroll = Find<QScrollArea>(f.get(), "PasswordTabScroll");
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    EXPECT_LE(scroll->widget()->minimumSizeHint().height(), scroll->viewport()->height());
    // Name and expected input-method attribute: the first logon entry and the second take-out
    // entry are off, the other two on.
    const std::pair<const char*, bool> entries[] = {
        {"EditSettingLogOnPssword1", false},
        {"EditSettingLogOnPssword2", true},
        {"EditSettingCSVOutPassword1", true},
        {"EditSettingCSVOutPassword2", false},
    };
    for (const auto& [name, inputMethod] : entries) {
        QLineEdit* e = Find<QLineEdit>(f.get(), name);
        // Both halves show their entries in plain text, not masked.
        EXPECT_EQ(e->echoMode(), QLineEdit::Normal) << name;
        EXPECT_EQ(e->testAttribute(Qt::WA_InputMethodEnabled), inputMethod) << name;
        EXPECT_TRUE(e->font().bold()) << name;
        EXPECT_TRUE(e->isVisible()) << name;
        // Every entry can be told apart by a screen reader.
        EXPECT_FALSE(e->accessibleName().isEmpty()) << name;
    }
    // The "再入力" labels lead to their entries (Alt + mnemonic, screen readers).
    EXPECT_EQ(Find<QLabel>(f.get(), "Label28")->buddy(),
              Find<QLineEdit>(f.get(), "EditSettingLogOnPssword2"));
    EXPECT_EQ(Find<QLabel>(f.get(), "Label30")->buddy(),
              Find<QLineEdit>(f.get(), "EditSettingCSVOutPassword2"));
    // Showing the tab on a fresh start leaves the focus in the first logon entry.
    EXPECT_EQ(f->focusWidget(), Find<QLineEdit>(f.get(), "EditSettingLogOnPssword1"));
}

TEST(PasswordTab, TabKeyVisitsEntriesThenButtonsOfEachHalf) {
    FakePlatform fp;
    auto f = fp.Start();
    ShowPasswordTab(*f);
    // Only the logon half has a reset button, so the take-out half ends after its single set
    // button.
    const char* order[] = {"EditSettingLogOnPssword1",     "EditSettingLogOnPssword2",
                           "btnSettingLogOnPsswordSet",    "btnSettingLogOnPsswordReset",
                           "EditSettingCSVOutPassword1",   "EditSettingCSVOutPassword2",
                           "btnSettingLogOnCSVPasswordSet"};
    QWidget* page = f->PanelPageControlLeftTab03OwnPassword;
    std::vector<std::string> seen;
    QWidget* w = Find<QWidget>(page, order[0]);
    // The focus chain is circular, so a widget visited twice is collected twice; for example, if
    // the chain wrapped back to the first entry after four widgets, seen would hold it again and
    // the comparison would fail.
    while (seen.size() < std::size(order)) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            seen.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(seen, std::vector<std::string>(std::begin(order), std::end(order)));
}

TEST(PasswordTab, EnterMovesBetweenTheTwoEntriesAndNeverSets) {
    FakePlatform fp;
    auto f = fp.Start();
    ShowPasswordTab(*f);
    // The file's bytes before any key is pressed, so the last check can show that Enter wrote
    // nothing.
    const std::string before = ReadBytes(fp.dataFile());
    const std::pair<const char*, const char*> halves[] = {
        {"EditSettingLogOnPssword1", "EditSettingLogOnPssword2"},
        {"EditSettingCSVOutPassword1", "EditSettingCSVOutPassword2"},
    };
    for (const auto& [first, second] : halves) {
        QLineEdit* a = Find<QLineEdit>(f.get(), first);
        QLineEdit* b = Find<QLineEdit>(f.get(), second);
        Type(a, QStringLiteral("abcdef"));
        Type(b, QStringLiteral("abcdef"));
        a->setFocus();
        // Return in the first entry moves to the second, and keypad Enter in the second moves back
        // to the first; both keys are covered, and neither may act as the set button.
        QTest::keyClick(a, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), b) << first;
        QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(f->focusWidget(), a) << second;
        // Moving with Enter keeps the typed text in the entry left behind.
        EXPECT_EQ(a->text(), QStringLiteral("abcdef"));
    }
    // No message, no password held in memory, and an unchanged data file together show that Enter
    // never reached either set action.
    EXPECT_TRUE(fp.dialogs.shown.empty());
    EXPECT_TRUE(f->logonPassword().empty());
    EXPECT_TRUE(f->takeOutPassword().empty());
    EXPECT_EQ(ReadBytes(fp.dataFile()), before);
}

TEST(PasswordTab, AdviceLabelClosesTheWindow) {
    FakePlatform fp;
    auto f = fp.Start();
    ShowPasswordTab(*f);
    ASSERT_TRUE(f->isVisible());
    // This advice label is clickable; a left click hides the whole window and shows no dialog.
    QTest::mouseClick(Find<ClickableLabel>(f.get(), "LabelTab03Close2"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(fp.dialogs.shown.empty());
}

}  // namespace
}  // namespace bm
