// The main window's life as a user sees it: the start decision, the data
// file it writes, the sizes it takes, the close question and the menus of
// the window itself.
#include "app/main_window.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QAbstractSpinBox>
#include <QToolButton>

#include "codec/keyed_cipher.h"
#include "dialogs/about_box.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "store/data_file.h"
#include "store/ini_file.h"
#include "store/machine_identity.h"
#include "support/fake_platform.h"

namespace bm {
namespace {

using test::FakePlatform;

// Looks the child up by object name through the whole widget tree. A missing child records a
// non-fatal failure that carries the name, and the null pointer is still returned, so the test
// goes on.
template <typename T>
T* Find(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// QActions are QObject children of the window too, so the same name lookup finds menu commands
// such as MeneEditThisPosition.
QAction* Action(QWidget* w, const char* name) {
    return Find<QAction>(w, name);
}

// Gives the object name of the page now on screen, so tests can compare plain strings such as
// "PageControlLeftTab01Input" instead of widget pointers.
std::string CurrentPage(TAMainForm& f) {
    return f.PageControlLeft->currentWidget()->objectName().toStdString();
}

// Adds one entry with the register tab's initial texts and saves it.
void AddAndSave(TAMainForm& f) {
    // The register tab is put on screen before its buttons are looked up. A later test shows that
    // controls of a page not yet shown are absent from the tree.
    f.PageControlLeft->setCurrentWidget(f.PageControlLeftTab02Regster);
    Find<QPushButton>(&f, "btnRegister")->click();
    Find<QPushButton>(&f, "btnRegsisterSave")->click();
}

// Reads the bytes again on each call, so every check sees the file as it is on disk at that
// moment.
ini::IniDocument Doc(const std::string& path) {
    return ini::IniDocument::Parse(test::ReadBytes(path));
}

// Starts with no data file, so the window must create one, bind it to this machine and open on the
// register tab.
TEST(MainWindowStart, FirstStartCreatesTheBoundDataFileAndOpensTheRegisterTab) {
    FakePlatform fp;
    auto f = fp.Start();
    EXPECT_TRUE(f->startComplete());
    EXPECT_TRUE(f->listUnlocked());
    EXPECT_EQ(CurrentPage(*f), "PageControlLeftTab02Regster");
    EXPECT_EQ(f->width(), 1000);
    EXPECT_EQ(f->height(), 700);
    EXPECT_TRUE(fp.dialogs.shown.empty());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Brindlemoor（ MOLTK ）"));
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Find<QGroupBox>(f.get(), "GroupBoxLogonPassword")->isVisible());

    // ASSERT stops here if no file was written, so the parse below never runs on a missing path.
    ASSERT_TRUE(files::IsRegularFile(fp.dataFile()));
    const ini::IniDocument doc = Doc(fp.dataFile());
    // Exact order and set: a fresh file has no Site section yet.
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"FormPosition", "LK", "Settings"}));
    EXPECT_EQ(doc.Get("FormPosition", "Top"), "100");
    EXPECT_EQ(doc.Get("FormPosition", "PanelWidth"), "230");
    EXPECT_EQ(doc.Get("Settings", "PassWordLowercase"), "0");

    // The binding entries carry this machine's identity and the start stamp.
    const store::MachineIdentity id = store::ReadMachineIdentity(fp.identity);
    const std::string marker = f->TextBytes(TextId::NoPasswordMarker);
    // The stamp is the fake clock as YYMMDDhhmm. A later test sets 2026-12-13 10:30 and expects
    // "2612131030", so this one reads 2026-12-12 09:05.
    EXPECT_EQ(f->fileStamp(), "2612120905");
    // Five expected prefixes, one for each LK key from 1 to 5. Only these prefixes are compared;
    // the rest of each deciphered entry is left unchecked.
    const std::string expectFirst[] = {
        ",<" + marker + ">,{2612120905}",
        ",<" + marker + ">,",
        ",<" + id.productKey + "," + id.productName + "," + id.productId + ">,",
        ",<TESTPC>,",
        ",<taro>,",
    };
    // Each stored LK value must be 400 bytes and must decipher to 300. The comparison starts at
    // offset 17 and covers only the length of the expected prefix.
    for (int i = 0; i < 5; ++i) {
        const std::string raw = *doc.Get("LK", std::to_string(i + 1));
        EXPECT_EQ(raw.size(), 400u);
        const std::string plain = DecipherText(raw, kTextKeyWord);
        ASSERT_EQ(plain.size(), 300u);
        EXPECT_EQ(plain.substr(17, expectFirst[i].size()), expectFirst[i]) << i + 1;
    }
    // The stored product name has underscores where the platform name has blanks; the
    // changed-product test shows the same form for a new name.
    EXPECT_EQ(id.productName, "Debian_GNU/Linux_12_(bookworm)");
}

TEST(MainWindowStart, StoredLogonPasswordLocksTheList) {
    FakePlatform fp;
    {
        auto f = fp.Start();
        AddAndSave(*f);
        const auto id = store::ReadMachineIdentity(fp.identity);
        // Rewrites the binding entries with "secret1" as logon password and the current stamp, so
        // the stamp still matches and the next start finds a password.
        ASSERT_TRUE(store::PutIni(fp.dataFile(),
                                  store::ComposeBindingEntries("", "secret1", f->fileStamp(), id, f->Marks())));
    }
    // Clears the record of shown dialogs, so the checks below see only what the second start
    // shows.
    fp.dialogs.Clear();
    auto f = fp.Start();
    EXPECT_FALSE(f->listUnlocked());
    // While the list is locked the window takes the fixed 450x450 size, whatever size is stored.
    EXPECT_EQ(f->width(), 450);
    EXPECT_EQ(f->height(), 450);
    EXPECT_EQ(CurrentPage(*f), "PageControlLeftTab01Input");
    EXPECT_TRUE(Find<QGroupBox>(f.get(), "GroupBoxLogonPassword")->isVisible());
    // Both lists stay empty although one entry was saved; the entries appear only after unlocking.
    EXPECT_EQ(Find<QListWidget>(f.get(), "ListBoxTargetSite")->count(), 0);
    EXPECT_EQ(Find<QListWidget>(f.get(), "ListBoxRegisterSite")->count(), 0);
    EXPECT_EQ(f->logonPassword(), "secret1");

    // While locked every other tab leads back to the input tab.
    f->PageControlLeft->setCurrentWidget(f->PageControlLeftTab02Regster);
    // The tab-change handler sends any other tab back to the input tab while the list is locked.
    EXPECT_EQ(CurrentPage(*f), "PageControlLeftTab01Input");
    f->PageControlLeft->setCurrentWidget(f->PanelPageControlLeftTab03OwnPassword);
    EXPECT_EQ(CurrentPage(*f), "PageControlLeftTab01Input");
    EXPECT_EQ(f->width(), 450);

    // Saving the position is refused while locked.
    Action(f.get(), "MeneEditThisPosition")->trigger();
    // Showed searches all recorded dialogs for this text.
    EXPECT_TRUE(fp.dialogs.Showed(f->Text(TextId::MsgListLocked)));
}

TEST(MainWindowStart, AnotherLoginOnThisComputerEndsWithOneMessageAndTouchesNothing) {
    FakePlatform fp;
    fp.Start();
    // Kept so the file can be compared byte for byte after the refused start.
    const std::string before = test::ReadBytes(fp.dataFile());
    fp.identity.login = "hanako";
    fp.dialogs.Clear();
    auto f = fp.Start();
    // Lets queued events run before the end-at-start state and the window's visibility are
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(f->endedAtStart());
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(fp.dialogs.shown.size(), 1u);
    EXPECT_EQ(fp.dialogs.shown[0].kind, test::ShownBox::Information);
    EXPECT_EQ(fp.dialogs.shown[0].text, f->Text(TextId::MsgOtherLogin));
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), before);
}

// Only the old-named file exists, with no LK section. The start must end without a message and
// must not write any file.
TEST(MainWindowStart, FileWithoutBindingEntriesEndsSilently) {
    FakePlatform fp;
    const std::string bytes = "[FormPosition]\r\nTop=100\r\n[Settings]\r\nPassWordLowercase=1\r\n";
    test::WriteBytes(fp.path("KorvanblikOld.inf"), bytes);
    auto f = fp.Start();
    QApplication::processEvents();
    EXPECT_TRUE(f->endedAtStart());
    EXPECT_TRUE(fp.dialogs.shown.empty());
    EXPECT_EQ(test::ReadBytes(fp.path("KorvanblikOld.inf")), bytes);
    // Uses Exists rather than IsRegularFile, so any kind of entry at the data-file path fails the
    // check.
    EXPECT_FALSE(files::Exists(fp.dataFile()));  // no second data file made
}

TEST(MainWindowStart, ChangedProductValuesAreReportedAndTheStartGoesOn) {
    FakePlatform fp;
    fp.Start();
    // Only the product name changes after the first start; the login stays the same, so the start
    // must go on.
    fp.identity.product->name = "Debian GNU/Linux 13";
    fp.dialogs.Clear();
    auto f = fp.Start();
    EXPECT_FALSE(f->endedAtStart());
    EXPECT_TRUE(f->startComplete());
    ASSERT_EQ(fp.dialogs.shown.size(), 1u);
    EXPECT_EQ(fp.dialogs.shown[0].kind, test::ShownBox::Plain);
    const QString report = fp.dialogs.shown[0].text;
    // Checks the start of the report and one line that puts the new name beside the stored name.
    EXPECT_TRUE(report.startsWith(QStringLiteral("@@00 ->>\r\n\r\nDPK>>")));
    EXPECT_TRUE(report.contains(QStringLiteral("PN>>Debian_GNU/Linux_13    IniPN>>Debian_GNU/Linux_12_(bookworm)")));
}

TEST(MainWindowStart, GeometryDefaultsAndStoredSize) {
    FakePlatform fp;
    {
        auto f = fp.Start();
        AddAndSave(*f);
    }
    // Values below 1 count as missing.
    ASSERT_TRUE(ini::WriteValues(fp.dataFile(), "FormPosition",
                                 {{"Top", "0"}, {"Left", "-4"}, {"Width", "640"}, {"Height", "0"}, {"PanelWidth", "250"}}));
    auto f = fp.Start();
    // One saved entry means a list to choose from, so the start opens the input tab rather than
    // the register tab.
    EXPECT_EQ(CurrentPage(*f), "PageControlLeftTab01Input");  // a list to choose from
    EXPECT_EQ(f->geometry().top, 100);
    EXPECT_EQ(f->geometry().left, 100);
    EXPECT_EQ(f->width(), 640);
    EXPECT_EQ(f->height(), 300);
    EXPECT_EQ(f->geometry().panelWidth, 250);
    EXPECT_EQ(Find<QListWidget>(f.get(), "ListBoxTargetSite")->count(), 1);

    // Saving the position on the register tab stores the register tab's size...
    f->PageControlLeft->setCurrentWidget(f->PageControlLeftTab02Regster);
    // The register tab forces its own 1000x700 size over the stored 640 width.
    EXPECT_EQ(f->width(), 1000);
    Action(f.get(), "MeneEditThisPosition")->trigger();
    // The saved width is the window's current size, 1000, not the 640 it started with.
    EXPECT_EQ(Doc(fp.dataFile()).Get("FormPosition", "Width"), "1000");
    EXPECT_EQ(Doc(fp.dataFile()).Get("FormPosition", "Height"), "700");
    // Destroys the first window before the next start, so only one window is working on the data
    // file.
    f.reset();
    // ...and the next start opens the input tab at that size.
    auto g = fp.Start();
    EXPECT_EQ(CurrentPage(*g), "PageControlLeftTab01Input");
    EXPECT_EQ(g->width(), 1000);
    EXPECT_EQ(g->height(), 700);
}

TEST(MainWindowClose, UnsavedChangesAskBeforeClosing) {
    FakePlatform fp;
    auto f = fp.Start();
    // Nothing has changed, so close goes ahead without a question.
    f->close();  // nothing changed: no question
    EXPECT_TRUE(fp.dialogs.shown.empty());

    auto g = fp.Start();
    Find<QPushButton>(g.get(), "btnRegister")->click();
    ASSERT_TRUE(g->listChanged());
    const std::string before = test::ReadBytes(fp.dataFile());
    // Each confirm answer is taken in turn; false stands for No.
    fp.dialogs.confirmAnswers = {false};
    g->close();
    EXPECT_FALSE(g->isVisible());
    ASSERT_EQ(fp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fp.dialogs.Messages()[0], g->Text(TextId::MsgCloseQuestion));
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), before);  // No keeps the earlier records

    auto h = fp.Start();
    Find<QPushButton>(h.get(), "btnRegister")->click();
    fp.dialogs.confirmAnswers = {true};
    h->close();
    // Yes writes the list, so the Site section gains key 0 for the single entry.
    EXPECT_TRUE(Doc(fp.dataFile()).Get("Site", "0").has_value());  // Yes saves
}

TEST(MainWindowClose, SaveOnYesThatFailsKeepsTheWindowOpen) {
    FakePlatform fp;
    auto f = fp.Start();
    Find<QPushButton>(f.get(), "btnRegister")->click();
    fp.dialogs.confirmAnswers = {true};
    {
        // The limit is scoped to the braces, so only this close attempt meets the failing write.
        test::FileSizeLimit full(64);  // the disk is full: the save cannot be written
        f->close();
    }
    // A failed save keeps the window open and the list still marked as changed.
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->listChanged());
    EXPECT_FALSE(fp.dialogs.Showed(f->Text(TextId::MsgListSaved)));
    EXPECT_GE(fp.dialogs.Messages().size(), 2u);  // the question, then why nothing was saved
    // Answering No on the second close ends the window without saving.
    fp.dialogs.confirmAnswers = {false};
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST(MainWindowStart, ForeignStampRecreatesTheFileAfterKeepingACopy) {
    FakePlatform fp;
    {
        auto f = fp.Start();
        AddAndSave(*f);
    }
    // The same entries under another file stamp: the binding says 2001010101.
    {
        auto f = fp.Start();
        const auto id = store::ReadMachineIdentity(fp.identity);
        // Writes the same binding entries under stamp 2001010101, which differs from the file's
        // own stamp.
        ASSERT_TRUE(store::PutIni(fp.dataFile(), store::ComposeBindingEntries("", "", "2001010101", id, f->Marks())));
    }
    const std::string before = test::ReadBytes(fp.dataFile());
    // The new clock gives the backup name Korvanblik261213.pbu (YYMMDD) and the new stamp
    // 2612131030.
    fp.clock.now = {2026, 12, 13, 10, 30, 0};
    auto f = fp.Start();
    // The recreated file starts empty, so the saved entry survives only in the backup copy.
    EXPECT_EQ(Find<QListWidget>(f.get(), "ListBoxTargetSite")->count(), 0);
    EXPECT_EQ(test::ReadBytes(fp.path("Korvanblik261213.pbu")), before);
    const ini::IniDocument doc = Doc(fp.dataFile());
    EXPECT_FALSE(doc.HasSection("Site"));
    EXPECT_EQ(f->fileStamp(), "2612131030");
    EXPECT_EQ(CurrentPage(*f), "PageControlLeftTab02Regster");
}

TEST(MainWindowStart, LoginNameWithABlankKeepsItsEntries) {
    FakePlatform fp;
    fp.identity.login = "taro yamada";
    {
        auto f = fp.Start();
        // The record key is the computer name followed by the login, with the blank turned into an
        // underscore.
        EXPECT_EQ(f->recordKey(), "TESTPCtaro_yamada");
        AddAndSave(*f);
    }
    auto f = fp.Start();
    // The key is read back the same way it was written, so the start does not recreate the file
    // and the entry stays.
    EXPECT_FALSE(f->recreateFlag());
    EXPECT_EQ(Find<QListWidget>(f.get(), "ListBoxTargetSite")->count(), 1);
    EXPECT_TRUE(Doc(fp.dataFile()).Get("Site", "0").has_value());
}

TEST(MainWindowMenus, VersionCaptionAboutBoxAndRegisterTabOnlyCommands) {
    FakePlatform fp;
    auto f = fp.Start();
    Action(f.get(), "MenuOtherVersion")->trigger();
    // The version command appends the version, in brackets, to the caption.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Brindlemoor（ MOLTK ） - [ 12.11.26 ]"));

    Action(f.get(), "MenuOptherThisProgram")->trigger();
    ASSERT_EQ(fp.dialogs.shown.size(), 1u);
    // The About box is shown modally. The version label below is read from the box the window
    // keeps.
    EXPECT_EQ(fp.dialogs.shown[0].kind, test::ShownBox::Modal);
    EXPECT_EQ(f->AboutBox->LabelVersion->text(), QStringLiteral("12.11.26"));

    // The settings command works only on the register tab.
    f->PageControlLeft->setCurrentWidget(f->PageControlLeftTab01Input);
    // The box is ticked on the input tab, where the settings command is refused.
    Find<QCheckBox>(f.get(), "CheckBoxLogOnPassWordLowercase")->setChecked(true);
    const std::string before = test::ReadBytes(fp.dataFile());
    fp.dialogs.Clear();
    Action(f.get(), "MenuEditCheckBox")->trigger();
    // Exactly one message, and the file is unchanged.
    EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{f->Text(TextId::MsgRegisterTabOnly)});
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), before);
    f->PageControlLeft->setCurrentWidget(f->PageControlLeftTab02Regster);
    Action(f.get(), "MenuEditCheckBox")->trigger();
    // On the register tab the same command writes the ticked state as "1".
    EXPECT_EQ(Doc(fp.dataFile()).Get("Settings", "PassWordLowercase"), "1");

    // Menu captions in order, separators included.
    QStringList file;
    // Separators are recorded as "-" so that their positions are part of the comparison.
    for (QAction* a : f->MenuFileTop->actions()) file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(file,
              (QStringList{"-", "MenuFileBackup", "N3", "-", "MenuFileOpenPassword",
                           "MenuFileOpenForeign", "MenuFileSavePassword", "MenuFileSaveForeign",
                           "MenuFileSaveDummyCommnent", "-", "MenuFileClose"}));
    // The menu bar holds three top-level entries.
    EXPECT_EQ(f->MainMenu1->actions().size(), 3);
}

TEST(MainWindowMenus, ResetKeepsACopyAndStartsAfresh) {
    FakePlatform fp;
    auto f = fp.Start();
    AddAndSave(*f);
    const std::string before = test::ReadBytes(fp.dataFile());

    fp.dialogs.confirmAnswers = {false};
    // Action names are used exactly as the window defines them.
    Action(f.get(), "MenuEditInitiakize")->trigger();  // No: nothing happens
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), before);

    fp.dialogs.confirmAnswers = {true};
    Action(f.get(), "MenuEditInitiakize")->trigger();
    // The backup takes the fake clock's date 261212 in its name and holds the file exactly as it
    // was before the reset.
    EXPECT_EQ(test::ReadBytes(fp.path("Korvanblik261212.pbu")), before);
    const ini::IniDocument doc = Doc(fp.dataFile());
    EXPECT_FALSE(doc.HasSection("Site"));
    EXPECT_EQ(doc.Get("FormPosition", "Left"), "100");
    EXPECT_EQ(Find<QListWidget>(f.get(), "ListBoxRegisterSite")->count(), 0);
    EXPECT_EQ(f->x(), 300);
    EXPECT_EQ(f->y(), 100);
    EXPECT_EQ(f->width(), 1000);
    EXPECT_EQ(f->height(), 700);
    // The reset also clears the logon password in the window.
    EXPECT_TRUE(f->logonPassword().empty());
}

TEST(MainWindowStart, PagesNotShownFirstAreBuiltWhenShownAndWorkAsBuiltAtStart) {
    FakePlatform fp;
    {
        auto first = fp.Start();
        AddAndSave(*first);
    }
    auto f = fp.Start();
    ASSERT_EQ(CurrentPage(*f), "PageControlLeftTab01Input");
    // Only the page on screen has its controls; the register list, the
    // working copy of the site list, already holds the entries.
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("EditRegisterSiteName")), nullptr);
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("EditSettingLogOnPssword1")), nullptr);
    // The entries are already held before the register page has been built.
    EXPECT_EQ(f->RegisterLines().size(), 1u);

    // Shown through the tab bar: built, filled, sized and focused as the
    // tab-change handler leaves it.
    f->PageControlLeft->setCurrentWidget(f->PageControlLeftTab02Regster);
    auto* regList = Find<QListWidget>(f.get(), "ListBoxRegisterSite");
    auto* inputList = Find<QListWidget>(f.get(), "ListBoxTargetSite");
    ASSERT_EQ(regList->count(), 1);
    // Both lists show the same text for the entry.
    EXPECT_EQ(regList->item(0)->text(), inputList->item(0)->text());
    EXPECT_TRUE(f->PageControlLeftTab02Regster->isAncestorOf(regList));
    EXPECT_TRUE(regList->isVisible());
    EXPECT_EQ(f->focusWidget(), Find<QLineEdit>(f.get(), "EditRegisterSiteName"));
    EXPECT_EQ(f->width(), TAMainForm::kRegisterTabWidth);
    // TaroExample is the ID text the register tab starts with, saved by AddAndSave.
    regList->setCurrentRow(0);  // a click on the line fills the boxes
    EXPECT_EQ(Find<QLineEdit>(f.get(), "EditRegisterIDUser")->text(),
              QStringLiteral("TaroExample"));

    f->PageControlLeft->setCurrentWidget(f->PanelPageControlLeftTab03OwnPassword);
    EXPECT_EQ(f->focusWidget(), Find<QLineEdit>(f.get(), "EditSettingLogOnPssword1"));
    EXPECT_EQ(f->height(), TAMainForm::kPasswordTabHeight);
}

TEST(MainWindowStart, CommandsThatNeedAHiddenPageWorkBeforeItWasShown) {
    FakePlatform fp;
    {
        auto first = fp.Start();
        AddAndSave(*first);
    }
    auto f = fp.Start();
    // A line chosen on the register list fills the boxes of its page.
    Find<QListWidget>(f.get(), "ListBoxRegisterSite")->setCurrentRow(0);
    EXPECT_EQ(Find<QLineEdit>(f.get(), "EditRegisterIDUser")->text(),
              QStringLiteral("TaroExample"));
    // The About box is there for the menu command at once.
    Action(f.get(), "MenuOptherThisProgram")->trigger();
    // ASSERT stops the test before a null About box would be dereferenced.
    ASSERT_NE(f->AboutBox, nullptr);
    EXPECT_EQ(f->AboutBox->LabelVersion->text(), QStringLiteral("12.11.26"));
}

TEST(MainWindowAccessibility, EveryEditHasALabelAndEveryUncaptionedControlAName) {
    FakePlatform fp;
    auto f = fp.Start();
    // Every page as the user first sees it.
    for (int i = 0; i < f->PageControlLeft->count(); ++i) f->PageControlLeft->setCurrentIndex(i);
    const auto labels = f->findChildren<QLabel*>();
    // Linear search: true when any label in the window names this widget as its buddy.
    const auto hasBuddy = [&](QWidget* w) {
        for (QLabel* l : labels)
            if (l->buddy() == w) return true;
        return false;
    };
    int edits = 0;
    for (QLineEdit* e : f->findChildren<QLineEdit*>()) {
        // A spin box's own line edit is labelled through the spin box.
        QWidget* target = qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ? e->parentWidget() : e;
        EXPECT_TRUE(hasBuddy(target)) << target->objectName().toStdString();
        ++edits;
    }
    // A lower bound, so more edits on the pages do not fail the check.
    EXPECT_GE(edits, 12);  // six register boxes, four password entries, logon entry, length
    for (QListWidget* l : f->findChildren<QListWidget*>())
        EXPECT_FALSE(l->accessibleName().isEmpty()) << l->objectName().toStdString();
    // Tool buttons made by Qt itself are skipped: names starting with "qt_", or a parent that is a
    // tab bar.
    for (QToolButton* b : f->findChildren<QToolButton*>()) {
        // Qt's own helpers (the tab bar's scroll arrows, the menu bar's overflow button).
        if (b->objectName().startsWith(QLatin1String("qt_")) ||
            (b->parentWidget() && b->parentWidget()->inherits("QTabBar")))
            continue;
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
    }
    // The logon entry must have an accessible name as well as the buddy label checked in the loop
    // above.
    EXPECT_FALSE(Find<QLineEdit>(f.get(), "EditLogoOnPassword")->accessibleName().isEmpty());
}

}  // namespace
}  // namespace bm
