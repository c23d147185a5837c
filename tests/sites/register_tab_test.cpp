// The register tab as a user works it: typing an entry, adding, changing,
// deleting and reordering lines, the small copy / paste / clear buttons,
// Enter moving through the boxes, the password generator and the example
// entry, and the entries it refuses because they would not stay whole.
#include "sites/register_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <set>

#include "app/text_table.h"
#include "sites/entry_rules.h"
#include "sites/site_list_box.h"
#include "sites/site_window.h"
#include "sites/sjis.h"

namespace bm {
namespace {

using test::DisplayLine;
using test::TypedEntry;

// Builds on the shared site-window fixture, adding a reader for the six entry boxes and a plain
// entry that every cleaning step leaves alone.
class RegisterTabTest : public test::SiteWindowTest {
  protected:
    // A first start opens on the register tab with the initial texts.
    void SetUp() override {
        SiteWindowTest::SetUp();
        // Stops the test at once if the window did not open on the register tab, since each test
        // here works that tab's controls.
        ASSERT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab02Regster);
    }
    // The six boxes in form order: site name, URL, ID, password, auxiliary field, expiration;
    // tests compare whole lists against this order and index into it, so [0] is the site name and
    // [3] the password.
    QStringList Edits() {
        QStringList out;
        for (const char* name :
             {"EditRegisterSiteName", "EditRegisterURL", "EditRegisterIDUser",
              "EditRegisterPassword", "EditRegisterAux", "EditRegisterExpiration"})
            out << Edit(name)->text();
        return out;
    }
    // An entry with no blanks, separators, quotes or characters outside CP932, so add and change
    // store it as typed; refusal cases start from it and spoil one box.
    const TypedEntry kPlain{QStringLiteral("Shop"), QStringLiteral("shop.example.jp"),
                            QStringLiteral("taro"), QStringLiteral("secret1"),
                            QStringLiteral("memo"), QStringLiteral("30/12/31")};
};

TEST_F(RegisterTabTest, AddWithTheInitialTextsStoresThemAsAnEntry) {
    // The boxes start filled with the sample entry, and that text alone does not count as a change
    // to the list.
    EXPECT_EQ(Edits(), (QStringList{QStringLiteral("楽市楽座ショッピング"),
                                    QStringLiteral("https://www.rakuichi-rakuza.example.jp/"),
                                    QStringLiteral("TaroExample"), QStringLiteral("739104"),
                                    QStringLiteral("銀行の口座番号、２番目のパスワード、メモ等"),
                                    QStringLiteral("99/12/31")}));
    EXPECT_FALSE(f->listChanged());
    Button("btnRegister")->click();

    // DisplayLine takes the fields in list order, expiration, site name, URL, ID, auxiliary field,
    // password, which differs from the order of the boxes.
    const QString line = DisplayLine(
        QStringLiteral("99/12/31"), QStringLiteral("楽市楽座ショッピング"),
        QStringLiteral("https://www.rakuichi-rakuza.example.jp/"), QStringLiteral("TaroExample"),
        QStringLiteral("銀行の口座番号、２番目のパスワード、メモ等"), QStringLiteral("739104"));
    // One add puts the same line into the register list and the input tab's list.
    EXPECT_EQ(Lines(RegList()), QStringList{line});
    EXPECT_EQ(Lines(InputList()), QStringList{line});
    EXPECT_TRUE(f->listChanged());
    EXPECT_TRUE(Messages().empty());
    // The boxes keep their texts and nothing gets selected; adding again adds again.
    EXPECT_EQ(Edits()[0], QStringLiteral("楽市楽座ショッピング"));
    EXPECT_EQ(SelectedRow(RegList()), -1);
    // Adding checks no duplicates: the same boxes clicked twice give two lines.
    Button("btnRegister")->click();
    EXPECT_EQ(RegList()->count(), 2);
}

TEST_F(RegisterTabTest, AddRefusesAMissingRequiredField) {
    const struct {
        const char* edit;
        QString text;
    } cases[] = {
        {"EditRegisterSiteName", QStringLiteral("   ")},
        {"EditRegisterSiteName", QStringLiteral("　　")},
        {"EditRegisterSiteName", QStringLiteral(" 　 \t")},
        {"EditRegisterSiteName", QString()},
        {"EditRegisterIDUser", QStringLiteral("  ")},
        {"EditRegisterPassword", QStringLiteral(" 　 ")},
    };
    // Each case clears the messages and refills the plain entry, so only the one box spoiled in
    // that case can cause the refusal; blanks alone, ASCII, ideographic or with a tab, count the
    // same as an empty box.
    for (const auto& c : cases) {
        fp.dialogs.Clear();
        Fill(kPlain);
        Edit(c.edit)->setText(c.text);
        Button("btnRegister")->click();
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgAddIncomplete)}) << c.edit;
        EXPECT_EQ(RegList()->count(), 0);
        EXPECT_EQ(InputList()->count(), 0);
        EXPECT_FALSE(f->listChanged());
    }
}

TEST_F(RegisterTabTest, AddAndChangeCleanTheFieldsAsTheyShould) {
    Add({QStringLiteral("　Shop　Online　"), QStringLiteral(" shop. example.jp "),
         QStringLiteral("  taro "), QStringLiteral("a b"), QStringLiteral("memo　x"),
         QStringLiteral(" 30/12/31 ")});
    // Add: the site name loses blanks at the ends only (an ideographic space
    // inside stays), the ID is trimmed, the others lose every blank.
    EXPECT_EQ(Lines(RegList()),
              QStringList{DisplayLine(QStringLiteral("30/12/31"), QStringLiteral("Shop　Online"),
                                      QStringLiteral("shop.example.jp"), QStringLiteral("taro"),
                                      QStringLiteral("memox"), QStringLiteral("ab"))});

    // Selecting the line fills the boxes with it; Fill then overwrites them, so the change stores
    // only what is typed here.
    Select(RegList(), 0);
    Fill({QStringLiteral("Shop"), QStringLiteral("<x>"), QStringLiteral("taro"),
          QStringLiteral("a,b"), QStringLiteral("note　1"), QStringLiteral("<31/01/01>")});
    Button("btnRegisterCorrect")->click();
    // Change: tabs, blanks, commas and angle brackets go; ideographic spaces inside stay.
    const QString changed =
        DisplayLine(QStringLiteral("31/01/01"), QStringLiteral("Shop"), QStringLiteral("x"),
                    QStringLiteral("taro"), QStringLiteral("note　1"), QStringLiteral("ab"));
    EXPECT_EQ(Lines(RegList()), QStringList{changed});
    EXPECT_EQ(Lines(InputList()), QStringList{changed});
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgEntryChanged)});
}

TEST_F(RegisterTabTest, EmptyOptionalFieldsHoldTheMarkerAndShowItWhenClicked) {
    // The URL, auxiliary field and expiration are left empty or blank; each is stored as the
    // marker in the line.
    Add({QStringLiteral("A"), QString(), QStringLiteral("u"), QStringLiteral("p"),
         QStringLiteral("  "), QString()});
    EXPECT_EQ(Lines(RegList()),
              QStringList{DisplayLine(Mark(), QStringLiteral("A"), Mark(), QStringLiteral("u"),
                                      Mark(), QStringLiteral("p"))});
    // Clear empties all six boxes and drops the selection, while the list keeps its line.
    Button("btnRegisterClear")->click();
    EXPECT_EQ(Edits(), QStringList(6, QString()));
    EXPECT_EQ(SelectedRow(RegList()), -1);

    // Clicking the line shows the marker in the three optional boxes rather than empty text, so a
    // change made from here stores the marker again.
    Select(RegList(), 0);
    EXPECT_EQ(Edits(), (QStringList{QStringLiteral("A"), Mark(), QStringLiteral("u"),
                                    QStringLiteral("p"), Mark(), Mark()}));
}

// With no lines every button is a silent no-op, the tab does not switch, and the two buttons that
// apply the order and save are included.
TEST_F(RegisterTabTest, ChangeDeleteAndMovesNeedASelectedLine) {
    // An empty list: nothing happens, no message.
    for (const char* b :
         {"btnRegisterCorrect", "btnDelete", "btnRegsiterMoveUp", "btnRegsiterMoveDown",
          "btnRegsistertemporallyChange", "btnRegsisterSave"})
        Button(b)->click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab02Regster);

    AddNumbered(3);
    // The changed flag is reset after adding, so any later change to it could only come from the
    // buttons under test.
    f->SetListChanged(false);
    const QStringList before = Lines(RegList());
    // With lines present but none selected, change, delete and both moves answer with the
    // select-a-line message.
    for (const char* b :
         {"btnRegisterCorrect", "btnDelete", "btnRegsiterMoveUp", "btnRegsiterMoveDown"}) {
        fp.dialogs.Clear();
        Button(b)->click();
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgSelectLine)}) << b;
    }
    // A move past either end.
    const struct {
        int row;
        const char* button;
    } ends[] = {{0, "btnRegsiterMoveUp"}, {2, "btnRegsiterMoveDown"}};
    for (const auto& e : ends) {
        fp.dialogs.Clear();
        Select(RegList(), e.row);
        Button(e.button)->click();
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgSelectLine)}) << e.button;
        EXPECT_EQ(SelectedRow(RegList()), e.row);
    }
    // None of the refusals touched either list or the changed flag.
    EXPECT_EQ(Lines(RegList()), before);
    EXPECT_EQ(Lines(InputList()), before);
    EXPECT_FALSE(f->listChanged());
}

TEST_F(RegisterTabTest, ChangeReplacesTheSelectedLineInBothLists) {
    AddNumbered(3);
    f->SetListChanged(false);
    // Selecting row 1 loads its fields into the boxes, so editing one box and changing keeps the
    // other five as stored.
    Select(RegList(), 1);
    EXPECT_EQ(Edits()[0], QStringLiteral("Site1"));  // the click filled the boxes
    Edit("EditRegisterPassword")->setText(QStringLiteral("newpass"));
    Button("btnRegisterCorrect")->click();
    // AddNumbered gives line N the fields SiteN, siteN.example.jp, userN, auxN and expiration
    // 30/01/0N, as the expected lines show; only the password here is new.
    const QString changed = DisplayLine(QStringLiteral("30/01/01"), QStringLiteral("Site1"),
                                        QStringLiteral("site1.example.jp"), QStringLiteral("user1"),
                                        QStringLiteral("aux1"), QStringLiteral("newpass"));
    EXPECT_EQ(RegList()->item(1)->text(), changed);
    EXPECT_EQ(InputList()->item(1)->text(), changed);
    EXPECT_EQ(RegList()->count(), 3);
    EXPECT_TRUE(f->listChanged());

    // A required field emptied: the change-incomplete message, nothing changes.
    fp.dialogs.Clear();
    f->SetListChanged(false);
    // One space cleans to an empty ID, so the change is refused with the change-incomplete
    // message, not the add one, and the line keeps its earlier change.
    Edit("EditRegisterIDUser")->setText(QStringLiteral(" "));
    Button("btnRegisterCorrect")->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgChangeIncomplete)});
    EXPECT_EQ(RegList()->item(1)->text(), changed);
    EXPECT_FALSE(f->listChanged());
}

TEST_F(RegisterTabTest, DeleteSelectsTheLineAboveOrNothing) {
    AddNumbered(3);
    const QStringList all = Lines(RegList());
    // Deleting the last row selects the row now above it, and deletes without asking.
    Select(RegList(), 2);
    Button("btnDelete")->click();
    EXPECT_EQ(Lines(RegList()), (QStringList{all[0], all[1]}));
    EXPECT_EQ(Lines(InputList()), (QStringList{all[0], all[1]}));
    EXPECT_EQ(SelectedRow(RegList()), 1);
    EXPECT_TRUE(Messages().empty());  // no question asked

    Select(RegList(), 0);
    // Deleting row 0 has no line above it, so nothing stays selected.
    Button("btnDelete")->click();
    EXPECT_EQ(Lines(RegList()), QStringList{all[1]});
    EXPECT_EQ(SelectedRow(RegList()), -1);

    Select(RegList(), 0);
    Button("btnDelete")->click();
    EXPECT_EQ(RegList()->count(), 0);
    EXPECT_EQ(InputList()->count(), 0);
    EXPECT_EQ(SelectedRow(RegList()), -1);
    EXPECT_TRUE(f->listChanged());
}

TEST_F(RegisterTabTest, AMoveReordersTheRegisterListUntilTheNewOrderIsUsed) {
    AddNumbered(3);
    const QStringList all = Lines(RegList());
    f->SetListChanged(false);
    // A snapshot of the data file, to prove later that applying the new order writes nothing.
    const std::string fileBefore = test::ReadBytes(fp.dataFile());

    Select(RegList(), 1);
    // The moved line stays selected at its new row, and the move alone marks the list changed.
    Button("btnRegsiterMoveUp")->click();
    EXPECT_EQ(Lines(RegList()), (QStringList{all[1], all[0], all[2]}));
    EXPECT_EQ(SelectedRow(RegList()), 0);
    EXPECT_TRUE(f->listChanged());
    // The selected line, now at row 0, goes down two rows to the end.
    Button("btnRegsiterMoveDown")->click();
    Button("btnRegsiterMoveDown")->click();
    EXPECT_EQ(Lines(RegList()), (QStringList{all[0], all[2], all[1]}));
    EXPECT_EQ(SelectedRow(RegList()), 2);
    // The input tab still shows the old order.
    EXPECT_EQ(Lines(InputList()), all);

    f->SetListChanged(false);
    // Copies the register list's order into the input list and switches to the input tab with the
    // window at 500 by 300, leaving the changed flag unset and the file unchanged, with no
    // message.
    Button("btnRegsistertemporallyChange")->click();
    EXPECT_EQ(Lines(InputList()), (QStringList{all[0], all[2], all[1]}));
    EXPECT_EQ(f->PageControlLeft->currentWidget(), f->PageControlLeftTab01Input);
    EXPECT_EQ(f->size(), QSize(500, 300));
    EXPECT_FALSE(f->listChanged());
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), fileBefore);
    EXPECT_TRUE(Messages().empty());
}

// After a move the input list lags behind; change and delete bring it level
// first, so they act on the entry the user selected in both lists.
TEST_F(RegisterTabTest, ChangeAndDeleteAfterAMoveActOnTheSelectedEntryInBothLists) {
    AddNumbered(3);
    const QStringList all = Lines(RegList());
    Select(RegList(), 2);
    // Moving Site2 up leaves the input list in the old order, so row 1 now holds different entries
    // in the two lists.
    Button("btnRegsiterMoveUp")->click();  // Site0, Site2, Site1
    Select(RegList(), 1);
    // The boxes show the entry picked in the register list, Site2, not Site1, which the input list
    // still has at row 1.
    ASSERT_EQ(Edits()[0], QStringLiteral("Site2"));
    Edit("EditRegisterPassword")->setText(QStringLiteral("changed2"));
    Button("btnRegisterCorrect")->click();
    const QString changed = DisplayLine(QStringLiteral("30/01/02"), QStringLiteral("Site2"),
                                        QStringLiteral("site2.example.jp"), QStringLiteral("user2"),
                                        QStringLiteral("aux2"), QStringLiteral("changed2"));
    // The input list now equals the register list: the change replaced Site2 in both and brought
    // the input list into the new order.
    EXPECT_EQ(Lines(RegList()), (QStringList{all[0], changed, all[1]}));
    EXPECT_EQ(Lines(InputList()), Lines(RegList()));

    Select(RegList(), 2);
    Button("btnRegsiterMoveUp")->click();  // Site0, Site1, Site2'
    Select(RegList(), 1);
    // After the second move row 1 of the register list is Site1 while the input list still has the
    // changed Site2 there; Site1 is deleted from both.
    Button("btnDelete")->click();
    EXPECT_EQ(Lines(RegList()), (QStringList{all[0], changed}));
    EXPECT_EQ(Lines(InputList()), (QStringList{all[0], changed}));
}

TEST_F(RegisterTabTest, EnterMovesThroughTheSixBoxesInACycle) {
    // Activates the window so key clicks and focus changes act as they would for a user.
    f->activateWindow();
    // The site name appears again at the end, so the last step checks that Enter in the expiration
    // box wraps to the first box.
    const char* cycle[] = {"EditRegisterSiteName", "EditRegisterURL", "EditRegisterIDUser",
                           "EditRegisterPassword", "EditRegisterAux", "EditRegisterExpiration",
                           "EditRegisterSiteName"};
    for (std::size_t i = 0; i + 1 < std::size(cycle); ++i) {
        QLineEdit* from = Edit(cycle[i]);
        from->setFocus();
        const QString text = from->text();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), Edit(cycle[i + 1])) << cycle[i];
        // Enter only moves the focus; the box keeps its text.
        EXPECT_EQ(from->text(), text);
    }
    // Other keys stay in the box.
    QLineEdit* url = Edit("EditRegisterURL");
    url->setFocus();
    url->clear();
    QTest::keyClicks(url, "abc");
    EXPECT_EQ(url->text(), QStringLiteral("abc"));
    EXPECT_EQ(f->focusWidget(), url);
}

TEST_F(RegisterTabTest, SmallButtonsCopyPasteAndClearTheirBox) {
    // Each box's copy, paste and clear buttons, the clear one only where a box has it; secret
    // marks the one copy that should flag the clipboard as secret, the password's.
    const struct {
        const char* edit;
        const char* copy;
        const char* paste;
        const char* clear;  // nullptr: the box has none
        bool secret;
    } rows[] = {
        {"EditRegisterSiteName", "sbRegisterSitenameCOPY", "sbRegisterSitenamePaste", nullptr,
         false},
        {"EditRegisterURL", "sbRegisterURLCOPY", "sbRegisterURLPaste", "sbRegisterURLClear", false},
        {"EditRegisterIDUser", "sbRegisterIDUserCOPY", "sbRegisterIDUserPaste", nullptr, false},
        {"EditRegisterPassword", "sbRegisterPasswordCOPY", "sbRegisterPasswordPaste", nullptr,
         true},
        {"EditRegisterAux", "sbRegisterAuxCOPY", "sbRegisterAuxPaste", "sbRegisterAuxClear", false},
        {"EditRegisterExpiration", "sbRegisterExpirationCOPY", "sbRegisterExpirationPaste",
         "sbRegisterExpirationClear", false},
    };
    for (const auto& r : rows) {
        QLineEdit* e = Edit(r.edit);
        // Leading and trailing blanks and a comma are kept: copy takes the box exactly as it
        // stands, without the cleaning an add applies.
        e->setText(QStringLiteral(" whole text, 全部 "));
        Find<QToolButton>(r.copy)->click();
        EXPECT_EQ(fp.clipboard.text, QStringLiteral(" whole text, 全部 ")) << r.copy;
        EXPECT_EQ(fp.clipboard.secret, r.secret) << r.copy;

        fp.clipboard.text = QStringLiteral("pasted");
        Find<QToolButton>(r.paste)->click();
        EXPECT_EQ(e->text(), QStringLiteral("pasted")) << r.paste;
        fp.clipboard.text.clear();
        // Pasting an empty clipboard empties the box rather than leaving its text.
        Find<QToolButton>(r.paste)->click();
        EXPECT_EQ(e->text(), QString()) << r.paste;

        if (r.clear) {
            e->setText(QStringLiteral("x"));
            Find<QToolButton>(r.clear)->click();
            EXPECT_EQ(e->text(), QString()) << r.clear;
            // Clear also puts the keyboard focus back in its box.
            EXPECT_EQ(f->focusWidget(), e) << r.clear;
        }
    }
    // None of the small buttons marks the list changed or shows a message.
    EXPECT_FALSE(f->listChanged());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RegisterTabTest, GeneratedPasswordsFollowTheOptions) {
    // The length spin box starts at 18 within 0 to 100, the edit next to it shows the same value,
    // and type 0 is checked at the start.
    auto* length = Find<QSpinBox>("udLength");
    EXPECT_EQ(length->value(), 18);
    EXPECT_EQ(length->minimum(), 0);
    EXPECT_EQ(length->maximum(), 100);
    EXPECT_EQ(Edit("edtLength")->text(), QStringLiteral("18"));
    EXPECT_TRUE(Find<QRadioButton>("rbgPwdTypeItem0")->isChecked());

    // The characters each password type may use, indexed by the number in the radio button's name.
    const std::string typeAlphabets[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&@+-_*?=",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "0123456789",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"};
    // Lengths 0 and 100 are the ends of the spin box; the lowercase box is tried only with type 1,
    // letters only.
    const struct {
        int length;
        int type;
        bool lower;
    } cases[] = {{18, 0, false}, {0, 0, false},  {100, 0, false},
                 {40, 1, true},  {40, 2, false}, {40, 3, false}};
    for (const auto& c : cases) {
        length->setValue(c.length);
        Find<QRadioButton>(QStringLiteral("rbgPwdTypeItem%1").arg(c.type).toLatin1().constData())
            ->setChecked(true);
        Find<QCheckBox>("CheckBoxLowercase")->setChecked(c.lower);
        // The password box holds text beforehand, so a length of 0 proves the old text was
        // replaced, not kept.
        Edit("EditRegisterPassword")->setText(QStringLiteral("old"));
        Button("btnGeneratePassword")->click();
        const std::string word = Edit("EditRegisterPassword")->text().toStdString();
        EXPECT_EQ(word.size(), static_cast<std::size_t>(c.length));
        std::string allowed = typeAlphabets[c.type];
        // With the lowercase box checked, type 1 must give lowercase letters only, whatever case
        // its alphabet allows.
        if (c.lower) allowed = "abcdefghijklmnopqrstuvwxyz";
        EXPECT_EQ(word.find_first_not_of(allowed), std::string::npos) << word;
    }
    EXPECT_FALSE(f->listChanged());
}

TEST_F(RegisterTabTest, ExampleMenuFillsTheBoxesOnTheRegisterTabOnly) {
    // The expected texts are read from the program's text table as CP932 bytes and converted, so
    // the test holds whatever the example says.
    const QStringList example{fromCp932(TextTable::DecipherNow(TextId::ExampleSiteName)),
                              fromCp932(TextTable::DecipherNow(TextId::ExampleUrl)),
                              fromCp932(TextTable::DecipherNow(TextId::ExampleId)),
                              fromCp932(TextTable::DecipherNow(TextId::ExamplePassword)),
                              fromCp932(TextTable::DecipherNow(TextId::ExampleAux)),
                              fromCp932(TextTable::DecipherNow(TextId::ExampleExpiration))};
    for (const QString& text : example) EXPECT_FALSE(text.isEmpty());

    Fill(kPlain);
    // Triggered twice: a repeat refills the same texts over the plain entry, and the menu adds no
    // line or message by itself.
    f->MenuOtherExample->trigger();
    EXPECT_EQ(Edits(), example);
    f->MenuOtherExample->trigger();
    EXPECT_EQ(Edits(), example);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RegList()->count(), 0);
    EXPECT_FALSE(f->listChanged());

    // The example is an entry like any other.
    Button("btnRegister")->click();
    // The example stores like any typed entry; list order takes the box indexes as 5, 0, 1, 2, 4,
    // 3.
    EXPECT_EQ(Lines(RegList()), QStringList{DisplayLine(example[5], example[0], example[1],
                                                        example[2], example[4], example[3])});

    // On the other tabs: the message, and the boxes stay as they are.
    Fill(kPlain);
    // On the input tab and the own-password tab the menu shows the register-tab-only message each
    // time.
    for (QWidget* page : {f->PageControlLeftTab01Input, f->PanelPageControlLeftTab03OwnPassword}) {
        fp.dialogs.Clear();
        GoTo(page);
        ASSERT_EQ(f->PageControlLeft->currentWidget(), page);
        f->MenuOtherExample->trigger();
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgRegisterTabOnly)});
    }
    // The boxes still hold the plain entry filled before leaving the tab; the menu did not touch
    // them.
    EXPECT_EQ(Edits()[0], kPlain.siteName);
    EXPECT_EQ(Edits()[3], kPlain.password);
}

TEST_F(RegisterTabTest, SwitchingToTheTabEmptiesTheBoxesOnlyWhenTheListHasLines) {
    GoTo(f->PageControlLeftTab01Input);
    // With the list still empty, coming back to the tab keeps the sample texts.
    GoTo(f->PageControlLeftTab02Regster);
    EXPECT_EQ(Edits()[0], QStringLiteral("楽市楽座ショッピング"));
    Button("btnRegister")->click();
    GoTo(f->PageControlLeftTab01Input);
    GoTo(f->PageControlLeftTab02Regster);
    // Once the list has a line, coming back to the tab empties all six boxes.
    EXPECT_EQ(Edits(), QStringList(6, QString()));
}

// ---------------------------------------------------------------------------
// Entries that would not stay whole in the lists and the data file

TEST_F(RegisterTabTest, FieldsThatWouldSplitAreRefusedNamingTheField) {
    // One line gives the change cases something to select; after each refusal both lists and the
    // changed flag must be as they were here.
    AddNumbered(1);
    f->SetListChanged(false);
    const QStringList before = Lines(RegList());
    // Fields that add does not strip of blanks are tried with an ASCII space, the site name and
    // ID; an ideographic space inside the site name is kept, as the cleaning test shows. Fields
    // that lose every blank, URL, password, auxiliary field and expiration, are tried with commas
    // and tabs instead.
    const struct {
        bool change;
        const char* edit;
        QString text;
        TextId message;
        QString field;
    } cases[] = {
        {false, "EditRegisterSiteName", QStringLiteral("Shop Online"), TextId::MsgFieldHasSeparator,
         QStringLiteral("サイト名")},
        {false, "EditRegisterSiteName", QStringLiteral("Shop,Online"), TextId::MsgFieldHasSeparator,
         QStringLiteral("サイト名")},
        {false, "EditRegisterIDUser", QStringLiteral("taro yamada"), TextId::MsgFieldHasSeparator,
         QStringLiteral("ID（ ユーザ名 ）")},
        {false, "EditRegisterIDUser", QStringLiteral("taro\tyamada"), TextId::MsgFieldHasSeparator,
         QStringLiteral("ID（ ユーザ名 ）")},
        {false, "EditRegisterURL", QStringLiteral("shop.example.jp/?a=1,2"),
         TextId::MsgFieldHasSeparator, QStringLiteral("URL")},
        {false, "EditRegisterAux", QStringLiteral("a\tb"), TextId::MsgFieldHasSeparator,
         QStringLiteral("補助項目")},
        {false, "EditRegisterPassword", QStringLiteral("pa,ss"), TextId::MsgFieldHasSeparator,
         QStringLiteral("パスワード")},
        {false, "EditRegisterExpiration", QStringLiteral("30,12"), TextId::MsgFieldHasSeparator,
         QStringLiteral("パスワード有効期限")},
        {false, "EditRegisterSiteName", QStringLiteral("\"Shop"), TextId::MsgFieldLeadingQuote,
         QStringLiteral("サイト名")},
        {false, "EditRegisterPassword", QStringLiteral("\"pw\""), TextId::MsgFieldLeadingQuote,
         QStringLiteral("パスワード")},
        {true, "EditRegisterSiteName", QStringLiteral("Shop Online"), TextId::MsgFieldHasSeparator,
         QStringLiteral("サイト名")},
        {true, "EditRegisterIDUser", QStringLiteral("taro yamada"), TextId::MsgFieldHasSeparator,
         QStringLiteral("ID（ ユーザ名 ）")},
        {true, "EditRegisterURL", QStringLiteral("\"x"), TextId::MsgFieldLeadingQuote,
         QStringLiteral("URL")},
    };
    for (const auto& c : cases) {
        fp.dialogs.Clear();
        // Selecting loads the line into the boxes; Fill then replaces them with the plain entry
        // before one box is spoiled, so the change would touch row 0.
        if (c.change) Select(RegList(), 0);
        Fill(kPlain);
        Edit(c.edit)->setText(c.text);
        Button(c.change ? "btnRegisterCorrect" : "btnRegister")->click();
        // The message takes the field's label as its argument, so each case also checks which
        // field is named.
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(c.message).arg(c.field)})
            << c.text.toStdString();
        EXPECT_EQ(Lines(RegList()), before);
        EXPECT_EQ(Lines(InputList()), before);
        EXPECT_FALSE(f->listChanged());
    }
}

TEST_F(RegisterTabTest, TextTheCodePageCannotHoldIsRefusedNamingTheField) {
    // Runs once as an add to an empty list and once as a change of an added line; either way the
    // message names the field and the character CP932 cannot hold.
    for (const bool change : {false, true}) {
        if (change) {
            Add(kPlain);
            f->SetListChanged(false);
            Select(RegList(), 0);
        }
        const QStringList before = Lines(RegList());
        fp.dialogs.Clear();
        Fill(kPlain);
        Edit("EditRegisterAux")->setText(QStringLiteral("memo 😀"));
        Button(change ? "btnRegisterCorrect" : "btnRegister")->click();
        EXPECT_EQ(Messages(),
                  std::vector<QString>{Msg(TextId::MsgFieldNotCp932)
                                           .arg(QStringLiteral("補助項目"), QStringLiteral("😀"))});
        EXPECT_EQ(Lines(RegList()), before);
        EXPECT_FALSE(f->listChanged());
    }
}

TEST_F(RegisterTabTest, AnEntryTooLongForTheRecordIsRefusedWithTheExcess) {
    // The key and stamp come from the running window, so the room worked out here is the one the
    // add checks against.
    const std::string key = f->recordKey();
    const std::string stamp = f->fileStamp();
    ASSERT_EQ(stamp.size(), 10u);
    // Fields that fill the record text exactly: the password ends at its last byte.
    SiteRecord fits{"S", "u", "i", "p", "e", "a"};
    // RecordTextUsedBytes counts layout and key as well, so subtracting it from kRecordTextSize
    // leaves exactly the bytes still free.
    const std::size_t room = kRecordTextSize - RecordTextUsedBytes(fits, key, stamp);
    fits.aux += std::string(room, 'a');
    ASSERT_EQ(RecordTextUsedBytes(fits, key, stamp), kRecordTextSize);
    const TypedEntry entry{QStringLiteral("S"),
                           QStringLiteral("u"),
                           QStringLiteral("i"),
                           QStringLiteral("p"),
                           QString::fromStdString(fits.aux),
                           QStringLiteral("e")};
    Add(entry);
    ASSERT_EQ(RegList()->count(), 1);
    EXPECT_TRUE(Messages().empty());

    // One byte and forty bytes over the limit are both refused, and the message carries the exact
    // excess.
    for (const std::size_t extra : {std::size_t{1}, std::size_t{40}}) {
        fp.dialogs.Clear();
        TypedEntry longer = entry;
        longer.password += QString(static_cast<qsizetype>(extra), QLatin1Char('q'));
        Add(longer);
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgEntryTooLong).arg(extra)});
        EXPECT_EQ(RegList()->count(), 1);
    }
    // Double-byte characters count two bytes each.
    fp.dialogs.Clear();
    TypedEntry wide = entry;
    // A full-width S takes two bytes in CP932 where the ASCII one took one, so the entry is one
    // byte over.
    wide.siteName = QStringLiteral("Ｓ");
    Add(wide);
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgEntryTooLong).arg(1)});

    // The entry at the limit keeps its password whole through a save and the next start.
    Button("btnRegsisterSave")->click();
    // Saving and starting a new window reads the file back; the line must end with a tab and p, as
    // the password stands last in the line and was not cut short.
    auto next = fp.Start();
    auto* list = next->findChild<QListWidget*>(QStringLiteral("ListBoxRegisterSite"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("\tp")));
    EXPECT_EQ(list->item(0)->text(), RegList()->item(0)->text());
}

TEST_F(RegisterTabTest, TheHundredAndFirstEntryIsRefused) {
    // kMaxEntries lines fill the list to 100; adding one more is refused with 100 in the message,
    // and neither list grows.
    AddNumbered(static_cast<int>(kMaxEntries));
    ASSERT_EQ(RegList()->count(), 100);
    EXPECT_TRUE(Messages().empty());
    Add(kPlain);
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgTooManyEntries).arg(100)});
    EXPECT_EQ(RegList()->count(), 100);
    EXPECT_EQ(InputList()->count(), 100);

    // All hundred come back at the next start.
    fp.dialogs.Clear();
    Button("btnRegsisterSave")->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgListSaved)});
    auto next = fp.Start();
    // All hundred lines saved at the limit load again in the same order.
    EXPECT_EQ(next->RegisterLines(), f->RegisterLines());
}

TEST_F(RegisterTabTest, EveryBoxHasItsLabelAndTheKeyboardReachesEveryControl) {
    for (const char* edit :
         {"EditRegisterSiteName", "EditRegisterURL", "EditRegisterIDUser", "EditRegisterPassword",
          "EditRegisterAux", "EditRegisterExpiration", "edtLength"}) {
        bool labelled = false;
        // A box counts as labelled when some label's buddy is the box itself or a widget that
        // contains it.
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->buddy() == Edit(edit) || (l->buddy() && l->buddy()->isAncestorOf(Edit(edit))))
                labelled = true;
        EXPECT_TRUE(labelled) << edit;
    }
    // Every tool button on the register tab must carry an accessible name.
    for (QToolButton* b : f->PageControlLeftTab02Regster->findChildren<QToolButton*>())
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
    EXPECT_FALSE(RegList()->accessibleName().isEmpty());

    // Tab from the first button visits the controls in the order they stand.
    std::vector<std::string> visited;
    QWidget* w = Button("btnRegisterClose");
    // Walks the focus chain from the close button for at most 200 steps, stopping on return to the
    // start; only named widgets that accept Tab focus are recorded.
    for (int i = 0; i < 200 && w; ++i) {
        if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
            visited.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
        if (w == Button("btnRegisterClose")) break;
    }
    const std::vector<std::string> expected = {"btnRegisterClose",
                                               "btnRegisterClear",
                                               "btnRegister",
                                               "btnRegsisterSave",
                                               "btnRegisterCorrect",
                                               "btnDelete",
                                               "btnRegsistertemporallyChange",
                                               "EditRegisterSiteName",
                                               "sbRegisterSitenameCOPY",
                                               "sbRegisterSitenamePaste",
                                               "EditRegisterURL",
                                               "sbRegisterURLCOPY",
                                               "sbRegisterURLPaste",
                                               "sbRegisterURLClear",
                                               "EditRegisterIDUser",
                                               "sbRegisterIDUserCOPY",
                                               "sbRegisterIDUserPaste",
                                               "EditRegisterPassword",
                                               "sbRegisterPasswordCOPY",
                                               "sbRegisterPasswordPaste",
                                               "EditRegisterAux",
                                               "sbRegisterAuxCOPY",
                                               "sbRegisterAuxPaste",
                                               "sbRegisterAuxClear",
                                               "EditRegisterExpiration",
                                               "sbRegisterExpirationCOPY",
                                               "sbRegisterExpirationPaste",
                                               "sbRegisterExpirationClear",
                                               "btnGeneratePassword"};
    // Only the leading part of the chain must match the list in order; the controls after it are
    // only checked for being reachable.
    std::vector<std::string> firstPart;
    for (const std::string& name : visited) {
        if (firstPart.size() == expected.size()) break;
        firstPart.push_back(name);
    }
    EXPECT_EQ(firstPart, expected);
    const std::set<std::string> all(visited.begin(), visited.end());
    // The length box, the lowercase box, the first type button, the two move buttons and the list
    // must each appear somewhere in the chain.
    for (const char* later : {"udLength", "CheckBoxLowercase", "rbgPwdTypeItem0",
                              "btnRegsiterMoveUp", "btnRegsiterMoveDown", "ListBoxRegisterSite"})
        EXPECT_TRUE(all.count(later)) << later;
}

}  // namespace
}  // namespace bm
