// The input tab as a user works it: choosing a site, the captions the copy
// buttons then show, what each copies, Clear, and opening the site in the
// browser or the file explorer.
#include "input/input_tab.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QToolButton>

#include "sites/site_window.h"
#include "sites/sjis.h"
#include "sites/tab_stop_delegate.h"

namespace bm {
namespace {

using test::Sj;
using test::TypedEntry;

// The fixture adds six sites, then switches to the input tab. The order in SetUp fixes each site's
// list row, and Row names those rows.
class InputTabTest : public test::SiteWindowTest {
  protected:
    enum Row { kTwelve, kSix, kFour, kFtp, kPlain, kNoUrl };

    void SetUp() override {
        SiteWindowTest::SetUp();
        // The entries cover a twelve-byte password with a memo framed by full-width spaces, empty
        // aux and expiry fields, a scheme in capitals, an ftp address, an address without a scheme
        // and an empty URL.
        const TypedEntry entries[] = {
            {QStringLiteral("Twelve"), QStringLiteral("http://www.twelve.example.jp/login"),
             QStringLiteral("user12"), QStringLiteral("Abcdefghijkl"), QStringLiteral("　memo　"),
             QStringLiteral("30/01/01")},
            {QStringLiteral("Six"), QStringLiteral("https://six.example.jp"),
             QStringLiteral("user6"), QStringLiteral("Abc123"), QString(), QString()},
            {QStringLiteral("Four"), QStringLiteral("HTTP://WWW.FOUR.EXAMPLE.JP"),
             QStringLiteral("user4"), QStringLiteral("Ab12"), QStringLiteral("acct1234"),
             QString()},
            {QStringLiteral("Ftp"), QStringLiteral("ftp://files.example.jp/pub"),
             QStringLiteral("ftpuser"), QStringLiteral("ftppass1"), QString(), QString()},
            {QStringLiteral("Plain"), QStringLiteral("plain.example.jp"), QStringLiteral("plain"),
             QStringLiteral("plainpass"), QString(), QString()},
            {QStringLiteral("NoUrl"), QString(), QStringLiteral("nourl"),
             QStringLiteral("nourlpass"), QString(), QString()},
        };
        for (const TypedEntry& e : entries) Add(e);
        // The row count is asserted before any test selects by Row index, so the indices are known
        // to exist.
        ASSERT_EQ(InputList()->count(), 6);
        GoTo(f->PageControlLeftTab01Input);
        // Messages from the adding steps are dropped, so Messages() in each test sees only what
        // that test's own clicks produce.
        fp.dialogs.Clear();
    }
    QString Caption(const char* button) { return Button(button)->text(); }
    QStringList Captions() {
        // The order matches DefaultCaptions(), so the two lists compare element by element.
        return {Caption("btnUserName"), Caption("btnPassword"), Caption("btntAux"),
                Caption("btnURL")};
    }
    QStringList DefaultCaptions() {
        return {Msg(TextId::CaptionUserNameDefault), Msg(TextId::CaptionPasswordDefault),
                Msg(TextId::CaptionAuxDefault), Msg(TextId::CaptionUrlDefault)};
    }
    QToolButton* BrowserButton() { return Find<QToolButton>("btnInputIE"); }
};

TEST_F(InputTabTest, MaskedPasswordCaptionEndsOnAWholeCharacter) {
    // 4 and 2 bytes would cut "い" and "あ" in half.
    GoTo(f->PageControlLeftTab02Regster);
    // Added on the register tab after the fixture's six sites, these become rows 6 and 7 of the
    // input list.
    Add({QStringLiteral("Kana11"), QString(), QStringLiteral("k11"), QStringLiteral("aあいうえお"),
         QString(), QString()});
    Add({QStringLiteral("Kana7"), QString(), QStringLiteral("k7"), QStringLiteral("xあいう"),
         QString(), QString()});
    GoTo(f->PageControlLeftTab01Input);
    Select(InputList(), 6);
    // The password "aあいうえお" is 11 bytes, so 4 bytes would be shown. The fourth byte falls inside
    // "い", so only the 3 bytes of "aあ" are shown, followed by five '?'.
    EXPECT_EQ(Caption("btnPassword"), QStringLiteral(" aあ?????"));
    Select(InputList(), 7);
    // "xあいう" is 7 bytes, so 2 bytes would be shown, but the second byte is inside "あ", so only "x"
    // is shown, followed by four '?'.
    EXPECT_EQ(Caption("btnPassword"), QStringLiteral(" x????"));
    // No replacement character appears, which shows that no half of a double-byte character
    // reached the caption.
    EXPECT_FALSE(Caption("btnPassword").contains(QChar::ReplacementCharacter));
}

TEST_F(InputTabTest, ChoosingASiteShowsItsValuesOnTheButtonsWithThePasswordMasked) {
    Select(InputList(), kTwelve);
    EXPECT_EQ(Captions(),
              (QStringList{QStringLiteral(" user12"), QStringLiteral(" Abcd?????"),
                           QStringLiteral(" memo"), QStringLiteral(" twelve.example.jp/login")}));
    EXPECT_EQ(f->chosenSite().password, "Abcdefghijkl");

    Select(InputList(), kSix);
    // Six has an empty aux field, so the aux caption shows the empty-field mark after the leading
    // space.
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral(" user6"), QStringLiteral(" Ab????"),
                                       " " + Mark(), QStringLiteral(" six.example.jp")}));

    // A password of four bytes leaves its caption as it was; a scheme in
    // capitals stays in the URL caption.
    Select(InputList(), kFour);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral(" user4"), QStringLiteral(" Ab????"),
                                       QStringLiteral(" acct1234"),
                                       QStringLiteral(" HTTP://WWW.FOUR.EXAMPLE.JP")}));
    EXPECT_TRUE(Messages().empty());
    // Selecting a site alone never writes the clipboard.
    EXPECT_EQ(fp.clipboard.setCount, 0);
}

TEST_F(InputTabTest, CopyButtonsPutTheWholeValuesOnTheClipboard) {
    Select(InputList(), kTwelve);
    const struct {
        const char* button;
        QString text;
        bool secret;
    } cases[] = {
        {"btnUserName", QStringLiteral("user12"), false},
        {"btnPassword", QStringLiteral("Abcdefghijkl"),
         true},  // in clear, although the caption is masked
        {"btntAux", QStringLiteral("memo"), false},
        {"btnURL", QStringLiteral("http://www.twelve.example.jp/login"),
         false},  // scheme and www. kept
    };
    for (const auto& c : cases) {
        // The text is cleared before each click, so a value left by the previous button cannot
        // make the check pass.
        fp.clipboard.text.clear();
        Button(c.button)->click();
        EXPECT_EQ(fp.clipboard.text, c.text) << c.button;
        // Only the password is marked secret, and the full clear-text value is copied even though
        // the caption is masked.
        EXPECT_EQ(fp.clipboard.secret, c.secret) << c.button;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InputTabTest, WithoutASelectedLineNothingIsCopiedOrOpened) {
    // SetUp selects no line, so each copy button shows the no-selection message. The dialogs are
    // cleared on each pass so each click is checked for exactly one message.
    for (const char* b : {"btnUserName", "btnPassword", "btntAux", "btnURL"}) {
        fp.dialogs.Clear();
        Button(b)->click();
        EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgNoSiteSelected)}) << b;
    }
    fp.dialogs.Clear();
    BrowserButton()->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgNoSiteSelected)});
    EXPECT_EQ(fp.clipboard.setCount, 0);
    EXPECT_TRUE(fp.launcher.starts.empty());
    // Zero command lookups show that the no-selection check comes before the browser's command is
    // queried.
    EXPECT_EQ(fp.launcher.commandLookups, 0);
}

TEST_F(InputTabTest, ClearForgetsTheChoice) {
    Select(InputList(), kTwelve);
    Button("btnInputClear")->click();
    EXPECT_EQ(Captions(), DefaultCaptions());
    // The default captions also begin with a space, like the value captions.
    for (const QString& c : Captions()) EXPECT_TRUE(c.startsWith(QLatin1Char(' ')));
    EXPECT_EQ(f->chosenSite().id, "");
    EXPECT_EQ(f->chosenSite().password, "");
    EXPECT_EQ(f->chosenSite().url, "");
    EXPECT_EQ(f->chosenSite().aux, "");
    // Clear also removes the list's selection, so a copy click afterwards is refused like one made
    // before any choice.
    EXPECT_EQ(SelectedRow(InputList()), -1);
    Button("btnUserName")->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgNoSiteSelected)});
    EXPECT_EQ(fp.clipboard.setCount, 0);
}

TEST_F(InputTabTest, BlankAuxiliaryAndUrlShowTheDefaultCaptionAndCopyNothing) {
    // Stored by an earlier version of the list, not through the add button,
    // which would have put the marker in.
    const SiteRecord r{"Blank", "http://www.", "id", "password1", "e", Sj("　　")};
    // The record is written straight into the stored section before a new instance starts, so the
    // list that instance loads holds only this record.
    WriteSiteSection({StoredValue(r, f->recordKey(), f->fileStamp())});
    auto next = fp.Start();
    // Messages raised while starting up are dropped, so the final check covers only the clicks.
    fp.dialogs.Clear();
    auto* list = next->findChild<QListWidget*>(QStringLiteral("ListBoxTargetSite"));
    ASSERT_EQ(list->count(), 1);
    Select(list, 0);
    auto* aux = next->findChild<QPushButton*>(QStringLiteral("btntAux"));
    auto* url = next->findChild<QPushButton*>(QStringLiteral("btnURL"));
    EXPECT_EQ(aux->text(), next->Text(TextId::CaptionAuxDefault));
    EXPECT_EQ(url->text(), next->Text(TextId::CaptionUrlDefault));
    aux->click();
    // A blank aux copies nothing and shows no message.
    EXPECT_EQ(fp.clipboard.setCount, 0);
    url->click();  // the URL itself is not empty: it is copied as it stands
    EXPECT_EQ(fp.clipboard.text, QStringLiteral("http://www."));
    EXPECT_TRUE(fp.dialogs.Messages().empty());
}

TEST_F(InputTabTest, TheBrowserButtonOpensWebAddressesInTheBrowserAndFtpInTheExplorer) {
    const struct {
        Row row;
        QString program;
        QString parameter;
        bool maximized;
    } cases[] = {
        {kPlain, QStringLiteral("/usr/bin/firefox"), QStringLiteral("http://plain.example.jp"),
         true},
        {kSix, QStringLiteral("/usr/bin/firefox"), QStringLiteral("https://six.example.jp"), true},
        {kTwelve, QStringLiteral("/usr/bin/firefox"),
         QStringLiteral("http://www.twelve.example.jp/login"), true},
        {kFour, QStringLiteral("/usr/bin/firefox"),
         QStringLiteral("http://HTTP://WWW.FOUR.EXAMPLE.JP"), true},
        {kNoUrl, QStringLiteral("/usr/bin/firefox"), "http://" + Mark(), true},
        {kFtp, QStringLiteral("explorer.exe"), QStringLiteral("ftp://files.example.jp/pub"), false},
    };
    for (const auto& c : cases) {
        fp.launcher.starts.clear();
        // The counter is read before the click, so the difference counts only this click's
        // lookups.
        const int lookups = fp.launcher.commandLookups;
        Select(InputList(), c.row);
        BrowserButton()->click();
        // The test stops here if the count is wrong, because index 0 is read next.
        ASSERT_EQ(fp.launcher.starts.size(), 1u) << c.parameter.toStdString();
        EXPECT_EQ(fp.launcher.starts[0].program, c.program);
        EXPECT_EQ(fp.launcher.starts[0].parameter, c.parameter);
        EXPECT_EQ(fp.launcher.starts[0].maximized, c.maximized);
        // The explorer path never asks for the browser's command.
        EXPECT_EQ(fp.launcher.commandLookups - lookups,
                  c.program == QStringLiteral("explorer.exe") ? 0 : 1);
    }
    // No browser frame window: no maximize request.
    EXPECT_TRUE(fp.launcher.maximizeRequests.empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(fp.clipboard.setCount, 0);

    // Only when a browser frame window exists is one maximize request made, naming the frame's
    // window class.
    fp.launcher.frameExists = true;
    Select(InputList(), kPlain);
    BrowserButton()->click();
    EXPECT_EQ(fp.launcher.maximizeRequests, std::vector<QString>{QStringLiteral("IEFrame")});
}

TEST_F(InputTabTest, NothingOpensWithoutAQuotedBrowserCommand) {
    Select(InputList(), kPlain);
    // An empty command, an unquoted path and an unclosed quote all give no program path, so
    // nothing starts and no message appears.
    for (const QString& command : {QString(), QStringLiteral("/usr/bin/firefox %u"),
                                   QStringLiteral("\"/usr/bin/firefox %u")}) {
        fp.launcher.htmlCommand = command;
        BrowserButton()->click();
        EXPECT_TRUE(fp.launcher.starts.empty()) << command.toStdString();
    }
    EXPECT_TRUE(fp.launcher.maximizeRequests.empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InputTabTest, BothListsDrawTheirLinesInColumnsAndScrollSideways) {
    for (QListWidget* box : {InputList(), RegList()}) {
        auto* delegate = qobject_cast<TabStopDelegate*>(box->itemDelegate());
        ASSERT_NE(delegate, nullptr) << box->objectName().toStdString();
        QStyleOptionViewItem option;
        option.initFrom(box);
        // Each list's delegate reports a line at least kSiteListScrollExtent wide, which lets the
        // list scroll sideways.
        EXPECT_GE(delegate->sizeHint(option, box->model()->index(0, 0)).width(),
                  kSiteListScrollExtent);
    }
    // The layout and event processing run before the scroll range is read, so the range reflects
    // the wide lines.
    InputList()->doItemsLayout();
    QApplication::processEvents();
    EXPECT_GT(InputList()->horizontalScrollBar()->maximum(), 0);
}

TEST(TabStopLayout, FieldsStartAtTheNextStopBeyondTheTextBeforeThem) {
    // Dialog base unit 8: stops at 2, 70, 400, 800, 800, 1000, 4000 pixels.
    const std::vector<int> stops = TabStopDelegate::StopPixels(kSiteListTabStops, 8);
    EXPECT_EQ(stops, (std::vector<int>{2, 70, 400, 800, 800, 1000, 4000}));
    const struct {
        std::vector<int> widths;
        std::vector<int> starts;
    } cases[] = {
        {{64, 100, 200, 50, 30, 60}, {0, 70, 400, 800, 1000, 4000}},
        {{0, 10}, {0, 2}},                // an empty first field: the next starts at the first stop
        {{70, 10}, {0, 400}},             // text ending on a stop moves on to the next one
        {{500, 10, 10}, {0, 800, 1000}},  // a long field skips the stops it covers
        {{5000, 10}, {0, 5000}},          // beyond the last stop: right after the text
        {{42}, {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabStopDelegate::SegmentStarts(c.widths, stops), c.starts);
}

TEST_F(InputTabTest, ControlsAreLabelledAndReachableByKeyboard) {
    EXPECT_FALSE(BrowserButton()->accessibleName().isEmpty());
    EXPECT_FALSE(InputList()->accessibleName().isEmpty());
    auto* logon = Edit("EditLogoOnPassword");
    EXPECT_FALSE(logon->accessibleName().isEmpty());
    EXPECT_EQ(Find<QLabel>("Label43")->buddy(), logon);
    EXPECT_FALSE(Find<QGroupBox>("GroupBoxPCInfo")->isVisible());
    EXPECT_EQ(Find<QLabel>("LabelOwnrerKey")->text(), QStringLiteral("OwnrerKey"));

    std::vector<std::string> visited;
    QWidget* w = Button("btnClose");
    // The walk follows the focus chain from btnClose. It is capped at 100 steps and stops on
    // returning to the start or after 11 named widgets that take Tab focus.
    for (int i = 0; i < 100 && w; ++i) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
            visited.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
        if (w == Button("btnClose") || visited.size() == 11) break;
    }
    // The expected list fixes the keyboard order: the buttons first, then the logon password
    // controls, then the site list.
    EXPECT_EQ(visited,
              (std::vector<std::string>{"btnClose", "btnInputClear", "btnUserName", "btnPassword",
                                        "btntAux", "btnInputIE", "btnURL", "EditLogoOnPassword",
                                        "CheckBoxLogOnPasswordVisible",
                                        "CheckBoxLogOnPassWordLowercase", "ListBoxTargetSite"}));
}

TEST_F(InputTabTest, TheLeftPanelTakesTheStoredWidth) {
    // The input tab shows the stored size; a new data file stores panel width 230.
    EXPECT_EQ(f->size(), QSize(f->geometry().width, f->geometry().height));
    EXPECT_EQ(f->PanelWidth(), f->geometry().panelWidth);
    // The layout is processed before the panel's width is read, so the new 260-pixel width has
    // taken effect.
    f->SetPanelWidth(260);
    QApplication::processEvents();
    EXPECT_EQ(f->PanelWidth(), 260);
    EXPECT_EQ(Find<QWidget>("PanelTab01Input")->width(), 260);
}

}  // namespace
}  // namespace bm
