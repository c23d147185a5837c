// A full disk, played by a file-size limit (RLIMIT_FSIZE, with SIGXFSZ
// ignored so that writes fail with EFBIG instead of ending the program).
// Save, password set, export, import and backup must each tell the user
// that nothing was written, and leave every file that was there exactly
// as it was (no new files either).
//
// Each case runs in a child process of its own: the limit is set only
// there, and the test program that reports the results is never limited.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "access/password_steps.h"
#include "platform/qt_text.h"
#include "store/data_file.h"
#include "transfer/backup.h"

namespace bm {
namespace {

using namespace test;
namespace fs = std::filesystem;

// What went wrong in a child, collected and printed before it ends.
class Findings {
  public:
    void Check(bool ok, const std::string& what) {
        if (!ok) problems_.push_back(what);
    }
    // The folder must hold the same files with the same bytes as before.
    void Unchanged(const Snapshot& before, const Snapshot& after, const std::string& where) {
        for (const auto& [name, bytes] : before) {
            const auto it = after.find(name);
            if (it == after.end()) {
                problems_.push_back(where + ": " + name + " is gone");
            } else if (it->second != bytes) {
                problems_.push_back(where + ": " + name + " changed");
            }
        }
        for (const auto& [name, bytes] : after) {
            if (!before.count(name)) problems_.push_back(where + ": new file " + name);
        }
    }
    std::string Report() const {
        std::string out;
        for (const auto& p : problems_) out += p + "\n";
        return out;
    }

  private:
    std::vector<std::string> problems_;
};

// True when `message` is the text `pattern` with its %1, %2 ... filled in:
// every literal piece of the pattern appears in order.
bool FilledFrom(const QString& message, const QString& pattern) {
    qsizetype at = 0;
    qsizetype from = 0;
    const QRegularExpression place(QStringLiteral("%[0-9]"));
    auto m = place.globalMatch(pattern);
    QStringList pieces;
    while (m.hasNext()) {
        const auto hit = m.next();
        pieces << pattern.mid(from, hit.capturedStart() - from);
        from = hit.capturedEnd();
    }
    pieces << pattern.mid(from);
    for (const QString& piece : pieces) {
        const qsizetype found = message.indexOf(piece, at);
        if (found < 0) return false;
        at = found + piece.size();
    }
    return true;
}

// The messages the user saw since the last Clear().
std::vector<QString> Messages(FakePlatform& fp) {
    return fp.dialogs.Messages();
}

// Runs `body` in a child process with a fresh program folder; the child's
// findings are its standard error, and it ends with 0 when there are none.
void InChild(const std::function<void(Findings&)>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string report;
            {
                Findings findings;
                body(findings);
                report = findings.Report();
            }
            std::fputs(report.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(report.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The limit used while the disk is "full": smaller than any file the
// program writes, so every write fails.
constexpr unsigned long kFull = 16;

TEST(FullDisk, SaveOfTheSiteListIsReportedAndChangesNothing) {
    InChild([](Findings& out) {
        FakePlatform fp;
        auto f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
        AddEntries(*f, {kThird});
        fp.dialogs.Clear();
        const Snapshot before = Take(fp.folder());
        {
            FileSizeLimit full(kFull);
            SaveList(*f);
        }
        const auto shown = Messages(fp);
        out.Check(shown.size() == 1, "one message expected after the failed save");
        out.Check(!shown.empty() && FilledFrom(shown[0], f->Text(TextId::MsgSaveFailed)),
                  "the message is not the save-failed message");
        out.Check(!fp.dialogs.Showed(f->Text(TextId::MsgListSaved)), "reported as saved");
        out.Check(f->listChanged(), "the list no longer counts as changed");
        out.Unchanged(before, Take(fp.folder()), "program folder");

        // With room again the same save goes through.
        fp.dialogs.Clear();
        SaveList(*f);
        out.Check(fp.dialogs.Showed(f->Text(TextId::MsgListSaved)),
                  "the save after the disk had room");
        out.Check(store::LoadIniSettings(fp.dataFile()).siteValues.size() == 3,
                  "the later save did not store all three entries");
    });
}

TEST(FullDisk, PasswordSetIsReportedAndChangesNothing) {
    InChild([](Findings& out) {
        FakePlatform fp;
        auto f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
        fp.dialogs.Clear();
        const Snapshot before = Take(fp.folder());
        {
            FileSizeLimit full(kFull);
            SetLogonPassword(*f, QStringLiteral("logon123"));
            SetTakeOutPassword(*f, kTakeOut);
        }
        const auto shown = Messages(fp);
        out.Check(shown.size() == 2, "one message expected for each failed password set");
        for (const QString& m : shown) {
            out.Check(FilledFrom(m, f->Text(TextId::MsgPasswordStoreFailed)),
                      "a message is not the password-store-failed message");
        }
        out.Check(!fp.dialogs.Showed(f->Text(TextId::MsgLogonPasswordSet)),
                  "logon reported as set");
        out.Check(!fp.dialogs.Showed(f->Text(TextId::MsgTakeOutPasswordSet)),
                  "take-out reported as set");
        out.Check(f->logonPassword().empty(), "the logon password took effect in memory");
        out.Check(f->takeOutPassword().empty(), "the take-out password took effect in memory");
        out.Unchanged(before, Take(fp.folder()), "program folder");
    });
}

TEST(FullDisk, ExportIsReportedAndLeavesAnEarlierExportAlone) {
    InChild([](Findings& out) {
        FakePlatform fp;
        QTemporaryDir elsewhere;
        const std::string target = elsewhere.path().toStdString() + "/sites.csv";
        WriteBytes(target, "Password\r\nan,earlier,export,of,six,fields\r\n");
        auto f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
        SetTakeOutPassword(*f, kTakeOut);
        ShowRegisterTab(*f);
        fp.dialogs.Clear();
        fp.dialogs.inputAnswers.push_back(kTakeOut);
        fp.dialogs.saveAnswers.push_back(QString::fromStdString(target));
        const Snapshot program = Take(fp.folder());
        const Snapshot exports = Take(elsewhere.path().toStdString());
        {
            FileSizeLimit full(kFull);
            f->MenuFileSavePassword->trigger();
        }
        const auto shown = Messages(fp);
        out.Check(shown.size() == 1, "one message expected after the failed export");
        out.Check(!shown.empty() && FilledFrom(shown[0], f->Text(TextId::MsgFileWriteFailed)),
                  "the message is not the write-failed message");
        out.Check(!shown.empty() && shown[0].contains(QStringLiteral("sites.csv")),
                  "the message does not name the file");
        out.Unchanged(program, Take(fp.folder()), "program folder");
        out.Unchanged(exports, Take(elsewhere.path().toStdString()), "export folder");
    });
}

TEST(FullDisk, ImportIsReportedAndChangesNothing) {
    InChild([](Findings& out) {
        FakePlatform fp;
        QTemporaryDir elsewhere;
        const std::string source = elsewhere.path().toStdString() + "/in.csv";
        WriteBytes(source,
                   "Password\r\n26/12/31,Delta,https://delta.example/,user4,memo4,pass4word\r\n");
        auto f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
        SetTakeOutPassword(*f, kTakeOut);
        ShowRegisterTab(*f);
        const auto linesBefore = Lines(*f, "ListBoxRegisterSite");
        fp.dialogs.Clear();
        fp.dialogs.inputAnswers.push_back(kTakeOut);
        fp.dialogs.openAnswers.push_back(QString::fromStdString(source));
        const Snapshot before = Take(fp.folder());
        {
            FileSizeLimit full(kFull);
            f->MenuFileOpenPassword->trigger();
        }
        const auto shown = Messages(fp);
        out.Check(shown.size() == 1, "one message expected after the failed import");
        out.Check(!shown.empty() && FilledFrom(shown[0], f->Text(TextId::MsgFileWriteFailed)),
                  "the message is not the write-failed message");
        out.Check(Lines(*f, "ListBoxRegisterSite") == linesBefore, "the register list changed");
        out.Unchanged(before, Take(fp.folder()), "program folder");
    });
}

TEST(FullDisk, BackupIsReportedAndLeavesAnEarlierBackupAlone) {
    InChild([](Findings& out) {
        FakePlatform fp;
        auto f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
        ShowRegisterTab(*f);
        f->MenuFileBackup->trigger();  // today's backup, made while there was room
        const std::string backup = BackupFileName(f->dataFilePath(), f->dateStamp());
        out.Check(fs::exists(backup), "the first backup was not made");
        AddEntries(*f, {kThird});
        SaveList(*f);  // the data file now differs from the backup
        ShowRegisterTab(*f);
        fp.dialogs.Clear();
        const Snapshot before = Take(fp.folder());
        {
            FileSizeLimit full(kFull);
            f->MenuFileBackup->trigger();
        }
        const auto shown = Messages(fp);
        out.Check(shown.size() == 1, "one message expected after the failed backup");
        out.Check(!shown.empty() && FilledFrom(shown[0], f->Text(TextId::MsgFileWriteFailed)),
                  "the message is not the write-failed message");
        out.Check(
            !shown.empty() && shown[0].contains(QString::fromStdString(files::FileNameOf(backup))),
            "the message does not name the backup file");
        out.Unchanged(before, Take(fp.folder()), "program folder");
    });
}

}  // namespace
}  // namespace bm
