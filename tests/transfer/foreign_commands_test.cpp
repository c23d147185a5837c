// The File menu's two commands for other programs' CSV files, as a user
// meets them in the real window: the guards, the confirmation, the rows
// appended to the register list, the list of rows left out, the file written.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "access/password_steps.h"
#include "sites/site_record.h"

namespace bm {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A browser export: two new rows, one row already in the list, one row
// without a password and one whose ID holds a blank.
const std::string kBrowserCsv =
    "name,url,username,password,note\r\n"
    "Gamma,https://gamma.example/,user3,Secret-3,\"line one\r\nline two\"\r\n"
    "Alpha,https://alpha.example/login,user1,pass1word,\"memo1\r\n有効期限: 26/12/31\"\r\n"
    ",https://www.delta.example/in,user4,Secret-4,\r\n"
    "Epsilon,,user5,,\r\n"
    "Zeta,,\"user 6\",Secret-6,\r\n";

// The helpers queue the answers that a command will read in order, one per dialog it is expected
// to open, and then trigger the menu action.
class ForeignCsvTest : public TransferWindowTest {
  protected:
    QString Marker() const { return T(TextId::EmptyFieldMark); }

    // The answers are for the take-out password prompt, the open-file dialog and, when given, the
    // confirmation. A nullopt answer stands for a cancelled dialog.
    void AddFrom(const std::optional<QString>& answer, const std::optional<QString>& name,
                 std::optional<bool> confirm = std::nullopt) {
        fp.dialogs.inputAnswers.push_back(answer);
        fp.dialogs.openAnswers.push_back(name);
        if (confirm) fp.dialogs.confirmAnswers.push_back(*confirm);
        f->MenuFileOpenForeign->trigger();
    }
    // Writing asks for the take-out password and a save-file name, but for no confirmation.
    void WriteFor(const std::optional<QString>& answer, const std::optional<QString>& name) {
        fp.dialogs.inputAnswers.push_back(answer);
        fp.dialogs.saveAnswers.push_back(name);
        f->MenuFileSaveForeign->trigger();
    }

    // Counts the recorded boxes of one kind; the tests clear the record between steps so the count
    // covers one step.
    int Count(ShownBox::Kind kind) const {
        int n = 0;
        for (const auto& b : fp.dialogs.shown) n += b.kind == kind;
        return n;
    }

    // A display line as the list shows it; "" stands for the marker.
    QString Shown(const QString& site, const QString& url, const QString& id, const QString& pw,
                  const QString& aux = {}, const QString& exp = {}) const {
        // An empty optional field shows as the empty-field mark. The order is expiration, site,
        // URL, ID, optional field, password, joined by tabs.
        auto m = [&](const QString& v) { return v.isEmpty() ? Marker() : v; };
        return QStringList{m(exp), site, m(url), id, m(aux), pw}.join(QLatin1Char('\t'));
    }
};

TEST_F(ForeignCsvTest, MenuItemsFollowTheImportAndTheExport) {
    QStringList names;
    for (QAction* a : f->MenuFileTop->actions()) names << a->objectName();
    const auto at = [&](const char* name) { return names.indexOf(QString::fromLatin1(name)); };
    // Each new command must sit right after the matching CSV command in the top File menu.
    EXPECT_EQ(at("MenuFileOpenForeign"), at("MenuFileOpenPassword") + 1);
    EXPECT_EQ(at("MenuFileSaveForeign"), at("MenuFileSavePassword") + 1);
    EXPECT_EQ(f->MenuFileOpenForeign->text(), QStringLiteral("他のソフトのCSVから追加..."));
    EXPECT_EQ(f->MenuFileSaveForeign->text(), QStringLiteral("他のソフト用にCSVで書き出す..."));
}

// ---------------------------------------------------------------------------
// Adding from another program's CSV

TEST_F(ForeignCsvTest, ConfirmedRowsAreAppendedAndNothingIsWritten) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    const std::string dataBefore = ReadBytes(fp.dataFile());
    WriteBytes(fp.path("chrome.csv"), kBrowserCsv);
    // kBrowserCsv yields two rows to add and three to skip: Alpha, already in the list; Epsilon,
    // with no password; and Zeta, whose ID holds a blank.
    AddFrom(kTakeOut, Path("chrome.csv"), true);

    // One box, before anything changed: counts and reasons, and where the list went.
    const QString list = Path("chrome.skipped.txt");
    // The skipped part gives the count 3, then one group per reason with its count, then where the
    // list was written. The confirmation gets the number to add, 2, and this part.
    const QString skippedPart =
        T(TextId::ForeignSkippedHead).arg(3) +
        T(TextId::ForeignSkippedGroup).arg(T(TextId::ForeignWhyDuplicate), QStringLiteral("1")) +
        T(TextId::ForeignSkippedGroup)
            .arg(T(TextId::ForeignWhyEmpty).arg(QStringLiteral("パスワード")),
                 QStringLiteral("1")) +
        T(TextId::ForeignSkippedGroup)
            .arg(T(TextId::ForeignWhySeparator).arg(QStringLiteral("ID（ ユーザ名 ）")),
                 QStringLiteral("1")) +
        T(TextId::ForeignSkippedListAt).arg(list);
    ASSERT_EQ(
        fp.dialogs.Messages(),
        std::vector<QString>{T(TextId::MsgForeignConfirm).arg(QStringLiteral("2"), skippedPart)});
    EXPECT_EQ(Count(ShownBox::Confirm), 1);

    std::vector<QString> after = before;
    after.push_back(Shown("Gamma", "https://gamma.example/", "user3", "Secret-3",
                          QStringLiteral("line　one／line　two")));
    after.push_back(
        Shown("www.delta.example", "https://www.delta.example/in", "user4", "Secret-4"));
    // Both lists take the rows and the list is marked changed, but the data file keeps its bytes
    // until the user saves.
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), after);
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite"), after);
    EXPECT_TRUE(f->listChanged());
    EXPECT_EQ(ReadBytes(fp.dataFile()), dataBefore);

    // The full list beside the source: row numbers, reasons, names and IDs, no password.
    const std::string skipped = ReadBytes(fp.path("chrome.skipped.txt"));
    EXPECT_TRUE(OnlyOwnerReadWrite(fp.path("chrome.skipped.txt")));
    const QString text = QString::fromUtf8(skipped.data(), static_cast<qsizetype>(skipped.size()));
    EXPECT_TRUE(text.startsWith(T(TextId::ForeignSkippedFileHead).arg(Path("chrome.csv"))));
    EXPECT_TRUE(text.contains(T(TextId::ForeignSkippedFileLine)
                                  .arg(QStringLiteral("4"), T(TextId::ForeignWhyDuplicate),
                                       QStringLiteral("Alpha"), QStringLiteral("user1"))));
    EXPECT_TRUE(text.contains(T(TextId::ForeignSkippedFileLine)
                                  .arg(QStringLiteral("7"),
                                       T(TextId::ForeignWhyEmpty).arg(QStringLiteral("パスワード")),
                                       QStringLiteral("Epsilon"), QStringLiteral("user5"))));
    // Zeta's ID is written with its blank. The loop then checks that no password, whether of a
    // skipped or an added row, appears anywhere in the list.
    EXPECT_TRUE(text.contains(QStringLiteral("user 6")));
    for (const char* secret : {"pass1word", "Secret-6", "Secret-3"})
        EXPECT_EQ(skipped.find(secret), std::string::npos) << secret;

    // Saved by the user, the new entries come back at the next start.
    SaveList(*f);
    auto g = NextStart();
    EXPECT_EQ(Lines(*g, "ListBoxTargetSite"), after);
}

TEST_F(ForeignCsvTest, AnsweringNoChangesNothing) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    WriteBytes(fp.path("in.csv"), "name,username,password\r\nGamma,user3,Secret-3\r\n");
    // With one row to add and none skipped, the confirmation's skipped part is empty. Answering no
    // then leaves both lists and the changed flag as they were.
    AddFrom(kTakeOut, Path("in.csv"), false);
    ASSERT_EQ(
        fp.dialogs.Messages(),
        std::vector<QString>{T(TextId::MsgForeignConfirm).arg(QStringLiteral("1"), QString())});
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite"), before);
    EXPECT_FALSE(f->listChanged());
    EXPECT_FALSE(fs::exists(fp.path("in.skipped.txt")));  // no row was left out
}

TEST_F(ForeignCsvTest, RefusalsOfTheAdd) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    WriteBytes(fp.path("in.csv"), "name,username,password\r\nGamma,user3,Secret-3\r\n");
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<QString> messages;
    } cases[] = {
        {"input tab",
         [&] {
             // The command works only on the register tab. The case switches back afterwards so
             // the later cases start from that tab.
             ShowInputTab(*f);
             f->MenuFileOpenForeign->trigger();
             ShowRegisterTab(*f);
         },
         {T(TextId::MsgRegisterTabOnly)}},
        {"wrong take-out password",
         [&] { AddFrom(QStringLiteral("takeout2"), Path("in.csv"), true); },
         {T(TextId::MsgTakeOutPasswordWrong)}},
        {"prompt cancelled", [&] { AddFrom(std::nullopt, Path("in.csv"), true); }, {}},
        {"file dialog cancelled", [&] { AddFrom(kTakeOut, std::nullopt, true); }, {}},
        {"unreadable file",
         [&] { AddFrom(kTakeOut, Path("missing.csv"), true); },
         {T(TextId::MsgImportFileUnreadable).arg(Path("missing.csv"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case clears the record of boxes and every answer queue, so an answer left unused by
        // one case cannot feed the next.
        fp.dialogs.Clear();
        fp.dialogs.inputAnswers.clear();
        fp.dialogs.openAnswers.clear();
        fp.dialogs.confirmAnswers.clear();
        c.act();
        EXPECT_EQ(fp.dialogs.Messages(), c.messages);
        EXPECT_EQ(Count(ShownBox::Confirm), 0);
        EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
        EXPECT_FALSE(f->listChanged());
    }
}

TEST_F(ForeignCsvTest, WithoutATakeOutPasswordNothingIsAsked) {
    // An empty take-out password makes both commands stop with one message, before even the
    // password prompt.
    Prepare(kFirst, QString());
    for (QAction* command : {f->MenuFileOpenForeign, f->MenuFileSaveForeign}) {
        fp.dialogs.Clear();
        command->trigger();
        EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgTakeOutPasswordNotSet)});
        EXPECT_EQ(fp.dialogs.shown.size(), 1u);
    }
}

TEST_F(ForeignCsvTest, FileWithoutAPasswordColumnIsRefusedWithItsColumns) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    const std::pair<std::string, QString> files[] = {
        {"Site,Login ID,Secret\r\na,b,c\r\n", QStringLiteral("Site、Login ID、Secret")},
        {"", T(TextId::ForeignNoColumns)},
    };
    for (const auto& [content, columns] : files) {
        WriteBytes(fp.path("in.csv"), content);
        fp.dialogs.Clear();
        AddFrom(kTakeOut, Path("in.csv"), true);
        EXPECT_EQ(fp.dialogs.Messages(),
                  std::vector<QString>{T(TextId::MsgForeignNoPasswordColumn).arg(columns)});
        EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
    }
}

TEST_F(ForeignCsvTest, NothingToAddIsSaidWithTheReasons) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    // Seven rows and none can be added. There are three non-login types, an empty password, an ID
    // with a blank, a password that begins with a quote once unquoted, and the Alpha row. The
    // message shows four reason groups, then ForeignSkippedMore with 1, then the list's path.
    WriteBytes(fp.path("in.csv"),
               "type,name,login_username,login_password\n"
               "card,Visa,,\nnote,Memo,,\nidentity,Me,,\nlogin,NoPass,u,\n"
               "login,Dup,\"a b\",p\nlogin,Q,u,\"\"\"p\"\nlogin,Alpha,user1,x\xF0\x9F\x98\x80\n");
    AddFrom(kTakeOut, Path("in.csv"), true);
    const QString part =
        T(TextId::ForeignSkippedHead).arg(7) +
        T(TextId::ForeignSkippedGroup).arg(T(TextId::ForeignWhyNotLogin), QStringLiteral("3")) +
        T(TextId::ForeignSkippedGroup)
            .arg(T(TextId::ForeignWhyEmpty).arg(QStringLiteral("パスワード")),
                 QStringLiteral("1")) +
        T(TextId::ForeignSkippedGroup)
            .arg(T(TextId::ForeignWhySeparator).arg(QStringLiteral("ID（ ユーザ名 ）")),
                 QStringLiteral("1")) +
        T(TextId::ForeignSkippedGroup)
            .arg(T(TextId::ForeignWhyLeadingQuote).arg(QStringLiteral("パスワード")),
                 QStringLiteral("1")) +
        T(TextId::ForeignSkippedMore).arg(1) +
        T(TextId::ForeignSkippedListAt).arg(Path("in.skipped.txt"));
    EXPECT_EQ(fp.dialogs.Messages(),
              std::vector<QString>{T(TextId::MsgForeignNothingToAdd).arg(part)});
    EXPECT_EQ(Count(ShownBox::Confirm), 0);
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
}

TEST_F(ForeignCsvTest, SkippedListThatCannotBeWrittenIsSaid) {
    Prepare(kFirst);
    // A folder already holds the skipped list's name, so the list cannot be written. Gamma is
    // still offered and X is skipped for its empty password, so there is exactly one box.
    fs::create_directories(fp.path("in.skipped.txt/occupied"));
    WriteBytes(fp.path("in.csv"), "name,username,password\r\nGamma,user3,Secret-3\r\nX,u,\r\n");
    AddFrom(kTakeOut, Path("in.csv"), false);
    const auto messages = fp.dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // Only the failure text before its %1 is compared, followed directly by the list's path.
    const QString failed = T(TextId::ForeignSkippedListFailed).section(QStringLiteral("%1"), 0, 0);
    EXPECT_TRUE(messages[0].contains(failed + Path("in.skipped.txt"))) << messages[0].toStdString();
}

// The register list holds at most 100 entries: a file that would pass the
// limit adds nothing; one that reaches it exactly is offered.
TEST_F(ForeignCsvTest, TheHundredEntryLimitHolds) {
    // The list starts with 98 entries. three.csv adds 3, because D has no ID and is skipped: 98 +
    // 3 = 101 is over 100, so it is refused with those numbers. two.csv reaches exactly 100 and is
    // offered.
    std::vector<Entry> many;
    for (int i = 0; i < 98; ++i)
        many.push_back(
            {QStringLiteral("Site%1").arg(i), "", QStringLiteral("u%1").arg(i), "pw", "", ""});
    Prepare(many);
    ASSERT_EQ(Lines(*f, "ListBoxRegisterSite").size(), 98u);
    WriteBytes(fp.path("three.csv"), "name,username,password\nA,a,p\nB,b,p\nC,c,p\nD,,p\n");
    AddFrom(kTakeOut, Path("three.csv"), true);
    EXPECT_EQ(fp.dialogs.Messages(),
              std::vector<QString>{T(TextId::MsgForeignTooMany).arg(3).arg(101).arg(100)});
    EXPECT_EQ(Count(ShownBox::Confirm), 0);
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite").size(), 98u);

    WriteBytes(fp.path("two.csv"), "name,username,password\nA,a,p\nB,b,p\n");
    fp.dialogs.Clear();
    AddFrom(kTakeOut, Path("two.csv"), true);
    EXPECT_EQ(Count(ShownBox::Confirm), 1);
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite").size(), 100u);
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite").size(), 100u);
}

// ---------------------------------------------------------------------------
// Writing a CSV other programs read

TEST_F(ForeignCsvTest, WritesUtf8WithCrLfAndTellsWhere) {
    Prepare(kFirst);
    // A .txt name is given, but the file is written with a .csv extension. Its path is then shown
    // and put on the clipboard.
    WriteFor(kTakeOut, Path("for-others.txt"));
    const std::string file = fp.path("for-others.csv");
    // Alpha's note keeps its CRLF inside quotes. The row without URL or note leaves both columns
    // empty.
    EXPECT_EQ(
        ReadBytes(file),
        "name,url,username,password,note\r\n"
        "Alpha,https://alpha.example/login,user1,pass1word,\"memo1\r\n有効期限: 26/12/31\"\r\n"
        "ベータ銀行,,user2,pass2word,\r\n");
    EXPECT_TRUE(OnlyOwnerReadWrite(file));
    EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgFileSavedLead) + "\r\n\r\n" +
                                                          Path("for-others.csv") + "\r\n\r\n" +
                                                          T(TextId::MsgFileNoteTrailer)});
    EXPECT_EQ(fp.clipboard.text, Path("for-others.csv"));

    // Read back into the same list, every row is already there.
    fp.dialogs.Clear();
    // Reading the written file back finds both rows already in the list, so nothing is offered and
    // the message counts two duplicates.
    AddFrom(kTakeOut, Path("for-others.csv"), true);
    EXPECT_EQ(Count(ShownBox::Confirm), 0);
    const auto messages = fp.dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(
        T(TextId::ForeignSkippedGroup).arg(T(TextId::ForeignWhyDuplicate), QStringLiteral("2"))));
}

TEST_F(ForeignCsvTest, RefusalsOfTheWrite) {
    Prepare(kFirst);
    // Another tab, or a wrong password: said, and no file asked for.
    ShowInputTab(*f);
    f->MenuFileSaveForeign->trigger();
    EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgRegisterTabOnly)});
    ShowRegisterTab(*f);
    fp.dialogs.Clear();
    WriteFor(QStringLiteral("takeout2"), Path("out.csv"));
    EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgTakeOutPasswordWrong)});
    // The wrong password stops the command before the save-file dialog, so no SaveFile box is
    // counted and no file appears.
    EXPECT_EQ(Count(ShownBox::SaveFile), 0);
    EXPECT_FALSE(fs::exists(fp.path("out.csv")));

    // A file that cannot be written is reported, never as saved.
    WriteBytes(fp.path("blocker"), "x");
    fp.dialogs.Clear();
    // The wrong-password run never opened the save dialog and left its answer queued. It is
    // cleared so that the new name is the one read.
    fp.dialogs.saveAnswers.clear();
    WriteFor(kTakeOut, Path("blocker/out.csv"));
    const auto messages = fp.dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(
        messages[0].startsWith(T(TextId::MsgFileWriteFailed).section(QStringLiteral("%1"), 0, 0)));
}

TEST_F(ForeignCsvTest, EmptyListWritesNothingWithoutAWord) {
    // There is no Prepare, so the register list is empty. The command ends before any prompt,
    // shows no box and writes no file.
    SetTakeOutPassword(*f, kTakeOut);
    ShowRegisterTab(*f);
    fp.dialogs.Clear();
    WriteFor(kTakeOut, Path("out.csv"));
    EXPECT_TRUE(fp.dialogs.shown.empty());
    EXPECT_FALSE(fs::exists(fp.path("out.csv")));
}

}  // namespace
}  // namespace bm
