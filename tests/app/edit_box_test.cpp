// What every edit box of the window does for a Japanese user: the input
// method stays off where only half-width text belongs, and a box the
// program (or the keyboard) puts the focus in has its text selected, so
// that typing replaces it.
#include "app/edit_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QTest>

#include "access/password_steps.h"

namespace bm {
namespace {

using namespace test;

// What the box answers when an input method (ibus, fcitx) asks whether it
// may convert there. No input method needs to be installed to ask.
bool AnswersInputMethodEnabled(QWidget* box) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(box, &query);
    return query.value(Qt::ImEnabled).toBool();
}

void CheckInputMethods(TAMainForm& f) {
    // Every page as the user first sees it: a page is built when first shown.
    for (int i = 0; i < f.PageControlLeft->count(); ++i) f.PageControlLeft->setCurrentIndex(i);
    const std::pair<const char*, bool> boxes[] = {
        // Register tab: only the site name and the auxiliary text convert.
        {"EditRegisterSiteName", true},
        {"EditRegisterURL", false},
        {"EditRegisterIDUser", false},
        {"EditRegisterPassword", false},
        {"EditRegisterAux", true},
        {"EditRegisterExpiration", false},
        // The logon entry of the input tab, masked or not.
        {"EditLogoOnPassword", false},
        // Password tab: the first logon entry and the second take-out entry
        // are off; the other two keep the input method as they always had.
        {"EditSettingLogOnPssword1", false},
        {"EditSettingLogOnPssword2", true},
        {"EditSettingCSVOutPassword1", true},
        {"EditSettingCSVOutPassword2", false},
    };
    for (const auto& [name, on] : boxes) {
        QLineEdit* box = Find<QLineEdit>(&f, name);
        EXPECT_EQ(AnswersInputMethodEnabled(box), on) << name;
        EXPECT_EQ(box->testAttribute(Qt::WA_InputMethodEnabled), on) << name;
    }
}

TEST(EditBoxes, InputMethodIsRefusedWhereItIsOff) {
    FakePlatform fp;
    auto f = fp.Start();
    CheckInputMethods(*f);

    // Masking the logon entry and showing it again changes the echo mode,
    // which would switch the input method back on.
    QCheckBox* mask = Find<QCheckBox>(f.get(), "CheckBoxLogOnPasswordVisible");
    mask->click();
    mask->click();
    CheckInputMethods(*f);
}

TEST(EditBoxes, TheOtherQuestionsOfTheInputMethodAreStillAnswered) {
    FakePlatform fp;
    auto f = fp.Start();
    QLineEdit* id = Find<QLineEdit>(f.get(), "EditRegisterIDUser");
    id->setText(QStringLiteral("TaroExample"));
    id->setCursorPosition(4);
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorPosition | Qt::ImSurroundingText);
    QCoreApplication::sendEvent(id, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
    EXPECT_EQ(query.value(Qt::ImCursorPosition).toInt(), 4);
    EXPECT_EQ(query.value(Qt::ImSurroundingText).toString(), QStringLiteral("TaroExample"));
}

class FocusSelectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        f = fp.Start();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    static bool WholeTextSelected(const QLineEdit* box) {
        return !box->text().isEmpty() && box->selectedText() == box->text();
    }

    FakePlatform fp;
    std::unique_ptr<TAMainForm> f;
};

TEST_F(FocusSelectsTest, FirstStartSelectsTheExampleSiteNameSoTypingReplacesIt) {
    QLineEdit* siteName = Find<QLineEdit>(f.get(), "EditRegisterSiteName");
    ASSERT_EQ(QApplication::focusWidget(), siteName);
    EXPECT_TRUE(WholeTextSelected(siteName));
    QTest::keyClicks(siteName, QStringLiteral("Z"));
    EXPECT_EQ(siteName->text(), QStringLiteral("Z"));
}

TEST_F(FocusSelectsTest, EnterMovesToTheNextBoxWithItsTextSelected) {
    const char* cycle[] = {"EditRegisterSiteName", "EditRegisterURL", "EditRegisterIDUser",
                           "EditRegisterPassword", "EditRegisterAux", "EditRegisterExpiration",
                           "EditRegisterSiteName"};
    for (std::size_t i = 0; i + 1 < std::size(cycle); ++i) {
        QLineEdit* from = Find<QLineEdit>(f.get(), cycle[i]);
        QLineEdit* to = Find<QLineEdit>(f.get(), cycle[i + 1]);
        from->deselect();
        to->deselect();
        QTest::keyClick(from, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), to) << cycle[i];
        EXPECT_TRUE(WholeTextSelected(to)) << cycle[i + 1];
    }
    // So do the two entries of each half of the password tab.
    ShowPasswordTab(*f);
    QLineEdit* first = Find<QLineEdit>(f.get(), "EditSettingCSVOutPassword1");
    QLineEdit* second = Find<QLineEdit>(f.get(), "EditSettingCSVOutPassword2");
    Type(second, QStringLiteral("abcdef"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_TRUE(WholeTextSelected(second));
}

TEST_F(FocusSelectsTest, AfterAMessageTheEntryItGoesBackToIsSelected) {
    // Entries that differ: the message, then the first entry to type again.
    ShowPasswordTab(*f);
    QLineEdit* first = Find<QLineEdit>(f.get(), "EditSettingLogOnPssword1");
    QLineEdit* second = Find<QLineEdit>(f.get(), "EditSettingLogOnPssword2");
    Type(first, QStringLiteral("abcdef"));
    Type(second, QStringLiteral("abcdeg"));
    second->setFocus();
    first->deselect();
    QTest::mouseClick(Find<QPushButton>(f.get(), "btnSettingLogOnPsswordSet"), Qt::LeftButton);
    ASSERT_EQ(fp.dialogs.Messages().size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(WholeTextSelected(first));

    // A real message box takes the window's activation and gives it back:
    // the box that has the focus then is selected too.
    first->deselect();
    QWidget box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.close();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_TRUE(WholeTextSelected(first));
}

TEST_F(FocusSelectsTest, AClickPlacesTheCursorInsteadOfSelecting) {
    QLineEdit* url = Find<QLineEdit>(f.get(), "EditRegisterURL");
    QTest::mouseClick(url, Qt::LeftButton, Qt::NoModifier, QPoint(4, url->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), url);
    EXPECT_FALSE(url->hasSelectedText());
}

}  // namespace
}  // namespace bm
