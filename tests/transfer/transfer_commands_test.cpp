// The File menu's export, import and backup as a user meets them in the
// real window: the take-out prompt, the files written, the lists shown,
// the messages, and what the next start finds.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "access/password_steps.h"
#include "sites/site_record.h"

namespace bm {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The filter both the save and the open dialog must be given; the tests compare it with
// lastFilter.
const QString kFilter = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）|*.csv");

// The code page 932 bytes the export writes for s; value() assumes the conversion succeeded.
std::string Cp(const QString& s) {
    return toCp932(s).value();
}

// Helpers queue fake dialog answers, drive the menu actions and compose the exact messages and CSV
// text the window should produce.
class TransferTest : public TransferWindowTest {
  protected:
    // Bytes of the mark the export writes in place of an empty field.
    std::string Marker() const { return texts_.Bytes(TextId::EmptyFieldMark); }

    // The CSV line of each of kFirst, as the export writes it.
    std::vector<std::string> ExpectedCsvLines() const {
        // Field order is date, site, URL, ID, memo, password; the second entry has empty date, URL
        // and memo, so each shows the marker.
        const std::string m = Marker();
        return {
            "26/12/31,Alpha,https://alpha.example/login,user1,memo1,pass1word",
            m + "," + Cp(QStringLiteral("ベータ銀行")) + "," + m + ",user2," + m + ",pass2word"};
    }
    std::string ExpectedCsv() const {
        // A fixed "Password" header line, then each entry line, all ending in CR LF.
        std::string out = "Password\r\n";
        for (const auto& line : ExpectedCsvLines()) out += line + "\r\n";
        return out;
    }

    // Answers must be queued before triggering, because the fake dialogs take them in order; an
    // empty optional answers as a cancel.
    void Export(const std::optional<QString>& answer, const std::optional<QString>& name) {
        fp.dialogs.inputAnswers.push_back(answer);
        fp.dialogs.saveAnswers.push_back(name);
        f->MenuFileSavePassword->trigger();
    }
    // Same as Export, but the second answer feeds the open dialog.
    void Import(const std::optional<QString>& answer, const std::optional<QString>& name) {
        fp.dialogs.inputAnswers.push_back(answer);
        fp.dialogs.openAnswers.push_back(name);
        f->MenuFileOpenPassword->trigger();
    }

    // Lead, blank line, file name, blank line, trailer, all with CR LF breaks.
    QString SavedMessage(const QString& file) const {
        return T(TextId::MsgFileSavedLead) + "\r\n\r\n" + file + "\r\n\r\n" +
               T(TextId::MsgFileNoteTrailer);
    }
    QString BackupMessage(const QString& file) const {
        // Only what happened: the backup does not touch the clipboard.
        return fromCp932(TextTable::DecipherNow(TextId::MsgBackupLead)) + "\r\n\r\n" + file;
    }

    // Each matching box adds its bool as 0 or 1.
    int Count(ShownBox::Kind kind) const {
        int n = 0;
        for (const auto& b : fp.dialogs.shown) n += b.kind == kind;
        return n;
    }

    // The copy of the data file that an import makes before replacing the list.
    std::string SafetyCopy() const { return fp.path("Korvanblik121126.pbu"); }
};

// ---------------------------------------------------------------------------
// Export

TEST_F(TransferTest, ExportWritesTheHeaderAndTheDisplayLinesWithCrLf) {
    Prepare(kFirst);
    // A password copied as secret before the export, so the test can show the export replaces it.
    fp.clipboard.SetText(QStringLiteral("pass1word"), true);
    Export(kTakeOut, Path("out.csv"));

    const std::string file = fp.path("out.csv");
    EXPECT_EQ(ReadBytes(file), ExpectedCsv());
    EXPECT_TRUE(OnlyOwnerReadWrite(file));
    EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{SavedMessage(Path("out.csv"))});
    // The clipboard holds the file's full name, not the password copied before.
    EXPECT_EQ(fp.clipboard.text, Path("out.csv"));
    EXPECT_FALSE(fp.clipboard.secret);

    // One prompt, captioned and empty, then the save dialog with the filter.
    ASSERT_EQ(Count(ShownBox::Input), 1);
    // The prompt's caption is the first shown box's text.
    EXPECT_EQ(fp.dialogs.shown[0].text, QStringLiteral("持ち出しパスワード"));
    // The first prompt starts with no text.
    EXPECT_EQ(fp.dialogs.inputInitials, std::deque<QString>{QString()});
    EXPECT_EQ(fp.dialogs.lastFilter, kFilter);
    QLabel* notice = Find<QLabel>(f.get(), "LabelTakeOutPassword");
    EXPECT_FALSE(notice->isHidden());
    // After a correct answer the notice shows the take-out password between the markers.
    EXPECT_EQ(notice->text(), QStringLiteral("持ち出しパスワード＞＞takeout1＜＜"));
}

TEST_F(TransferTest, ExportTakesTheListAsShownIncludingUnsavedChanges) {
    Prepare(kFirst);
    // An entry added but not saved still appears as a third exported line.
    AddEntries(*f, {{"Gamma", "https://gamma.example/", "user3", "pass3word", "27/01/01", "x"}});
    fp.dialogs.Clear();
    Export(kTakeOut, Path("out.csv"));
    EXPECT_EQ(ReadBytes(fp.path("out.csv")),
              ExpectedCsv() + "27/01/01,Gamma,https://gamma.example/,user3,x,pass3word\r\n");
}

TEST_F(TransferTest, ExportNameGetsTheCsvExtension) {
    Prepare(kFirst);
    // An existing folder with a dot, so its dot is not taken as the file's extension.
    fs::create_directory(fp.path("dir.v2"));
    const std::pair<const char*, const char*> names[] = {
        {"plain.txt", "plain.csv"},           {"noext", "noext.csv"},
        {"upper.CSV", "upper.csv"},           {"dir.v2/inner", "dir.v2/inner.csv"},
        {"new/sub/made", "new/sub/made.csv"},  // missing folders are made
    };
    // Whatever was chosen, the file goes under the name with a lowercase ".csv", and the message
    // and clipboard name the written file, not the chosen one.
    for (const auto& [chosen, written] : names) {
        fp.dialogs.Clear();
        Export(kTakeOut, Path(chosen));
        EXPECT_EQ(ReadBytes(fp.path(written)), ExpectedCsv()) << chosen;
        EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{SavedMessage(Path(written))});
        EXPECT_EQ(fp.clipboard.text, Path(written));
    }
    // The chosen names themselves are never created.
    EXPECT_FALSE(fs::exists(fp.path("plain.txt")));
    EXPECT_FALSE(fs::exists(fp.path("noext")));
}

TEST_F(TransferTest, WithoutATakeOutPasswordNothingIsAsked) {
    // An empty second argument leaves no take-out password, so each command shows one message and
    // no prompt.
    Prepare(kFirst, QString());
    for (QAction* command : {f->MenuFileSavePassword, f->MenuFileOpenPassword}) {
        fp.dialogs.Clear();
        command->trigger();
        EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgTakeOutPasswordNotSet)});
        EXPECT_EQ(Count(ShownBox::Input), 0);
        EXPECT_EQ(fp.dialogs.shown.size(), 1u);
    }
}

TEST_F(TransferTest, ShortAnswerIsRefusedAndAskedAgainWithIt) {
    Prepare(kFirst);
    // "abcd" is refused as too short, as is "  ab  "; then a cancel ends the command. That gives
    // prompt, message, prompt, message, prompt.
    fp.dialogs.inputAnswers = {QStringLiteral("abcd"), QStringLiteral("  ab  "), std::nullopt};
    f->MenuFileSavePassword->trigger();
    ASSERT_EQ(fp.dialogs.shown.size(), 5u);
    const ShownBox::Kind kinds[] = {ShownBox::Input, ShownBox::Plain, ShownBox::Input,
                                    ShownBox::Plain, ShownBox::Input};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(fp.dialogs.shown[i].kind, kinds[i]) << i;
    EXPECT_EQ(fp.dialogs.shown[1].text, T(TextId::MsgPasswordTooShort));
    // Each re-prompt starts with the previous answer trimmed, "ab" rather than "  ab  ".
    EXPECT_EQ(fp.dialogs.inputInitials,
              (std::deque<QString>{QString(), QStringLiteral("abcd"), QStringLiteral("ab")}));
    // The label shows the answer as typed.
    EXPECT_EQ(Find<QLabel>(f.get(), "LabelTakeOutPassword")->text(),
              QStringLiteral("持ち出しパスワード＞＞  ab  ＜＜"));
}

// An answer the code page cannot hold cannot be the password: the user is
// told which character and asked again with what was typed.
TEST_F(TransferTest, AnswerWithAForeignCharacterIsAskedAgain) {
    Prepare(kFirst);
    // The emoji has no code page 932 form; the message names the field and that character.
    const QString typed = QStringLiteral("take\U0001F600out1");
    fp.dialogs.inputAnswers = {typed, std::nullopt};
    f->MenuFileSavePassword->trigger();
    EXPECT_EQ(fp.dialogs.Messages(),
              std::vector<QString>{T(TextId::MsgFieldNotCp932)
                                       .arg(QStringLiteral("持ち出しパスワード"),
                                            QStringLiteral("\U0001F600"))});
    // The re-prompt keeps exactly what was typed, and no save dialog follows.
    EXPECT_EQ(fp.dialogs.inputInitials, (std::deque<QString>{QString(), typed}));
    EXPECT_EQ(Count(ShownBox::SaveFile), 0);
}

TEST_F(TransferTest, BlanksAroundTheAnswerAreIgnored) {
    Prepare(kFirst, QStringLiteral("abcde"));
    // Blanks and a tab around "abcde" are trimmed before comparing.
    Export(QStringLiteral("   abcde \t"), Path("out.csv"));
    EXPECT_EQ(ReadBytes(fp.path("out.csv")), ExpectedCsv());
}

TEST_F(TransferTest, WrongOrGivenUpAnswersStopTheCommand) {
    Prepare(kFirst);
    for (QAction* command : {f->MenuFileSavePassword, f->MenuFileOpenPassword}) {
        // "TAKEOUT1" fails too, so the comparison keeps case.
        for (const QString& wrong : {QStringLiteral("takeout2"), QStringLiteral("TAKEOUT1")}) {
            fp.dialogs.Clear();
            // The correct second answer stays unused, since a wrong answer is not asked again.
            fp.dialogs.inputAnswers = {wrong, kTakeOut};
            command->trigger();
            EXPECT_EQ(fp.dialogs.Messages(),
                      std::vector<QString>{T(TextId::MsgTakeOutPasswordWrong)});
            EXPECT_EQ(Count(ShownBox::Input), 1);  // not offered again
            EXPECT_EQ(Count(ShownBox::SaveFile) + Count(ShownBox::OpenFile), 0);
        }
        // Cancelled, or nothing but blanks: given up without a word.
        for (const std::optional<QString>& answer :
             {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
            fp.dialogs.Clear();
            fp.dialogs.inputAnswers = {answer};
            command->trigger();
            EXPECT_TRUE(fp.dialogs.Messages().empty());
            EXPECT_EQ(fp.dialogs.shown.size(), 1u);
        }
    }
    // The wrong and given-up answers do not hide the notice again.
    EXPECT_FALSE(Find<QLabel>(f.get(), "LabelTakeOutPassword")->isHidden());
}

TEST_F(TransferTest, CancelledFirstPromptOnlyShowsTheNotice) {
    Prepare(kFirst);
    // A start without a stored take-out password had the notice hidden.
    QLabel* notice = Find<QLabel>(f.get(), "LabelTakeOutPassword");
    ASSERT_TRUE(notice->isHidden());
    // A cancel shows the notice but leaves its caption as it was and writes nothing.
    const QString caption = notice->text();
    Export(std::nullopt, Path("out.csv"));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), caption);
    EXPECT_FALSE(fs::exists(fp.path("out.csv")));
}

TEST_F(TransferTest, CommandsNeedTheRegisterTabAndEntries) {
    Prepare(kFirst);
    // Each of the three commands, on each non-register page, shows only MsgRegisterTabOnly, and
    // the backup file is never made.
    for (QAction* command : {f->MenuFileSavePassword, f->MenuFileOpenPassword, f->MenuFileBackup}) {
        for (QWidget* page :
             {f->PageControlLeftTab01Input, f->PanelPageControlLeftTab03OwnPassword}) {
            f->PageControlLeft->setCurrentWidget(page);
            fp.dialogs.Clear();
            command->trigger();
            EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgRegisterTabOnly)})
                << command->objectName().toStdString();
            EXPECT_EQ(fp.dialogs.shown.size(), 1u);
        }
    }
    EXPECT_FALSE(fs::exists(fp.path("Korvanblik261212.ibu")));
}

TEST_F(TransferTest, ExportThatCannotBeWrittenIsReportedNotSaved) {
    Prepare(kFirst);
    // A plain file where the export needs a folder.
    WriteBytes(fp.path("blocker"), "a file where a folder is needed");
    const QString names[] = {
        Path("blocker/out.csv"),            // the folder cannot be made
        QStringLiteral("file:///tmp/out"),  // refused by the name cleaning
    };
    // The text before the first "%1" placeholder, so the check holds whatever file and reason
    // follow.
    const QString lead = T(TextId::MsgFileWriteFailed).section(QStringLiteral("%1"), 0, 0);
    for (const QString& name : names) {
        fp.dialogs.Clear();
        Export(kTakeOut, name);
        const auto messages = fp.dialogs.Messages();
        ASSERT_EQ(messages.size(), 1u) << name.toStdString();
        EXPECT_TRUE(messages[0].startsWith(lead)) << messages[0].toStdString();
        EXPECT_FALSE(messages[0].startsWith(T(TextId::MsgFileSavedLead)));
    }
    // The blocking file is untouched by either failed export.
    EXPECT_EQ(ReadBytes(fp.path("blocker")), "a file where a folder is needed");
}

// ---------------------------------------------------------------------------
// Import

TEST_F(TransferTest, ExportThenImportGivesTheSameListNowAndAfterRestart) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    Export(kTakeOut, Path("out.csv"));
    // Change the list and save, so the import has something to replace.
    AddEntries(*f, {{"Gamma", "", "user3", "pass3word", "", ""}});
    // The saved data file now holds Gamma but not Delta; the safety copy should match exactly
    // this.
    SaveList(*f);
    const std::string fileBefore = ReadBytes(fp.dataFile());
    AddEntries(*f, {{"Delta", "", "user4", "pass4word", "", ""}});  // not saved
    ASSERT_TRUE(f->listChanged());

    fp.dialogs.Clear();
    Import(kTakeOut, Path("out.csv"));
    // A good import shows no message at all.
    EXPECT_TRUE(fp.dialogs.Messages().empty());
    EXPECT_EQ(fp.dialogs.lastFilter, kFilter);
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite"), before);
    // The import replaces the list but keeps the unsaved-changes flag set by the Delta entry.
    EXPECT_TRUE(f->listChanged());  // the import leaves the flag alone
    // The safety copy is the data file as it was before.
    EXPECT_EQ(ReadBytes(SafetyCopy()), fileBefore);
    EXPECT_TRUE(OnlyOwnerReadWrite(SafetyCopy()));

    // Declining to save on close proves the imported list reached the data file through the import
    // itself.
    fp.dialogs.confirmAnswers = {false};  // do not save the changes on close
    auto g = NextStart();
    EXPECT_EQ(Lines(*g, "ListBoxTargetSite"), before);
}

TEST_F(TransferTest, HeaderOnlyOrEmptyFileLeavesTheDataFileAlone) {
    // Header with line end, nothing at all, and header without line end are all imports of no
    // entries.
    for (const std::string& content :
         {std::string("Password\r\n"), std::string(), std::string("Password")}) {
        SCOPED_TRACE(content);
        // Each round restarts from a fresh data file so earlier rounds leave no trace.
        f.reset();
        fs::remove(fp.dataFile());
        fs::remove(SafetyCopy());
        f = fp.Start();
        Prepare(kFirst);
        const auto before = Lines(*f, "ListBoxTargetSite");
        const std::string fileBefore = ReadBytes(fp.dataFile());
        WriteBytes(fp.path("in.csv"), content);
        Import(kTakeOut, Path("in.csv"));
        EXPECT_TRUE(fp.dialogs.Messages().empty());
        // With no entries the data file is not rewritten, though the on-screen lists are emptied.
        EXPECT_EQ(ReadBytes(fp.dataFile()), fileBefore);
        // The lists on screen are emptied; the entries return at the next start.
        EXPECT_TRUE(Lines(*f, "ListBoxRegisterSite").empty());
        EXPECT_TRUE(Lines(*f, "ListBoxTargetSite").empty());
        auto g = NextStart();
        EXPECT_EQ(Lines(*g, "ListBoxTargetSite"), before);
        // Keeps the restarted window as f for the next round and for TearDown.
        f = std::move(g);
    }
}

TEST_F(TransferTest, UnexpectedFirstLineWarnsAndStillImports) {
    Prepare(kFirst);
    // An unexpected header is warned about but not treated as data, so only the two following
    // lines become entries.
    std::string content = "Site,Url,Id\n";  // lone LF line ends too
    for (const auto& line : ExpectedCsvLines()) content += line + "\n";
    content.pop_back();  // the last line without an end
    WriteBytes(fp.path("in.csv"), content);
    AddEntries(*f, {{"Gamma", "", "user3", "pass3word", "", ""}});
    SaveList(*f);
    fp.dialogs.Clear();
    Import(kTakeOut, Path("in.csv"));
    EXPECT_EQ(fp.dialogs.Messages(), std::vector<QString>{T(TextId::MsgCsvHeaderUnexpected)});
    const auto lines = Lines(*f, "ListBoxRegisterSite");
    ASSERT_EQ(lines.size(), 2u);
    // The list shows the CSV fields in the same order, separated by tabs.
    EXPECT_EQ(
        lines[0],
        QStringLiteral("26/12/31\tAlpha\thttps://alpha.example/login\tuser1\tmemo1\tpass1word"));
    auto g = NextStart();
    EXPECT_EQ(Lines(*g, "ListBoxTargetSite"), lines);
}

TEST_F(TransferTest, CrAndCrLfLineEndsAreRead) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    const auto csv = ExpectedCsvLines();
    // Lone CR after the header and the last line, CR LF between; both entries must come back.
    WriteBytes(fp.path("in.csv"), "Password\r" + csv[0] + "\r\n" + csv[1] + "\r");
    AddEntries(*f, {{"Gamma", "", "user3", "pass3word", "", ""}});
    Import(kTakeOut, Path("in.csv"));
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
}

// Every line is checked before anything changes; a bad one is named and
// nothing changes: lists, data file, and no safety copy.
TEST_F(TransferTest, BadLineChangesNothingAndIsNamed) {
    Prepare(kFirst);
    const std::string good = ExpectedCsvLines()[0];
    const std::string tooLongPassword(300, 'x');
    SiteRecord longRecord{
        "Alpha", "https://alpha.example/login", "user1", tooLongPassword, "26/12/31", "memo1"};
    const std::size_t excess =
        RecordTextUsedBytes(longRecord, f->recordKey(), f->fileStamp()) - kRecordTextSize;
    std::string hundredAndOne;
    // One line past the limit of entries that the final part of the test shows is accepted.
    for (int i = 0; i < 101; ++i) hundredAndOne += good + "\r\n";

    struct Case {
        const char* what;
        std::string body;  // lines after the header
        int line;
        QString message;
    };
    const Case cases[] = {
        {"five fields", good + "\r\n" + "a,b,c,d,e\r\n", 3,
         T(TextId::ImportWhatFieldCount).arg(5).arg(6)},
        {"seven fields", "26/12/31,Al,pha,url,id,aux,pw\r\n", 2,
         T(TextId::ImportWhatFieldCount).arg(7).arg(6)},
        {"empty line", good + "\r\n\r\n" + good + "\r\n", 3,
         T(TextId::ImportWhatFieldCount).arg(0).arg(6)},
        {"empty site name", good + "\r\n" + Marker() + ",,u,id,aux,pw\r\n", 3,
         T(TextId::ImportWhatEmpty).arg(QStringLiteral("サイト名"))},
        {"empty password", "e,s,u,id,aux,\r\n", 2,
         T(TextId::ImportWhatEmpty).arg(QStringLiteral("パスワード"))},
        {"blank inside", "e,Al pha,u,id,aux,pw\r\n", 2,
         T(TextId::ImportWhatSeparator).arg(QStringLiteral("サイト名"))},
        {"tab inside", "e,s,u,i\td,aux,pw\r\n", 2,
         T(TextId::ImportWhatSeparator).arg(QStringLiteral("ID（ ユーザ名 ）"))},
        {"leading quote", "e,s,\"u,id,aux,pw\r\n", 2,
         T(TextId::ImportWhatLeadingQuote).arg(QStringLiteral("URL"))},
        {"not code page 932", "e,s,u,id,a\xFD,pw\r\n", 2,
         T(TextId::ImportWhatInvalidText).arg(QStringLiteral("補助項目"))},
        {"too long",
         "26/12/31,Alpha,https://alpha.example/login,user1,memo1," + tooLongPassword + "\r\n", 2,
         T(TextId::ImportWhatTooLong).arg(excess)},
        {"101 entries", hundredAndOne, 102,
         T(TextId::ImportWhatTooManyEntries).arg(static_cast<int>(kMaxEntries))},
    };
    const auto listBefore = Lines(*f, "ListBoxRegisterSite");
    const std::string fileBefore = ReadBytes(fp.dataFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(fp.path("bad.csv"), "Password\r\n" + c.body);
        fp.dialogs.Clear();
        Import(kTakeOut, Path("bad.csv"));
        EXPECT_EQ(fp.dialogs.Messages(),
                  std::vector<QString>{
                      T(TextId::MsgImportBadLine).arg(QString::number(c.line), c.message)});
        EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), listBefore);
        EXPECT_EQ(Lines(*f, "ListBoxTargetSite"), listBefore);
        EXPECT_EQ(ReadBytes(fp.dataFile()), fileBefore);
        // Because every line is checked first, a bad file never gets as far as the safety copy.
        EXPECT_FALSE(fs::exists(SafetyCopy()));
    }
    // Exactly one hundred entries are fine.
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += good + "\r\n";
    WriteBytes(fp.path("full.csv"), "Password\r\n" + hundred);
    fp.dialogs.Clear();
    Import(kTakeOut, Path("full.csv"));
    EXPECT_TRUE(fp.dialogs.Messages().empty());
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite").size(), 100u);
    auto g = NextStart();
    EXPECT_EQ(Lines(*g, "ListBoxTargetSite").size(), 100u);
}

TEST_F(TransferTest, EmptyRegisterListMakesNoSafetyCopy) {
    // The first start: no entries yet.
    SetTakeOutPassword(*f, kTakeOut);
    ShowRegisterTab(*f);
    ASSERT_TRUE(Lines(*f, "ListBoxRegisterSite").empty());
    WriteBytes(fp.path("in.csv"), ExpectedCsv());
    fp.dialogs.Clear();
    Import(kTakeOut, Path("in.csv"));
    EXPECT_TRUE(fp.dialogs.Messages().empty());
    EXPECT_FALSE(fs::exists(SafetyCopy()));
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite").size(), 2u);
    auto g = NextStart();
    EXPECT_EQ(Lines(*g, "ListBoxTargetSite").size(), 2u);
}

TEST_F(TransferTest, ImportStopsWhenTheSafetyCopyCannotBeMade) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    const std::string fileBefore = ReadBytes(fp.dataFile());
    // A non-empty folder at the safety copy's path keeps the copy from being written.
    fs::create_directories(SafetyCopy() + "/occupied");
    WriteBytes(fp.path("in.csv"), "Password\r\n" + ExpectedCsvLines()[0] + "\r\n");
    Import(kTakeOut, Path("in.csv"));
    const auto messages = fp.dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The one message names the safety copy, and neither list nor data file changes.
    EXPECT_TRUE(messages[0].contains(fromNativePath(SafetyCopy())));
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
    EXPECT_EQ(ReadBytes(fp.dataFile()), fileBefore);
}

TEST_F(TransferTest, UnreadableImportFileChangesNothing) {
    Prepare(kFirst);
    const auto before = Lines(*f, "ListBoxRegisterSite");
    Import(kTakeOut, Path("missing.csv"));
    // A missing file gives only the unreadable message, and no safety copy is made.
    EXPECT_EQ(fp.dialogs.Messages(),
              std::vector<QString>{T(TextId::MsgImportFileUnreadable).arg(Path("missing.csv"))});
    EXPECT_EQ(Lines(*f, "ListBoxRegisterSite"), before);
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite"), before);
    EXPECT_FALSE(fs::exists(SafetyCopy()));
}

// ---------------------------------------------------------------------------
// Backup

TEST_F(TransferTest, BackupCopiesTheDataFileUnderTheStartDate) {
    Prepare(kFirst, QString());
    // The program started on 2026-12-12; the backup keeps that date.
    fp.clock.now = {2026, 12, 13, 0, 30, 0};
    const std::string backup = fp.path("Korvanblik261212.ibu");
    // The clipboard write count before the backup; it must not change.
    const int clipboardWrites = fp.clipboard.setCount;
    f->MenuFileBackup->trigger();
    EXPECT_EQ(fp.clipboard.setCount, clipboardWrites);
    EXPECT_EQ(ReadBytes(backup), ReadBytes(fp.dataFile()));
    EXPECT_TRUE(OnlyOwnerReadWrite(backup));
    EXPECT_EQ(fp.dialogs.Messages(),
              std::vector<QString>{BackupMessage(Path("Korvanblik261212.ibu"))});

    // A second backup after a change replaces the first.
    AddEntries(*f, {{"Gamma", "", "user3", "pass3word", "", ""}});
    SaveList(*f);
    fp.dialogs.Clear();
    f->MenuFileBackup->trigger();
    EXPECT_EQ(ReadBytes(backup), ReadBytes(fp.dataFile()));
    // Only one ".ibu" file exists after two backups, so the second replaced the first.
    int backups = 0;
    for (const auto& e : fs::directory_iterator(fp.folder()))
        backups += e.path().extension() == ".ibu";
    EXPECT_EQ(backups, 1);
}

TEST_F(TransferTest, BackupWithAnEmptyListDoesNothing) {
    // With no entries the backup shows nothing and writes no file.
    ShowRegisterTab(*f);
    fp.dialogs.Clear();
    f->MenuFileBackup->trigger();
    EXPECT_TRUE(fp.dialogs.shown.empty());
    EXPECT_FALSE(fs::exists(fp.path("Korvanblik261212.ibu")));
}

// A failed write is told in Japanese: the file name once, then why.
TEST_F(TransferTest, FailedWritesNameTheFileOnceAndTheReasonInJapanese) {
    Prepare(kFirst);
    WriteBytes(fp.path("blocker"), "a file where a folder is needed");
    const std::string backup = fp.path("Korvanblik261212.ibu");
    // A non-empty folder at the backup's path, so the backup write fails with EISDIR.
    fs::create_directories(backup + "/occupied");
    const struct {
        const char* what;
        std::function<void()> act;
        QString file;
        QString reason;
    } cases[] = {
        {"backup onto a folder", [&] { f->MenuFileBackup->trigger(); }, fromNativePath(backup),
         T(TextId::WriteReasonOther).arg(EISDIR)},
        {"export below a file", [&] { Export(kTakeOut, Path("blocker/out.csv")); },
         Path("blocker/out.csv"),
         T(TextId::SaveFolderNotCreated) + "\r\n" + T(TextId::WriteReasonFolderMissing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fp.dialogs.Clear();
        c.act();
        const auto messages = fp.dialogs.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], T(TextId::MsgFileWriteFailed).arg(c.file, c.reason));
        // The file name appears exactly once in the message.
        EXPECT_EQ(messages[0].count(c.file), 1);
        // Line breaks are CR LF throughout, and no system sentence in English.
        EXPECT_EQ(messages[0].count(QLatin1Char('\n')), messages[0].count(QStringLiteral("\r\n")));
        QString rest = messages[0];
        rest.remove(c.file);
        // With the file name removed, no Latin letter remains, so no English system text slipped
        // in.
        EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << rest.toStdString();
    }
}

TEST_F(TransferTest, EachCauseOfAFailedWriteIsToldInItsOwnJapaneseWords) {
    const struct {
        int err;
        TextId text;
    } causes[] = {
        {ENOSPC, TextId::WriteReasonNoSpace},        {EPERM, TextId::WriteReasonNotPermitted},
        {EACCES, TextId::WriteReasonNotPermitted},   {EROFS, TextId::WriteReasonReadOnlyFileSystem},
        {EDQUOT, TextId::WriteReasonQuota},          {ENOENT, TextId::WriteReasonFolderMissing},
        {ENOTDIR, TextId::WriteReasonFolderMissing},
    };
    QStringList seen;
    for (const auto& c : causes) {
        const QString reason =
            f->WriteFailureReason(files::IoResult::Fail(c.err, "cannot replace /x/y"));
        EXPECT_EQ(reason, T(c.text)) << c.err;
        // The IoResult's own text, with its letters and path, never reaches the reason.
        EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z/]"))))
            << reason.toStdString();
        if (!seen.contains(reason)) seen << reason;
    }
    EXPECT_EQ(seen.size(), 5);  // five causes, five wordings
    // Any other cause is told with its number.
    const QString other = f->WriteFailureReason(files::IoResult::Fail(EIO, "cannot close /x/y"));
    EXPECT_EQ(other, T(TextId::WriteReasonOther).arg(EIO));
    EXPECT_TRUE(other.contains(QString::number(EIO)));
    EXPECT_FALSE(seen.contains(other));
}

TEST_F(TransferTest, BackupThatFailsIsReportedNotSaved) {
    Prepare(kFirst, QString());
    const std::string backup = fp.path("Korvanblik261212.ibu");
    fs::create_directories(backup + "/occupied");
    f->MenuFileBackup->trigger();
    const auto messages = fp.dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(
        messages[0].startsWith(T(TextId::MsgFileWriteFailed).section(QStringLiteral("%1"), 0, 0)));
    EXPECT_TRUE(messages[0].contains(fromNativePath(backup)));
    // The failure message names the backup path but must not be the success message.
    EXPECT_NE(messages[0], BackupMessage(fromNativePath(backup)));
}

}  // namespace
}  // namespace bm
