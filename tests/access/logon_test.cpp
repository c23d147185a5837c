// The logon password and the take-out password as a user meets them: the
// locked start and its entry, setting, refusing and releasing the two
// passwords, and what the data file holds for the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "access/password_steps.h"
#include "app/clickable_label.h"

namespace bm {
namespace {

using namespace test;

// The two entries every first run saves: one with every field filled and one with its address,
// date and memo left empty, so an unlocked list should show exactly two lines.
const std::vector<Entry> kEntries = {
    {"Alpha", "https://alpha.example/", "user1", "pass1word", "26/12/31", "memo1"},
    {"Beta", "", "user2", "pass2word", "", ""},
};

// Every window in a test is started from the one FakePlatform, so the data file one start writes
// is what the next start reads, and shown boxes pile up in fp.dialogs until they are cleared.
class LogonTest : public ::testing::Test {
  protected:
    // Its data file lasts across fp.Start() calls within a test, and fp.dialogs records each
    // message box with its kind and text, which the tests count and compare.
    FakePlatform fp;

    // The text table is set up before any test runs, so T() can hand back the message texts that
    // the shown boxes are compared against.
    void SetUp() override {
        texts_.TextInitialize(" ");
        texts_.DecodedTextInitialize();
    }

    // Texts of the table, as the window reads them.
    QString T(TextId id) const { return texts_.Text(id); }

    // A first run that saves two entries and then sets the given passwords.
    void FirstRun(const QString& logon, const QString& takeOut = QString()) {
        // FirstRun calls fp.Start() directly rather than NextStart(), so boxes from saving and
        // from setting the passwords stay in fp.dialogs; each test clears them before it counts
        // boxes.
        auto f = fp.Start();
        AddEntries(*f, kEntries);
        SaveList(*f);
        // An empty argument skips that step. FirstRun("Secret12") therefore leaves the take-out
        // password unset, and the two ASSERTs check that the window holds bytes for exactly the
        // passwords that were given.
        if (!logon.isEmpty()) SetLogonPassword(*f, logon);
        if (!takeOut.isEmpty()) SetTakeOutPassword(*f, takeOut);
        // A failing ASSERT here leaves only this helper, not the calling test, so the test goes on
        // to its own checks.
        ASSERT_EQ(f->logonPassword().empty(), logon.isEmpty());
        ASSERT_EQ(f->takeOutPassword().empty(), takeOut.isEmpty());
    }

    // The next start, with the boxes of earlier runs forgotten.
    std::unique_ptr<TAMainForm> NextStart() {
        // Clearing before the start means every box counted afterwards comes from this start or
        // from a later step.
        fp.dialogs.Clear();
        return fp.Start();
    }

    // Types into the logon entry and presses Enter.
    void EnterLogon(TAMainForm& f, const QString& typed,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    Qt::Key key = Qt::Key_Return) {
        // The object name is used exactly as the window spells it; Find locates the entry by that
        // name.
        QLineEdit* edit = Find<QLineEdit>(&f, "EditLogoOnPassword");
        Type(edit, typed);
        // Return with no modifier is the default. Tests also pass Shift, Control with the keypad
        // flag, Key_Enter and Tab to check which keys count as Enter.
        QTest::keyClick(edit, key, modifiers);
    }

    std::vector<QString> Messages() const { return fp.dialogs.Messages(); }

  private:
    TextTable texts_;
};

// With a stored logon password the window starts locked at 450 by 450 on the input tab, both lists
// empty and the logon entry focused.
TEST_F(LogonTest, StoredLogonPasswordStartsLockedAndListsNothing) {
    FirstRun("Secret12");
    auto f = NextStart();
    EXPECT_FALSE(f->listUnlocked());
    EXPECT_EQ(f->width(), 450);
    EXPECT_EQ(f->height(), 450);
    EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab01Input);
    EXPECT_TRUE(Find<QGroupBox>(f.get(), "GroupBoxLogonPassword")->isVisible());
    EXPECT_TRUE(Lines(*f, "ListBoxTargetSite").empty());
    EXPECT_TRUE(Lines(*f, "ListBoxRegisterSite").empty());
    EXPECT_EQ(f->focusWidget(), Find<QLineEdit>(f.get(), "EditLogoOnPassword"));

    // While locked, another tab leads back to the input tab.
    ShowPasswordTab(*f);
    // Asking for the password tab while locked leaves the input tab current.
    EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab01Input);
    ShowRegisterTab(*f);
    EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab01Input);
}

TEST_F(LogonTest, WrongEntryIsRefusedAndStaysLockedAsOftenAsTried) {
    FirstRun("Secret12");
    auto f = NextStart();
    // The wrong entries are a changed digit, a changed letter case, extra trailing text and an
    // empty entry; each must give exactly one plain box with the wrong-password text.
    for (const QString& wrong : {QStringLiteral("Secret13"), QStringLiteral("secret12"),
                                 QStringLiteral("Secret12x"), QString()}) {
        // Cleared every round, so the count of exactly one box holds for each attempt on its own.
        fp.dialogs.Clear();
        EnterLogon(*f, wrong);
        ASSERT_EQ(fp.dialogs.shown.size(), 1u) << wrong.toStdString();
        EXPECT_EQ(fp.dialogs.shown[0].kind, ShownBox::Plain);
        EXPECT_EQ(fp.dialogs.shown[0].text, T(TextId::MsgLogonPasswordWrong));
        EXPECT_FALSE(f->listUnlocked());
        // A refused entry keeps the typed text, whereas a right entry empties the field.
        EXPECT_EQ(Find<QLineEdit>(f.get(), "EditLogoOnPassword")->text(), wrong);
        EXPECT_TRUE(Lines(*f, "ListBoxTargetSite").empty());
        EXPECT_EQ(f->width(), 450);
    }
    // Keys other than Enter do nothing.
    QTest::keyClick(Find<QLineEdit>(f.get(), "EditLogoOnPassword"), Qt::Key_Tab);
    // After a Tab key the window is still locked; only Enter submits the entry.
    EXPECT_FALSE(f->listUnlocked());
}

TEST_F(LogonTest, RightEntryWithSpacesUnlocksWhateverTheModifiers) {
    struct Way {
        QString typed;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
    };
    // Spaces anywhere in the entry are dropped before comparing, so " S e c r e t 1 2 " and "Sec
    // ret12   " both match "Secret12". Shift, Control with the keypad flag and Key_Enter still
    // count as Enter.
    const Way ways[] = {
        {QStringLiteral("Secret12"), Qt::NoModifier, Qt::Key_Return},
        {QStringLiteral(" S e c r e t 1 2 "), Qt::NoModifier, Qt::Key_Return},
        {QStringLiteral("Sec  ret12   "), Qt::ShiftModifier, Qt::Key_Return},
        {QStringLiteral("Secret 12"), Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter},
    };
    FirstRun("Secret12");
    // The input-tab size an earlier run left in the data file.
    std::string bytes = ReadBytes(fp.dataFile());
    // Each size line is replaced as a whole, CR LF to CR LF. The ASSERT_NE stops the test if the
    // first run did not write Width=500 and Height=300, so the test depends on that stored size.
    for (const auto& [from, to] : {std::pair{"\r\nWidth=500\r\n", "\r\nWidth=640\r\n"},
                                   std::pair{"\r\nHeight=300\r\n", "\r\nHeight=420\r\n"}}) {
        const auto at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        // from is a const char*, so strlen gives its length; each find runs on the bytes as
        // already changed.
        bytes.replace(at, std::strlen(from), to);
    }
    WriteBytes(fp.dataFile(), bytes);
    for (const Way& w : ways) {
        // Every way starts a fresh window from the same edited file, so an unlock in one round
        // cannot carry into the next.
        auto f = NextStart();
        ASSERT_FALSE(f->listUnlocked());
        EnterLogon(*f, w.typed, w.modifiers, w.key);
        EXPECT_TRUE(Messages().empty()) << w.typed.toStdString();
        EXPECT_TRUE(f->listUnlocked());
        EXPECT_EQ(Lines(*f, "ListBoxTargetSite").size(), kEntries.size());
        // The register tab's list shows the same lines as the target list once unlocked.
        EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), Lines(*f, "ListBoxTargetSite"));
        EXPECT_FALSE(Find<QGroupBox>(f.get(), "GroupBoxLogonPassword")->isVisible());
        EXPECT_TRUE(Find<QLineEdit>(f.get(), "EditLogoOnPassword")->text().isEmpty());
        // Unlocked, the window takes the size the data file holds.
        EXPECT_EQ(f->width(), 640);
        EXPECT_EQ(f->height(), 420);
        // After unlocking, focus moves from the logon entry to the target list.
        EXPECT_EQ(f->focusWidget(), Find<QListWidget>(f.get(), "ListBoxTargetSite"));
        // Once unlocked the other tabs can be reached.
        ShowRegisterTab(*f);
        EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab02Regster);
    }
}

TEST_F(LogonTest, LowerCaseOptionComparesLettersWithoutCase) {
    struct Case {
        QString stored, typed;
        bool ticked, unlocks;
    };
    // With the option ticked, "SECRET12" and "secret12" both match "Secret12", and the full-width
    // pair matches too. The last case is refused even when ticked, because folding changes case
    // only and never turns a full-width letter into ASCII.
    const Case cases[] = {
        {QStringLiteral("Secret12"), QStringLiteral("SECRET12"), true, true},
        {QStringLiteral("Secret12"), QStringLiteral("SECRET12"), false, false},
        {QStringLiteral("Secret12"), QStringLiteral("secret12"), true, true},
        {QStringLiteral("ＰａｓｓＷｏｒｄ１"), QStringLiteral("ｐａｓｓｗｏｒｄ１"), true, true},
        {QStringLiteral("ＰａｓｓＷｏｒｄ１"), QStringLiteral("ｐａｓｓｗｏｒｄ１"), false, false},
        // Only letters fold: a full-width letter is not its ASCII twin.
        {QStringLiteral("Secret12"), QStringLiteral("Ｓｅｃｒｅｔ12"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.ticked ? " ticked" : " not ticked"));
        // Removing the file first means FirstRun stores only this case's password.
        std::filesystem::remove(fp.dataFile());
        FirstRun(c.stored);
        auto f = NextStart();
        QCheckBox* lower = Find<QCheckBox>(f.get(), "CheckBoxLogOnPassWordLowercase");
        // Clicks only when the state differs, so the box ends up as the case wants whatever the
        // default or the previous round left.
        if (lower->isChecked() != c.ticked) lower->click();
        EnterLogon(*f, c.typed);
        EXPECT_EQ(f->listUnlocked(), c.unlocks);
        // An unlock shows no box at all, and a refusal shows at least one.
        EXPECT_EQ(Messages().empty(), c.unlocks);
    }
}

// The length is counted in CP932 bytes after trimming: "あい" is 4 bytes and is refused, "あいう" is 6
// and is accepted, and " abcd " trims to 4.
TEST_F(LogonTest, NewPasswordNeedsFiveBytesInBothHalves) {
    struct Case {
        QString password;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), false},   {QStringLiteral("abcde"), true},
        {QStringLiteral(" abcd "), false},  // blanks are cleaned away first
        {QStringLiteral("あい"), false},    // 4 bytes
        {QStringLiteral("あいう"), true},   // 6 bytes
    };
    for (const Case& c : cases) {
        for (bool logonHalf : {true, false}) {
            SCOPED_TRACE(c.password.toStdString() + (logonHalf ? " logon" : " take-out"));
            std::filesystem::remove(fp.dataFile());
            fp.dialogs.Clear();
            // Reading before only after the start includes whatever the start itself writes, so
            // the comparison isolates the set step.
            auto f = fp.Start();
            const std::string before = ReadBytes(fp.dataFile());
            // Cleared again so that boxes from the start are not counted as the one box of the set
            // step.
            fp.dialogs.Clear();
            if (logonHalf)
                SetLogonPassword(*f, c.password);
            else
                SetTakeOutPassword(*f, c.password);
            ASSERT_EQ(fp.dialogs.shown.size(), 1u);
            // The expected stored bytes: trimmed, then converted to CP932. For "abcde" this is the
            // same five bytes.
            const std::string cleaned = toCp932(c.password.trimmed()).value();
            if (c.accepted) {
                EXPECT_EQ(fp.dialogs.shown[0].kind, ShownBox::Information);
                EXPECT_EQ(fp.dialogs.shown[0].text, T(logonHalf ? TextId::MsgLogonPasswordSet
                                                                : TextId::MsgTakeOutPasswordSet));
                const StoredPasswords stored = ReadStoredPasswords(*f, fp.dataFile());
                EXPECT_EQ(logonHalf ? stored.logon : stored.takeOut, cleaned);
                EXPECT_EQ(logonHalf ? f->logonPassword() : f->takeOutPassword(), cleaned);
            } else {
                EXPECT_EQ(fp.dialogs.shown[0].kind, ShownBox::Plain);
                EXPECT_EQ(fp.dialogs.shown[0].text, T(TextId::MsgPasswordTooShort));
                // A refused password leaves the file byte for byte unchanged, and focus goes back
                // to the first edit of the half that was tried.
                EXPECT_EQ(ReadBytes(fp.dataFile()), before);
                EXPECT_TRUE(f->logonPassword().empty());
                EXPECT_TRUE(f->takeOutPassword().empty());
                EXPECT_EQ(f->focusWidget(),
                          Find<QLineEdit>(f.get(), logonHalf ? "EditSettingLogOnPssword1"
                                                             : "EditSettingCSVOutPassword1"));
            }
        }
    }
}

// Trace of the cleaning: "<ab, cd>ef\t" loses '<', ',' and '>' to give "ab cdef\t", then the space
// and the tab go, leaving "abcdef".
TEST_F(LogonTest, CommaAndAngleBracketsAreRemovedAndTheCleanedPasswordUnlocks) {
    FirstRun("<ab, cd>ef\t");
    {
        auto f = NextStart();
        EXPECT_EQ(f->logonPassword(), "abcdef");
        // The comma is not ignored at the entry.
        EnterLogon(*f, "ab,cdef");
        EXPECT_FALSE(f->listUnlocked());
        EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgLogonPasswordWrong)});
        EnterLogon(*f, "abcdef");
        EXPECT_TRUE(f->listUnlocked());
        EXPECT_EQ(Lines(*f, "ListBoxTargetSite").size(), kEntries.size());
    }
}

TEST_F(LogonTest, MismatchOrEmptyEntriesStoreNothing) {
    struct Case {
        QString first, second;
        bool mismatch;  // else a silent stop
    };
    // The pair check comes before the length check, so "abcd" with "abcdef" reports a mismatch
    // rather than a short password. A blank or empty half, or a pair that cleans to nothing, stops
    // with no box.
    const Case cases[] = {
        {QStringLiteral("abcdef"), QStringLiteral("abcdeg"), true},
        {QStringLiteral("abcd"), QStringLiteral("abcdef"), true},  // mismatch comes before length
        {QStringLiteral("   "), QStringLiteral("abcdef"), false},
        {QStringLiteral("abcdef"), QString(), false},
        {QStringLiteral(",<>"), QStringLiteral(",<>"), false},  // nothing left after cleaning
    };
    // One window serves every case; since nothing is ever stored, each case starts from the same
    // file and from empty passwords.
    auto f = fp.Start();
    for (bool logonHalf : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.first.toStdString() + " / " + c.second.toStdString());
            const std::string before = ReadBytes(fp.dataFile());
            fp.dialogs.Clear();
            if (logonHalf)
                SetLogonPassword(*f, c.first, c.second);
            else
                SetTakeOutPassword(*f, c.first, c.second);
            if (c.mismatch) {
                ASSERT_EQ(fp.dialogs.shown.size(), 1u);
                EXPECT_EQ(fp.dialogs.shown[0].kind, ShownBox::Plain);
                EXPECT_EQ(fp.dialogs.shown[0].text, T(TextId::MsgPasswordMismatch));
            } else {
                EXPECT_TRUE(fp.dialogs.shown.empty());
            }
            EXPECT_EQ(ReadBytes(fp.dataFile()), before);
            EXPECT_TRUE(f->logonPassword().empty());
            EXPECT_TRUE(f->takeOutPassword().empty());
        }
    }
}

// Once a take-out password is held, a second matching pair is refused with a plain box. A
// mismatching pair reports the mismatch instead, so the pair check runs before the already-set
// check.
TEST_F(LogonTest, SecondTakeOutPasswordIsRefusedAndTheFirstKept) {
    auto f = fp.Start();
    SetTakeOutPassword(*f, "first1");
    ASSERT_EQ(f->takeOutPassword(), "first1");
    const std::string before = ReadBytes(fp.dataFile());

    fp.dialogs.Clear();
    SetTakeOutPassword(*f, "second2");
    EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgTakeOutAlreadySet)});
    EXPECT_EQ(fp.dialogs.shown[0].kind, ShownBox::Plain);

    // A mismatching pair hears of the mismatch first.
    fp.dialogs.Clear();
    SetTakeOutPassword(*f, "second2", "second3");
    EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgPasswordMismatch)});

    // Neither refused attempt changes the password in memory or the file.
    EXPECT_EQ(f->takeOutPassword(), "first1");
    EXPECT_EQ(ReadBytes(fp.dataFile()), before);
    EXPECT_EQ(ReadStoredPasswords(*f, fp.dataFile()).takeOut, "first1");
}

TEST_F(LogonTest, SettingOnePasswordKeepsTheOtherInTheFile) {
    {
        // The inner scope destroys this window before NextStart() reads the file.
        auto f = fp.Start();
        SetLogonPassword(*f, "logon12");
        SetTakeOutPassword(*f, "takeout1");
        // Setting the logon password again keeps the take-out password.
        SetLogonPassword(*f, "logon34");
    }
    auto f = NextStart();
    EXPECT_EQ(f->logonPassword(), "logon34");
    // Both passwords come back from the file, the logon one with its second value.
    EXPECT_EQ(f->takeOutPassword(), "takeout1");
    // The notice of a stored take-out password is shown at start.
    EXPECT_FALSE(Find<QLabel>(f.get(), "LabelTakeOutPassword")->isHidden());
}

TEST_F(LogonTest, TakeOutNoticeIsHiddenWithoutATakeOutPassword) {
    FirstRun("Secret12");
    auto f = NextStart();
    EXPECT_TRUE(Find<QLabel>(f.get(), "LabelTakeOutPassword")->isHidden());
}

TEST_F(LogonTest, ReleasingTheLogonPasswordKeepsTheTakeOutPassword) {
    // After the release the logon password is gone, but the take-out password survives into the
    // next start.
    FirstRun("Secret12", "takeout1");
    {
        auto f = NextStart();
        EnterLogon(*f, "Secret12");
        ASSERT_TRUE(f->listUnlocked());
        ShowPasswordTab(*f);
        fp.dialogs.Clear();
        // The release button shows exactly one box, the released text, and empties the logon
        // password in memory.
        Find<QPushButton>(f.get(), "btnSettingLogOnPsswordReset")->click();
        EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgLogonPasswordReleased)});
        EXPECT_TRUE(f->logonPassword().empty());
        // The running program stays unlocked; the next start is not locked.
        EXPECT_TRUE(f->listUnlocked());
    }
    // With no logon password stored, the next start comes up unlocked with both entries listed.
    auto f = NextStart();
    EXPECT_TRUE(f->listUnlocked());
    EXPECT_EQ(f->takeOutPassword(), "takeout1");
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite").size(), kEntries.size());
}

// Both hidden labels release both passwords, without a word.
TEST_F(LogonTest, HiddenLabelsReleaseBothPasswords) {
    // LabelHidennresert sits on the password tab, so that tab is shown before its click;
    // LabelBacckdoor is clicked from the input tab.
    for (const char* label : {"LabelHidennresert", "LabelBacckdoor"}) {
        SCOPED_TRACE(label);
        // Each label starts from a fresh file holding both passwords.
        std::filesystem::remove(fp.dataFile());
        FirstRun("Secret12", "takeout1");
        {
            auto f = NextStart();
            EnterLogon(*f, "Secret12");
            ASSERT_TRUE(f->listUnlocked());
            if (std::string(label) == "LabelHidennresert") ShowPasswordTab(*f);
            fp.dialogs.Clear();
            // The clicked signal is emitted directly instead of simulating a mouse click.
            emit Find<ClickableLabel>(f.get(), label)->clicked();
            EXPECT_TRUE(fp.dialogs.shown.empty());
            EXPECT_TRUE(f->logonPassword().empty());
            EXPECT_TRUE(f->takeOutPassword().empty());
            const StoredPasswords stored = ReadStoredPasswords(*f, fp.dataFile());
            EXPECT_TRUE(stored.logon.empty());
            EXPECT_TRUE(stored.takeOut.empty());

            // Export refuses at once, in the same run.
            ShowRegisterTab(*f);
            // The export action is triggered after the release, within the same run, and is
            // refused with the not-set message.
            f->MenuFileSavePassword->trigger();
            EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgTakeOutPasswordNotSet)});
        }
        auto f = NextStart();
        EXPECT_TRUE(f->listUnlocked());
        EXPECT_EQ(Lines(*f, "ListBoxTargetSite").size(), kEntries.size());
        // The take-out notice stays hidden at the next start, because the file holds no take-out
        // password.
        EXPECT_TRUE(Find<QLabel>(f.get(), "LabelTakeOutPassword")->isHidden());
    }
}

// The input tab's label cannot open a locked list: releasing the passwords
// there and pressing Enter on an empty entry would.
TEST_F(LogonTest, BackdoorLabelDoesNothingWhileLocked) {
    // While locked, a click on LabelBacckdoor leaves the file and the logon password unchanged, so
    // an empty Enter afterwards is still refused.
    FirstRun("Secret12", "takeout1");
    auto f = NextStart();
    const std::string before = ReadBytes(fp.dataFile());
    emit Find<ClickableLabel>(f.get(), "LabelBacckdoor")->clicked();
    EXPECT_EQ(ReadBytes(fp.dataFile()), before);
    EXPECT_EQ(f->logonPassword(), "Secret12");
    EnterLogon(*f, QString());
    EXPECT_FALSE(f->listUnlocked());
}

// A data file that cannot be written: the user is told, never "set", and
// the passwords in memory stay as they were.
TEST_F(LogonTest, FailedStoreIsReportedAndChangesNothing) {
    FirstRun("Secret12", "takeout1");
    auto f = NextStart();
    EnterLogon(*f, "Secret12");
    ASSERT_TRUE(f->listUnlocked());
    // A copy of the file, used to put it back later.
    const std::string saved = ReadBytes(fp.dataFile());
    // The data file's place is taken by a folder.
    std::filesystem::remove(fp.dataFile());
    // A folder now stands where the data file was, so every write to that path fails.
    std::filesystem::create_directory(fp.dataFile());

    // The part of the message before %1; the rest follows the path, so the prefix and the path are
    // checked separately.
    const QString lead = T(TextId::MsgPasswordStoreFailed).section(QStringLiteral("%1"), 0, 0);
    // Each failure shows exactly one box naming the file by its native path, and both passwords in
    // memory keep their earlier values.
    auto expectFailure = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(fp.dialogs.shown.size(), 1u);
        const QString text = fp.dialogs.shown[0].text;
        EXPECT_TRUE(text.startsWith(lead)) << text.toStdString();
        EXPECT_TRUE(text.contains(fromNativePath(fp.dataFile()))) << text.toStdString();
        EXPECT_EQ(f->logonPassword(), "Secret12");
        EXPECT_EQ(f->takeOutPassword(), "takeout1");
    };

    fp.dialogs.Clear();
    // Setting, releasing the logon password and releasing both via LabelHidennresert each fail in
    // the same way.
    SetLogonPassword(*f, "newlogon");
    expectFailure("set logon");
    fp.dialogs.Clear();
    Find<QPushButton>(f.get(), "btnSettingLogOnPsswordReset")->click();
    expectFailure("release logon");
    fp.dialogs.Clear();
    emit Find<ClickableLabel>(f.get(), "LabelHidennresert")->clicked();
    expectFailure("release both");

    // With the file back, the next store carries both passwords unchanged.
    std::filesystem::remove(fp.dataFile());
    // The saved bytes are written back where the folder was removed, so the next store can
    // succeed.
    WriteBytes(fp.dataFile(), saved);
    fp.dialogs.Clear();
    SetLogonPassword(*f, "newlogon");
    EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgLogonPasswordSet)});
    const StoredPasswords stored = ReadStoredPasswords(*f, fp.dataFile());
    EXPECT_EQ(stored.logon, "newlogon");
    // The take-out password is still "takeout1", so the failed release of both left it untouched
    // in memory.
    EXPECT_EQ(stored.takeOut, "takeout1");
}

TEST_F(LogonTest, FailedTakeOutStoreLeavesItUnset) {
    auto f = fp.Start();
    std::filesystem::remove(fp.dataFile());
    std::filesystem::create_directory(fp.dataFile());
    // When the store fails, the take-out password stays empty and its set message never appears;
    // the single box shown is the failure.
    SetTakeOutPassword(*f, "takeout1");
    EXPECT_TRUE(f->takeOutPassword().empty());
    EXPECT_FALSE(fp.dialogs.Showed(T(TextId::MsgTakeOutPasswordSet)));
    ASSERT_EQ(Messages().size(), 1u);
}

// Passwords the data file could not give back are refused.
TEST_F(LogonTest, PasswordsThatWouldNotReadBackAreRefused) {
    auto f = fp.Start();
    const std::string before = ReadBytes(fp.dataFile());
    // The marker comes from the window's own text bytes converted from CP932; using it as a
    // password is refused as reserved.
    const QString marker = fromCp932(f->TextBytes(TextId::NoPasswordMarker));
    fp.dialogs.Clear();
    SetLogonPassword(*f, marker);
    EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgPasswordReserved)});
    fp.dialogs.Clear();
    // A password has its own wording: the entry text speaks of several fields.
    SetTakeOutPassword(*f, QString(201, QLatin1Char('x')));
    // The first argument is the number of bytes over the limit: 201 bytes give 201 - 200 = 1, and
    // 203 bytes below give 3. The second argument is the limit, 200.
    EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgPasswordTooLong).arg(1).arg(200)});
    fp.dialogs.Clear();
    SetLogonPassword(*f, QString(203, QLatin1Char('x')));
    EXPECT_EQ(Messages(), std::vector<QString>{T(TextId::MsgPasswordTooLong).arg(3).arg(200)});
    // None of the three refusals changes the file.
    EXPECT_EQ(ReadBytes(fp.dataFile()), before);

    // The longest accepted password reads back whole at the next start.
    const QString longest(200, QLatin1Char('y'));
    // 200 bytes, the limit itself, is accepted for both halves.
    SetTakeOutPassword(*f, longest);
    SetLogonPassword(*f, longest);
    // Destroying the first window before NextStart() means the second window reads only what the
    // file holds.
    f.reset();
    auto g = NextStart();
    EXPECT_EQ(g->takeOutPassword(), toCp932(longest).value());
    EXPECT_EQ(g->logonPassword(), toCp932(longest).value());
}

TEST_F(LogonTest, MaskOptionHidesTheEntry) {
    FirstRun("Secret12");
    auto f = NextStart();
    QLineEdit* edit = Find<QLineEdit>(f.get(), "EditLogoOnPassword");
    QCheckBox* mask = Find<QCheckBox>(f.get(), "CheckBoxLogOnPasswordVisible");
    // The mask box starts unticked and the entry starts with normal echo.
    ASSERT_FALSE(mask->isChecked());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    mask->click();
    // Ticking sets password echo and turns the input method off, while focus stays on the entry.
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(f->focusWidget(), edit);
    mask->click();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    // Unticking restores normal echo, but the input method stays off.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    // Masked or not, the entry unlocks.
    mask->click();
    // The third click masks the entry again; a masked entry still unlocks.
    EnterLogon(*f, "Secret12");
    EXPECT_TRUE(f->listUnlocked());
}

}  // namespace
}  // namespace bm
