// Clearing a copied password, the expiry marks of the site lists, find as
// you type on the input list and the lock after a time without input, as a
// user meets them in the real window. Time is the fake timers' own: nothing
// here waits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "access/password_steps.h"
#include "sites/expiry_marks.h"

namespace bm {
namespace {

using namespace test;

const std::vector<Entry> kEntries = {
    {"AlphaShop", "https://alpha.example/", "alice01", "pw-alpha-1", "26/12/11", ""},
    {"BetaBank", "", "bob", "pw-beta-22", "27/01/05", "memo"},
    {QStringLiteral("ＡＢＣ銀行"), "", "chiyo", "pw-abc-333", "99/12/31", ""},
    {"GammaMail", "", "gam", "pw-gamma-4", "", ""},
};

class SafetyTest : public ::testing::Test {
  protected:
    FakePlatform fp;
    std::unique_ptr<TAMainForm> f;

    // A window with the four entries saved, on the input tab.
    void StartWithEntries() {
        f = fp.Start();
        AddEntries(*f, kEntries);
        SaveList(*f);
        ShowInputTab(*f);
        fp.dialogs.Clear();
    }
    QListWidget* InputList() { return Find<QListWidget>(f.get(), "ListBoxTargetSite"); }
    QListWidget* RegList() { return Find<QListWidget>(f.get(), "ListBoxRegisterSite"); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(f.get(), name); }
    QAction* Action(const char* name) { return Find<QAction>(f.get(), name); }
    QString Countdown() { return Find<QLabel>(f.get(), "LabelClipboardClear")->text(); }
    int SelectedRow(QListWidget* box) {
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->isSelected()) return i;
        return -1;
    }
    void CopyPasswordOf(int row) {
        InputList()->setCurrentRow(row);
        Button("btnPassword")->click();
    }
    std::optional<std::string> SettingInFile(const char* key) {
        return ini::IniDocument::Parse(ReadBytes(fp.dataFile())).Get("Settings", key);
    }
    void WriteSettingInFile(const char* key, const char* value) {
        auto doc = ini::IniDocument::Parse(ReadBytes(fp.dataFile()));
        ASSERT_TRUE(doc.Set("Settings", key, value));
        WriteBytes(fp.dataFile(), doc.Serialize());
    }
    void Restart() {
        f.reset();
        fp.dialogs.Clear();
        f = fp.Start();
    }
};

// ---------------------------------------------------------------------------
// Clearing a copied password

TEST_F(SafetyTest, CopiedPasswordLeavesTheClipboardAfterThirtySecondsUnlessReplaced) {
    StartWithEntries();
    const QRect tabsBefore = f->PageControlLeft->geometry();
    CopyPasswordOf(1);
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("pw-beta-22"));
    EXPECT_EQ(Countdown(), QStringLiteral("パスワード消去まで 30 秒"));
    // The count-down moves no control of the tabs.
    EXPECT_EQ(f->PageControlLeft->geometry(), tabsBefore);

    fp.timers.Advance(29'000);
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("pw-beta-22"));
    EXPECT_EQ(Countdown(), QStringLiteral("パスワード消去まで 1 秒"));
    fp.timers.Advance(1'000);
    EXPECT_TRUE(fp.clipboard.text.isEmpty());
    EXPECT_EQ(fp.clipboard.clearCount, 1);
    EXPECT_TRUE(Countdown().isEmpty());
    EXPECT_EQ(f->clipboardSecondsLeft(), 0);

    // Something else copied meanwhile stays.
    CopyPasswordOf(0);
    fp.clipboard.SetText(QStringLiteral("copied elsewhere"), false);
    fp.timers.Advance(30'000);
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("copied elsewhere"));
    EXPECT_EQ(fp.clipboard.clearCount, 1);

    // IDs, URLs and auxiliary texts stay.
    InputList()->setCurrentRow(1);
    for (const char* button : {"btnUserName", "btntAux"}) {
        Button(button)->click();
        EXPECT_EQ(f->clipboardSecondsLeft(), 0) << button;
    }
    fp.timers.Advance(60'000);
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("memo"));
    EXPECT_EQ(fp.clipboard.clearCount, 1);
}

TEST_F(SafetyTest, CopiedPasswordLeavesTheClipboardWhenTheProgramEnds) {
    StartWithEntries();
    CopyPasswordOf(0);
    f->close();
    EXPECT_TRUE(fp.clipboard.text.isEmpty());
    EXPECT_EQ(fp.clipboard.clearCount, 1);

    // Not what the user copied after it.
    f = fp.Start();
    ShowInputTab(*f);
    CopyPasswordOf(0);
    fp.clipboard.SetText(QStringLiteral("mine"), false);
    f->close();
    f.reset();
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("mine"));
    EXPECT_EQ(fp.clipboard.clearCount, 1);
}

TEST_F(SafetyTest, SettingsMenuSwitchesAreStoredRestartedAndReset) {
    StartWithEntries();
    // A data file without the keys: the defaults.
    EXPECT_FALSE(SettingInFile("ClipboardClearSeconds"));
    EXPECT_FALSE(SettingInFile("IdleLockSeconds"));
    QAction* clear = Action("MenuEditClipboardClear");
    QAction* idle = Action("MenuEditIdleLock");
    EXPECT_TRUE(clear->isChecked());
    EXPECT_EQ(clear->text(), QStringLiteral("コピーしたパスワードを30秒後に消去"));
    EXPECT_FALSE(idle->isChecked());
    EXPECT_EQ(idle->text(), QStringLiteral("操作がないときは10分で一覧を隠す"));
    QStringList order;
    for (QAction* a : f->MenuEditTop->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(order, (QStringList{"MeneEditThisPosition", "-", "MenuEditCheckBox", "-",
                                  "MenuEditClipboardClear", "MenuEditIdleLock", "-",
                                  "MenuEditInitiakize"}));

    // Switching writes only its own key: the ticked box is not saved with it.
    Find<QCheckBox>(f.get(), "CheckBoxLogOnPassWordLowercase")->setChecked(true);
    clear->trigger();
    idle->trigger();
    EXPECT_EQ(SettingInFile("ClipboardClearSeconds"), "0");
    EXPECT_EQ(SettingInFile("IdleLockSeconds"), "600");
    EXPECT_EQ(SettingInFile("PassWordLowercase"), "0");
    EXPECT_EQ(f->clipboardClearSeconds(), 0);
    EXPECT_EQ(f->idleLockSeconds(), 600);
    CopyPasswordOf(0);
    fp.timers.Advance(60'000);
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("pw-alpha-1"));  // off: it stays
    EXPECT_TRUE(Countdown().isEmpty());

    Restart();
    EXPECT_FALSE(Action("MenuEditClipboardClear")->isChecked());
    EXPECT_TRUE(Action("MenuEditIdleLock")->isChecked());
    EXPECT_EQ(f->idleLockSeconds(), 600);

    // Values written by hand are used as they are and named in the menu.
    WriteSettingInFile("ClipboardClearSeconds", "7");
    WriteSettingInFile("IdleLockSeconds", "90");
    Restart();
    EXPECT_EQ(Action("MenuEditClipboardClear")->text(),
              QStringLiteral("コピーしたパスワードを7秒後に消去"));
    EXPECT_EQ(Action("MenuEditIdleLock")->text(),
              QStringLiteral("操作がないときは90秒で一覧を隠す"));
    ShowInputTab(*f);
    CopyPasswordOf(2);
    EXPECT_EQ(Countdown(), QStringLiteral("パスワード消去まで 7 秒"));
    fp.timers.Advance(7'000);
    EXPECT_TRUE(fp.clipboard.text.isEmpty());
    // Switching off and on again gives the menu's 30 seconds.
    Action("MenuEditClipboardClear")->trigger();
    Action("MenuEditClipboardClear")->trigger();
    EXPECT_EQ(SettingInFile("ClipboardClearSeconds"), "30");

    // The reset puts both back to their defaults, in the file too.
    ShowRegisterTab(*f);
    fp.dialogs.confirmAnswers = {true};
    Action("MenuEditInitiakize")->trigger();
    EXPECT_EQ(SettingInFile("ClipboardClearSeconds"), "30");
    EXPECT_EQ(SettingInFile("IdleLockSeconds"), "0");
    EXPECT_TRUE(Action("MenuEditClipboardClear")->isChecked());
    EXPECT_FALSE(Action("MenuEditIdleLock")->isChecked());
    Restart();
    EXPECT_EQ(f->clipboardClearSeconds(), 30);
    EXPECT_EQ(f->idleLockSeconds(), 0);
}

// ---------------------------------------------------------------------------
// Expiry marks (the fake clock says 2026-12-12)

TEST_F(SafetyTest, ExpiredAndExpiringLinesAreColouredWithAToolTip) {
    StartWithEntries();
    const QVariant red = QBrush(kExpiredLineColour);
    const QVariant orange = QBrush(kExpiringLineColour);
    for (QListWidget* box : {InputList(), RegList()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_EQ(box->count(), 4);
        EXPECT_EQ(box->item(0)->data(Qt::ForegroundRole), red);
        EXPECT_EQ(box->item(0)->toolTip(), QStringLiteral("有効期限が切れています"));
        EXPECT_EQ(box->item(1)->data(Qt::ForegroundRole), orange);
        EXPECT_EQ(box->item(1)->toolTip(), QStringLiteral("有効期限まであと 24 日"));
        for (int row : {2, 3}) {  // 99/12/31 and the empty-field marker
            EXPECT_FALSE(box->item(row)->data(Qt::ForegroundRole).isValid()) << row;
            EXPECT_TRUE(box->item(row)->toolTip().isEmpty()) << row;
        }
    }

    // Drawn so: red text on the plain line; the selection's own text
    // colour on the highlight.
    QListWidget* list = InputList();
    const auto colourInRow = [&](int row, const QColor& colour) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualItemRect(list->item(row));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x < std::min(r.right(), image.width()); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    };
    list->clearSelection();
    EXPECT_TRUE(colourInRow(0, kExpiredLineColour));
    EXPECT_TRUE(colourInRow(1, kExpiringLineColour));
    list->setCurrentRow(0);
    EXPECT_FALSE(colourInRow(0, kExpiredLineColour));
    EXPECT_TRUE(colourInRow(0, list->palette().color(QPalette::Active, QPalette::HighlightedText)));

    // A changed line is marked anew.
    ShowRegisterTab(*f);
    RegList()->setCurrentRow(3);
    Find<QLineEdit>(f.get(), "EditRegisterExpiration")->setText(QStringLiteral("26/12/20"));
    Button("btnRegisterCorrect")->click();
    EXPECT_EQ(RegList()->item(3)->toolTip(), QStringLiteral("有効期限まであと 8 日"));
    EXPECT_EQ(InputList()->item(3)->data(Qt::ForegroundRole), orange);

    // Days later the marks move on when the list is drawn.
    ShowInputTab(*f);
    fp.clock.now.day = 20;
    InputList()->viewport()->repaint();
    EXPECT_EQ(InputList()->item(3)->toolTip(), QStringLiteral("有効期限まであと 0 日"));
    fp.clock.now.day = 21;
    InputList()->viewport()->repaint();
    EXPECT_EQ(InputList()->item(3)->toolTip(), QStringLiteral("有効期限が切れています"));
}

// ---------------------------------------------------------------------------
// Find as you type

TEST_F(SafetyTest, TypingOnTheInputListChoosesTheSiteAsAClickWould) {
    StartWithEntries();
    QListWidget* list = InputList();
    list->setFocus();
    QTest::keyClicks(list, "BANK");
    EXPECT_EQ(SelectedRow(list), 1);
    EXPECT_EQ(f->chosenSite().id, "bob");
    EXPECT_EQ(Button("btnUserName")->text(), QStringLiteral(" bob"));
    Button("btnPassword")->click();
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("pw-beta-22"));

    // Escape starts over; a new search begins after the chosen line.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(f->findTyped().isEmpty());
    QTest::keyClick(list, 'a');
    EXPECT_EQ(SelectedRow(list), 3);  // GammaMail, the next line with an "a"
    QTest::keyClick(list, 'l');
    EXPECT_EQ(SelectedRow(list), 0);  // "al": round to AlphaShop
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(f->findTyped(), QStringLiteral("a"));
    EXPECT_EQ(SelectedRow(list), 3);
    QTest::keyClick(list, 'z');  // no site has "az": the choice stays
    EXPECT_EQ(SelectedRow(list), 3);

    // A pause of 1.5 s starts over.
    fp.timers.Advance(1'499);
    EXPECT_EQ(f->findTyped(), QStringLiteral("az"));
    fp.timers.Advance(1);
    EXPECT_TRUE(f->findTyped().isEmpty());
    QTest::keyClick(list, 'b');
    EXPECT_EQ(SelectedRow(list), 1);

    // Japanese text committed by an input method; full-width letters
    // ignore their case as well.
    QTest::keyClick(list, Qt::Key_Escape);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ａｂｃ"));
    QApplication::sendEvent(list, &commit);
    EXPECT_EQ(SelectedRow(list), 2);
    EXPECT_EQ(f->chosenSite().id, "chiyo");
    QInputMethodEvent more;
    more.setCommitString(QStringLiteral("銀行"));
    QApplication::sendEvent(list, &more);
    EXPECT_EQ(SelectedRow(list), 2);
    EXPECT_EQ(f->findTyped(), QStringLiteral("ａｂｃ銀行"));

    // Keys with Ctrl are the list's own, not typed text.
    QTest::keyClick(list, Qt::Key_Escape);
    QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(list, 'g', Qt::ControlModifier);
    EXPECT_TRUE(f->findTyped().isEmpty());
}

// ---------------------------------------------------------------------------
// Lock when idle

class IdleLockTest : public SafetyTest {
  protected:
    // A first run that saves the entries and sets a logon password, with
    // the lock after 5 seconds and the clipboard cleared after 600.
    void SetUp() override {
        StartWithEntries();
        SetLogonPassword(*f, QStringLiteral("Secret12"));
        f.reset();
        WriteSettingInFile("IdleLockSeconds", "5");
        WriteSettingInFile("ClipboardClearSeconds", "600");
        fp.dialogs.Clear();
        f = fp.Start();
        Unlock();
        ASSERT_TRUE(f->listUnlocked());
    }
    void Unlock() {
        QLineEdit* edit = Find<QLineEdit>(f.get(), "EditLogoOnPassword");
        Type(edit, QStringLiteral("Secret12"));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void ExpectLocked() {
        EXPECT_FALSE(f->listUnlocked());
        EXPECT_EQ(f->width(), 450);
        EXPECT_EQ(f->height(), 450);
        EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab01Input);
        EXPECT_TRUE(Find<QGroupBox>(f.get(), "GroupBoxLogonPassword")->isVisible());
        EXPECT_EQ(f->focusWidget(), Find<QLineEdit>(f.get(), "EditLogoOnPassword"));
        EXPECT_EQ(InputList()->count(), 0);
        EXPECT_EQ(RegList()->count(), 0);
        EXPECT_TRUE(f->chosenSite().password.empty());
        EXPECT_EQ(Button("btnPassword")->text(), f->Text(TextId::CaptionPasswordDefault));
    }
};

TEST_F(IdleLockTest, LocksAfterTheIdleTimeButNeverOverUnsavedChanges) {
    // An entry added in this run and not yet saved: no lock.
    AddEntries(*f, {{"DeltaBank", "", "dee", "pw-delta-55", "", ""}});
    fp.timers.Advance(5'000);
    EXPECT_TRUE(f->listUnlocked());
    fp.timers.Advance(60'000);
    EXPECT_TRUE(f->listUnlocked());
    EXPECT_TRUE(fp.dialogs.Messages().empty());  // and no question asked

    // Saved: the lock follows, and takes the copied password with it.
    SaveList(*f);
    ShowInputTab(*f);
    CopyPasswordOf(4);
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("pw-delta-55"));
    fp.timers.Advance(5'000);
    ExpectLocked();
    EXPECT_TRUE(f->idleLocked());
    EXPECT_TRUE(fp.clipboard.text.isEmpty());
    ShowRegisterTab(*f);  // the other tabs stay out of reach
    EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab01Input);
    // Nobody switches the lock off while locked.
    Action("MenuEditIdleLock")->trigger();
    EXPECT_TRUE(Action("MenuEditIdleLock")->isChecked());
    EXPECT_EQ(f->idleLockSeconds(), 5);

    // A wrong password keeps it locked; the right one opens the list as it
    // was, with the entry saved in this run.
    QLineEdit* edit = Find<QLineEdit>(f.get(), "EditLogoOnPassword");
    Type(edit, QStringLiteral("wrong123"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(f->listUnlocked());
    Unlock();
    EXPECT_TRUE(f->listUnlocked());
    EXPECT_FALSE(f->idleLocked());
    EXPECT_EQ(InputList()->count(), 5);
    EXPECT_EQ(RegList()->count(), 5);
    EXPECT_EQ(InputList()->item(4)->text().section(QLatin1Char('\t'), 1, 1),
              QStringLiteral("DeltaBank"));
    EXPECT_EQ(f->width(), f->geometry().width);
    EXPECT_EQ(f->height(), f->geometry().height);
    EXPECT_FALSE(Find<QGroupBox>(f.get(), "GroupBoxLogonPassword")->isVisible());
    EXPECT_EQ(f->focusWidget(), InputList());
    EXPECT_FALSE(f->listChanged());
}

TEST_F(IdleLockTest, InputPutsTheLockOffAndNoLogonPasswordMeansNoLock) {
    QListWidget* list = InputList();
    fp.timers.Advance(4'000);
    QTest::keyClick(list, Qt::Key_Down);
    fp.timers.Advance(4'000);
    QTest::mouseMove(list->viewport(), QPoint(5, 5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    fp.timers.Advance(4'999);
    EXPECT_TRUE(f->listUnlocked());
    fp.timers.Advance(1);
    EXPECT_FALSE(f->listUnlocked());

    // Without a logon password there is nothing to lock with.
    Unlock();
    ShowPasswordTab(*f);
    Find<QPushButton>(f.get(), "btnSettingLogOnPsswordReset")->click();
    ASSERT_TRUE(f->logonPassword().empty());
    fp.timers.Advance(60'000);
    EXPECT_TRUE(f->listUnlocked());
}

}  // namespace
}  // namespace bm
