// The site list between the data file and the screen: a save and the
// listing at the next start, the stored entries the listing leaves out, and
// saves that cannot write (which must never be reported as saved).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCloseEvent>
#include <csignal>
#include <filesystem>

#include "platform/files.h"
#include "sites/site_list_box.h"
#include "sites/site_window.h"
#include "sites/sjis.h"

namespace bm {
namespace {

using test::DisplayLine;
using test::Sj;

class SiteListTest : public test::SiteWindowTest {
  protected:
    // Lines of both lists of a window.
    static QStringList RegisterLinesOf(TAMainForm& w) {
        return Lines(w.findChild<QListWidget*>(QStringLiteral("ListBoxRegisterSite")));
    }
    static QStringList InputLinesOf(TAMainForm& w) {
        return Lines(w.findChild<QListWidget*>(QStringLiteral("ListBoxTargetSite")));
    }
};

TEST_F(SiteListTest, ASavedListComesBackOnBothTabsAtTheNextStart) {
    AddNumbered(3);
    Add({QStringLiteral("楽天　市場"), QString(), QStringLiteral("花子"), QStringLiteral("ﾊﾟｽ123"),
         QString(), QString()});
    Button("btnRegsisterSave")->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgListSaved)});
    EXPECT_FALSE(f->listChanged());
    EXPECT_EQ(SiteKeys(), (std::vector<std::string>{"0", "1", "2", "3"}));
    // Every stored value is the 400-character Base64 text of a 300-byte record.
    for (const std::string& key : SiteKeys())
        EXPECT_EQ(ini::ReadSectionValue(fp.dataFile(), "Site", "", std::stoi(key)).size(), 400u);

    auto next = fp.Start();
    EXPECT_EQ(RegisterLinesOf(*next), Lines(RegList()));
    EXPECT_EQ(InputLinesOf(*next), Lines(RegList()));
    EXPECT_EQ(RegisterLinesOf(*next).last(),
              DisplayLine(Mark(), QStringLiteral("楽天　市場"), Mark(), QStringLiteral("花子"),
                          Mark(), QStringLiteral("ﾊﾟｽ123")));
    EXPECT_FALSE(next->recreateFlag());
    EXPECT_FALSE(next->listChanged());
    // A list that is not empty starts on the input tab.
    EXPECT_EQ(next->PageControlLeft->currentWidget(), next->PageControlLeftTab01Input);
}

TEST_F(SiteListTest, EachSaveRewritesTheSectionWholeWithFreshValues) {
    AddNumbered(3);
    Button("btnRegsisterSave")->click();
    const std::string first = ini::ReadSectionValue(fp.dataFile(), "Site", "", 0);
    Button("btnRegsisterSave")->click();
    EXPECT_NE(ini::ReadSectionValue(fp.dataFile(), "Site", "", 0), first);

    Select(RegList(), 0);
    Button("btnDelete")->click();
    Button("btnRegsisterSave")->click();
    EXPECT_EQ(SiteKeys(), (std::vector<std::string>{"0", "1"}));
    auto next = fp.Start();
    EXPECT_EQ(RegisterLinesOf(*next), Lines(RegList()));
}

// Deleting every line and saving removes the stored entries, after a
// question; No leaves everything as it was.
class EmptiedListSaveTest : public SiteListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptiedListSaveTest, AsksThenRemovesEveryStoredEntryOrChangesNothing) {
    const bool yes = GetParam();
    AddNumbered(2);
    Button("btnRegsisterSave")->click();
    const std::string saved = test::ReadBytes(fp.dataFile());
    const std::string safetyCopy = fp.path("Korvanblik121126.pbu");
    while (RegList()->count() > 0) {
        Select(RegList(), 0);
        Button("btnDelete")->click();
    }
    fp.dialogs.Clear();
    fp.dialogs.confirmAnswers = {yes};
    Button("btnRegsisterSave")->click();
    ASSERT_FALSE(fp.dialogs.shown.empty());
    EXPECT_EQ(fp.dialogs.shown[0].kind, test::ShownBox::Confirm);
    EXPECT_EQ(fp.dialogs.shown[0].text, Msg(TextId::MsgRemoveAllQuestion));
    if (!yes) {
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(f->listChanged());
        EXPECT_EQ(test::ReadBytes(fp.dataFile()), saved);
        EXPECT_FALSE(files::Exists(safetyCopy));
        EXPECT_EQ(RegisterLinesOf(*fp.Start()).size(), 2);
        return;
    }
    EXPECT_EQ(Messages(),
              (std::vector<QString>{Msg(TextId::MsgRemoveAllQuestion), Msg(TextId::MsgListSaved)}));
    EXPECT_FALSE(f->listChanged());
    EXPECT_TRUE(SiteKeys().empty());
    EXPECT_EQ(test::ReadBytes(safetyCopy), saved);
    EXPECT_EQ(std::filesystem::status(safetyCopy).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Everything but the entries is kept.
    const auto before = ini::IniDocument::Parse(saved);
    const auto after = ini::IniDocument::Parse(test::ReadBytes(fp.dataFile()));
    for (const char* key : {"1", "2", "3", "4", "5"})
        EXPECT_EQ(after.Get("LK", key), before.Get("LK", key));
    EXPECT_EQ(after.Get("FormPosition", "Width"), before.Get("FormPosition", "Width"));
    auto next = fp.Start();
    EXPECT_TRUE(RegisterLinesOf(*next).isEmpty());
    EXPECT_TRUE(InputLinesOf(*next).isEmpty());

    // Nothing shown and nothing stored: a save asks nothing.
    fp.dialogs.Clear();
    EXPECT_TRUE(f->btnRegsisterSaveClick());
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, EmptiedListSaveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

// Records this program did not write: a quoted field with a blank or a
// comma, or more fields than six. They are shown as they read; their save
// stops with the line named, and after a correction with the change button
// it goes through with every field whole.
struct ForeignRecord {
    const char* what;
    std::string fields;  // record text fields 1 to 7 and beyond; {owner} for field 3
    QString shown;       // its display line
};

void PrintTo(const ForeignRecord& c, std::ostream* os) {
    *os << c.what;
}

class ForeignRecordTest : public SiteListTest,
                          public ::testing::WithParamInterface<ForeignRecord> {};

TEST_P(ForeignRecordTest, IsShownWholeAndNeverSavedShifted) {
    const ForeignRecord& c = GetParam();
    AddNumbered(1);
    Button("btnRegsisterSave")->click();
    const std::string key = f->recordKey();
    std::string fields = c.fields;
    fields.replace(fields.find("{owner}"), 7, key + "^" + f->fileStamp());
    const std::string record = "HeadFillerXXXXXXX," + fields + ",tailFillerLetters";
    WriteSiteSection(
        {ini::ReadSectionValue(fp.dataFile(), "Site", "", 0), EncodeText(key, record)});

    f = fp.Start();
    ASSERT_EQ(RegisterLinesOf(*f).size(), 2);
    EXPECT_EQ(RegisterLinesOf(*f)[1], c.shown);
    const std::string stored = test::ReadBytes(fp.dataFile());

    fp.dialogs.Clear();
    GoTo(f->PageControlLeftTab02Regster);
    Button("btnRegsisterSave")->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgSaveLineUnreadable).arg(2)});
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), stored);

    // The user puts the fields right with the change button.
    Select(RegList(), 1);
    Fill({QStringLiteral("MyBank"), QStringLiteral("u.jp"), QStringLiteral("id1"),
          QStringLiteral("secret1"), QStringLiteral("memo"), QStringLiteral("e")});
    Button("btnRegisterCorrect")->click();
    fp.dialogs.Clear();
    Button("btnRegsisterSave")->click();
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgListSaved)});
    auto after = fp.Start();
    ASSERT_EQ(RegisterLinesOf(*after).size(), 2);
    EXPECT_EQ(RegisterLinesOf(*after)[1], QStringLiteral("e\tMyBank\tu.jp\tid1\tmemo\tsecret1"));
}

INSTANTIATE_TEST_SUITE_P(
    Records, ForeignRecordTest,
    ::testing::Values(ForeignRecord{"quoted site name with a blank",
                                    "e,\"My Bank\",{owner},u.jp,id1,memo,secret1",
                                    QStringLiteral("e\tMy Bank\tu.jp\tid1\tmemo\tsecret1")},
                      ForeignRecord{"seven fields", "e,Bank,{owner},u.jp,id1,memo,secret1,second7",
                                    QStringLiteral("e\tBank\tu.jp\tid1\tmemo\tsecret1\tsecond7")},
                      ForeignRecord{"quoted password with a comma",
                                    "e,Bank,{owner},u.jp,id1,memo,\"sec,ret\"",
                                    QStringLiteral("e\tBank\tu.jp\tid1\tmemo\tsec,ret")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SiteListTest, TheSaveLevelsTheInputList) {
    AddNumbered(3);
    Select(RegList(), 2);
    Button("btnRegsiterMoveUp")->click();
    ASSERT_NE(Lines(InputList()), Lines(RegList()));
    Button("btnRegsisterSave")->click();
    EXPECT_EQ(Lines(InputList()), Lines(RegList()));
}

TEST_F(SiteListTest, StoredEntriesOfAnotherKeyOrStampAreLeftOut) {
    const std::string key = f->recordKey();
    const std::string stamp = f->fileStamp();
    const SiteRecord mine{"Mine", "m.example.jp", "me", "pw1", "30/01/01", "x"};
    const SiteRecord other{"Other", "o.example.jp", "you", "pw2", "30/01/01", "y"};
    const QString mineLine = DisplayLine(QStringLiteral("30/01/01"), QStringLiteral("Mine"),
                                         QStringLiteral("m.example.jp"), QStringLiteral("me"),
                                         QStringLiteral("x"), QStringLiteral("pw1"));
    const struct {
        const char* what;
        std::string value;
    } cases[] = {
        // Written on another computer or by another login: does not decipher here.
        {"other key", StoredValue(other, "OTHERPCjiro", stamp)},
        // Not Base64 at all, or cut short.
        {"not base64", "!!!not-base64!!!"},
        {"bad length", StoredValue(other, key, stamp).substr(1)},
    };
    for (const auto& c : cases) {
        WriteSiteSection({StoredValue(mine, key, stamp), c.value, StoredValue(mine, key, stamp)});
        auto next = fp.Start();
        EXPECT_EQ(RegisterLinesOf(*next), (QStringList{mineLine, mineLine})) << c.what;
        EXPECT_EQ(InputLinesOf(*next), (QStringList{mineLine, mineLine})) << c.what;
        EXPECT_FALSE(next->recreateFlag()) << c.what;
    }

    // Right key, but made for another data file: left out, and the flag is set.
    const std::vector<std::string> withOtherStamp = {StoredValue(mine, key, stamp),
                                                     StoredValue(other, key, "1101010000"),
                                                     StoredValue(mine, key, stamp)};
    f->SetStoredList(withOtherStamp);
    f->ViewSiteList();
    EXPECT_EQ(Lines(RegList()), (QStringList{mineLine, mineLine}));
    EXPECT_EQ(Lines(InputList()), (QStringList{mineLine, mineLine}));
    EXPECT_TRUE(f->recreateFlag());
    // At a start the flag re-creates the data file, so nothing is listed.
    WriteSiteSection(withOtherStamp);
    auto next = fp.Start();
    EXPECT_TRUE(next->recreateFlag());
    EXPECT_TRUE(RegisterLinesOf(*next).isEmpty());
    EXPECT_TRUE(SiteKeys().empty());
}

TEST_F(SiteListTest, AnEntryWithoutAStampIsListedWhenItsKeyMatches) {
    const std::string key = f->recordKey();
    // A record whose owner field is the key alone: the composition with an
    // empty stamp leaves "key^"; cut the caret out of the text before enciphering.
    std::string record = MakeRegisterSet("Old", "o.jp", "id", "pw", "e", "a", kRecordTextMode, key,
                                         "", f->TextBytes(TextId::EmptyFieldMark));
    const std::size_t caret = record.find(key + "^");
    ASSERT_NE(caret, std::string::npos);
    record.erase(caret + key.size(), 1);
    WriteSiteSection({EncodeText(key, record)});
    auto next = fp.Start();
    EXPECT_EQ(
        RegisterLinesOf(*next),
        QStringList{DisplayLine(QStringLiteral("e"), QStringLiteral("Old"), QStringLiteral("o.jp"),
                                QStringLiteral("id"), QStringLiteral("a"), QStringLiteral("pw"))});
    EXPECT_FALSE(next->recreateFlag());
}

TEST_F(SiteListTest, ASaveWithoutTheDataFileIsReportedAndKeepsTheChange) {
    AddNumbered(2);
    ASSERT_TRUE(f->listChanged());
    ASSERT_EQ(std::remove(fp.dataFile().c_str()), 0);
    fp.dialogs.Clear();
    EXPECT_FALSE(f->btnRegsisterSaveClick());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], Msg(TextId::MsgDataFileMissing).arg(fromNativePath(fp.dataFile())));
    EXPECT_FALSE(fp.dialogs.Showed(Msg(TextId::MsgListSaved)));
    EXPECT_TRUE(f->listChanged());
    EXPECT_FALSE(files::Exists(fp.dataFile()));
}

// Makes every write of a regular file fail beyond `bytes` (even for root),
// as a full disk does, while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

  private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

TEST_F(SiteListTest, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
    AddNumbered(2);
    Button("btnRegsisterSave")->click();
    const std::string saved = test::ReadBytes(fp.dataFile());
    AddNumbered(3);
    fp.dialogs.Clear();
    {
        FileSizeLimit limit(512);
        EXPECT_FALSE(f->btnRegsisterSaveClick());
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(
        Messages()[0].startsWith(Msg(TextId::MsgSaveFailed).section(QStringLiteral("%1"), 0, 0)));
    EXPECT_TRUE(Messages()[0].contains(fromNativePath(fp.dataFile())));
    EXPECT_FALSE(fp.dialogs.Showed(Msg(TextId::MsgListSaved)));
    EXPECT_TRUE(f->listChanged());
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), saved);

    // Once the disk has room again the same list saves.
    fp.dialogs.Clear();
    EXPECT_TRUE(f->btnRegsisterSaveClick());
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgListSaved)});
    EXPECT_EQ(SiteKeys().size(), 5u);
}

TEST_F(SiteListTest, ClosingWithASaveThatFailsKeepsTheWindowOpen) {
    AddNumbered(1);
    fp.dialogs.confirmAnswers = {true};
    {
        FileSizeLimit limit(512);
        EXPECT_FALSE(f->close());
    }
    EXPECT_TRUE(f->isVisible());
    const std::vector<QString> shown = Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], Msg(TextId::MsgCloseQuestion));
    EXPECT_FALSE(fp.dialogs.Showed(Msg(TextId::MsgListSaved)));
    EXPECT_TRUE(f->listChanged());

    // A second try with room saves and closes.
    fp.dialogs.Clear();
    fp.dialogs.confirmAnswers = {true};
    EXPECT_TRUE(f->close());
    EXPECT_EQ(Messages(),
              (std::vector<QString>{Msg(TextId::MsgCloseQuestion), Msg(TextId::MsgListSaved)}));
    EXPECT_EQ(SiteKeys().size(), 1u);
}

TEST_F(SiteListTest, MoreThanAHundredLinesAreNotSaved) {
    AddNumbered(2);
    Button("btnRegsisterSave")->click();
    const std::string saved = test::ReadBytes(fp.dataFile());
    // Lines put in by other means than the add button (an import, say).
    const std::string line = f->RegisterLines()[0];
    for (int i = 0; i < 99; ++i) AppendSiteLine(RegList(), line);
    f->SetListChanged(true);
    fp.dialogs.Clear();
    EXPECT_FALSE(f->btnRegsisterSaveClick());
    EXPECT_EQ(Messages(), std::vector<QString>{Msg(TextId::MsgTooManyEntries).arg(100)});
    EXPECT_TRUE(f->listChanged());
    EXPECT_EQ(test::ReadBytes(fp.dataFile()), saved);
}

}  // namespace
}  // namespace bm
