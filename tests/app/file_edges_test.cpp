// The data file and the files beside it at their edges, as a user meets
// them in the real window: a data file (or a backup, safety copy or export)
// that is read-only, and files that are symbolic links to another folder.
//
// Read-only means the owner write bit is clear; "make test" runs as root,
// who could write such a file, so these cases hold for root too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QListWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "access/password_steps.h"
#include "store/data_file.h"
#include "store/machine_identity.h"
#include "transfer/backup.h"

namespace bm {
namespace {

using namespace test;
namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void DeleteEveryLine(TAMainForm& f) {
    ShowRegisterTab(f);
    QListWidget* box = Find<QListWidget>(&f, "ListBoxRegisterSite");
    while (box->count() > 0) {
        box->setCurrentRow(0);
        Find<QPushButton>(&f, "btnDelete")->click();
    }
}

void Import(FakePlatform& fp, TAMainForm& f, const std::string& csv) {
    ShowRegisterTab(f);
    fp.dialogs.inputAnswers.push_back(kTakeOut);
    fp.dialogs.openAnswers.push_back(QString::fromStdString(csv));
    f.MenuFileOpenPassword->trigger();
}

void Export(FakePlatform& fp, TAMainForm& f, const std::string& csv) {
    ShowRegisterTab(f);
    fp.dialogs.inputAnswers.push_back(kTakeOut);
    fp.dialogs.saveAnswers.push_back(QString::fromStdString(csv));
    f.MenuFileSavePassword->trigger();
}

// Holds a program folder with two saved entries (and, unless asked not
// to, a take-out password) and a folder elsewhere for CSV files.
struct Desk {
    FakePlatform fp;
    QTemporaryDir elsewhere;
    std::unique_ptr<TAMainForm> f;

    explicit Desk(bool takeOut = true) {
        f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
        if (takeOut) SetTakeOutPassword(*f, kTakeOut);
        ShowRegisterTab(*f);
        fp.dialogs.Clear();
        WriteBytes(CsvWithEntry(),
                   "Password\r\n26/12/31,Delta,https://delta.example/,user4,memo4,pass4word\r\n");
    }
    std::string Csv(const std::string& name) const {
        return elsewhere.path().toStdString() + "/" + name;
    }
    // An import file of one entry, made with the desk.
    std::string CsvWithEntry() const { return Csv("in.csv"); }
};

// One way of writing the data file, and the message that says it failed.
struct WritePath {
    const char* what;
    bool takeOut;       // the desk has a take-out password
    bool foreignStamp;  // the binding names another file stamp than the entries carry
    std::function<void(Desk&)> act;
    TextId failure;
    int linesAfter;     // register lines afterwards
    bool changedAfter;  // the list-changed flag afterwards
};

const WritePath kWritePaths[] = {
    {"list save", true, false,
     [](Desk& d) {
         AddEntries(*d.f, {kThird});
         d.fp.dialogs.Clear();
         SaveList(*d.f);
     },
     TextId::MsgSaveFailed, 3, true},
    {"save of an emptied list", true, false,
     [](Desk& d) {
         DeleteEveryLine(*d.f);
         d.fp.dialogs.confirmAnswers = {true};
         SaveList(*d.f);
     },
     TextId::MsgSaveFailed, 0, true},
    {"logon password", true, false,
     [](Desk& d) { SetLogonPassword(*d.f, QStringLiteral("logon123")); },
     TextId::MsgPasswordStoreFailed, 2, false},
    {"take-out password", false, false, [](Desk& d) { SetTakeOutPassword(*d.f, kTakeOut); },
     TextId::MsgPasswordStoreFailed, 2, false},
    {"settings", true, false,
     [](Desk& d) {
         ShowRegisterTab(*d.f);
         d.f->MenuEditCheckBox->trigger();
     },
     TextId::MsgSettingsWriteFailed, 2, false},
    {"window position", true, false, [](Desk& d) { d.f->MeneEditThisPosition->trigger(); },
     TextId::MsgFileWriteFailed, 2, false},
    {"reset", true, false,
     [](Desk& d) {
         ShowRegisterTab(*d.f);
         d.fp.dialogs.confirmAnswers = {true};
         d.f->MenuEditInitiakize->trigger();
     },
     TextId::MsgFileWriteFailed, 2, false},
    {"re-creation at start", true, true,
     [](Desk& d) {
         // The file's binding now names another file stamp than its entries
         // carry: the next start re-creates the file.
         d.f.reset();
         d.fp.dialogs.Clear();
         d.f = d.fp.Start();
     },
     TextId::MsgFileWriteFailed, 0, false},
    {"import", true, false, [](Desk& d) { Import(d.fp, *d.f, d.CsvWithEntry()); },
     TextId::MsgFileWriteFailed, 2, false},
};

// True when `message` is the text `pattern` with its %1, %2 ... filled in.
bool FilledFrom(const QString& message, const QString& pattern) {
    qsizetype at = 0;
    for (const QString& piece : pattern.split(QRegularExpression(QStringLiteral("%[0-9]")))) {
        const qsizetype found = message.indexOf(piece, at);
        if (found < 0) return false;
        at = found + piece.size();
    }
    return true;
}

TEST(ReadOnlyDataFile, EveryWriteIsRefusedAndChangesNothing) {
    for (const unsigned mode : {0444u, 0400u}) {
        for (const WritePath& path : kWritePaths) {
            SCOPED_TRACE(std::string(path.what) + ", mode 0" + std::to_string(mode / 64) +
                         std::to_string(mode / 8 % 8) + std::to_string(mode % 8));
            Desk d(path.takeOut);
            const std::string file = d.fp.dataFile();
            if (path.foreignStamp) {
                const auto id = store::ReadMachineIdentity(d.fp.identity);
                ASSERT_TRUE(store::PutIni(
                    file, store::ComposeBindingEntries("", "", "2001010101", id, d.f->Marks())));
            }
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            const Snapshot before = Take(d.fp.folder());
            d.fp.dialogs.Clear();

            path.act(d);

            const auto shown = d.fp.dialogs.Messages();
            bool told = false;
            for (const QString& m : shown)
                told = told || (FilledFrom(m, d.f->Text(path.failure)) &&
                                m.contains(QStringLiteral("Korvanblik121126.inf")));
            EXPECT_TRUE(told) << "no failure message naming the data file";
            for (const TextId success : {TextId::MsgListSaved, TextId::MsgLogonPasswordSet,
                                         TextId::MsgTakeOutPasswordSet}) {
                EXPECT_FALSE(d.fp.dialogs.Showed(d.f->Text(success)));
            }
            EXPECT_EQ(Take(d.fp.folder()), before) << "a file was written, removed or added";
            EXPECT_EQ(ModeOf(file), mode);
            EXPECT_EQ(Lines(*d.f, "ListBoxRegisterSite").size(),
                      static_cast<std::size_t>(path.linesAfter));
            EXPECT_EQ(d.f->listChanged(), path.changedAfter);
            EXPECT_TRUE(d.f->logonPassword().empty());
        }
    }
}

// A backup, a safety copy or an export target that is read-only is not
// replaced either; the message names that file.
TEST(ReadOnlyFileBesideTheDataFile, IsRefusedAndKeptAsItIs) {
    struct Case {
        const char* what;
        std::function<std::string(Desk&)> readOnlyFile;  // made, and returned
        std::function<void(Desk&)> act;
        TextId failure;
        int linesAfter;  // register lines afterwards
    };
    const Case cases[] = {
        {"backup",
         [](Desk& d) {
             const std::string name = BackupFileName(d.fp.dataFile(), d.f->dateStamp());
             WriteBytes(name, "an earlier backup");
             return name;
         },
         [](Desk& d) { d.f->MenuFileBackup->trigger(); }, TextId::MsgFileWriteFailed, 2},
        {"safety copy of the import",
         [](Desk& d) {
             const std::string name = SafetyCopyName(d.fp.dataFile());
             WriteBytes(name, "an earlier safety copy");
             return name;
         },
         [](Desk& d) { Import(d.fp, *d.f, d.CsvWithEntry()); }, TextId::MsgFileWriteFailed, 2},
        {"safety copy of the emptied list",
         [](Desk& d) {
             const std::string name = SafetyCopyName(d.fp.dataFile());
             WriteBytes(name, "an earlier safety copy");
             return name;
         },
         [](Desk& d) {
             DeleteEveryLine(*d.f);
             d.fp.dialogs.confirmAnswers = {true};
             SaveList(*d.f);
         },
         TextId::MsgFileWriteFailed, 0},
        {"copy before the reset",
         [](Desk& d) {
             const std::string name = store::ResetCopyPath(d.fp.folder(), d.f->dateStamp());
             WriteBytes(name, "an earlier reset copy");
             return name;
         },
         [](Desk& d) {
             d.fp.dialogs.confirmAnswers = {true};
             d.f->MenuEditInitiakize->trigger();
         },
         TextId::MsgRecreateCopyFailed, 2},
        {"export",
         [](Desk& d) {
             const std::string name = d.Csv("sites.csv");
             WriteBytes(name, "Password\r\nan,earlier,export,of,six,fields\r\n");
             return name;
         },
         [](Desk& d) { Export(d.fp, *d.f, d.Csv("sites.csv")); }, TextId::MsgFileWriteFailed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        const std::string target = c.readOnlyFile(d);
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        const Snapshot program = Take(d.fp.folder());
        const Snapshot exports = Take(d.elsewhere.path().toStdString());
        d.fp.dialogs.Clear();

        c.act(d);

        bool told = false;
        for (const QString& m : d.fp.dialogs.Messages())
            told = told || (FilledFrom(m, d.f->Text(c.failure)) &&
                            m.contains(QString::fromStdString(files::FileNameOf(target))));
        EXPECT_TRUE(told) << "no failure message naming " << files::FileNameOf(target);
        EXPECT_FALSE(d.fp.dialogs.Showed(d.f->Text(TextId::MsgListSaved)));
        EXPECT_EQ(Take(d.fp.folder()), program);
        EXPECT_EQ(Take(d.elsewhere.path().toStdString()), exports);
        EXPECT_EQ(ModeOf(target), 0444u);
        EXPECT_EQ(Lines(*d.f, "ListBoxRegisterSite").size(),
                  static_cast<std::size_t>(c.linesAfter));
    }
}

// Users keep the data file on another disk or in a synced folder and leave
// a link in the program folder. Every write goes through the link.
TEST(LinkedDataFile, IsWrittenThroughAndTheLinkStays) {
    FakePlatform fp;
    QTemporaryDir disk;
    const std::string real = disk.path().toStdString() + "/secrets/Korvanblik121126.inf";
    {
        auto f = fp.Start();
        AddEntries(*f, kFirst);
        SaveList(*f);
    }
    ASSERT_TRUE(files::MakeDirectories(disk.path().toStdString() + "/secrets"));
    fs::rename(fp.dataFile(), real);
    fs::create_symlink(real, fp.dataFile());

    auto f = fp.Start();
    EXPECT_EQ(Lines(*f, "ListBoxTargetSite").size(), 2u);
    AddEntries(*f, {kThird});
    fp.dialogs.Clear();
    SaveList(*f);
    EXPECT_TRUE(fp.dialogs.Showed(f->Text(TextId::MsgListSaved)));
    SetTakeOutPassword(*f, kTakeOut);
    ShowRegisterTab(*f);
    f->MenuEditCheckBox->trigger();

    EXPECT_TRUE(IsLink(fp.dataFile()));
    EXPECT_EQ(fs::read_symlink(fp.dataFile()).string(), real);
    EXPECT_EQ(ModeOf(real), 0600u);
    EXPECT_EQ(store::LoadIniSettings(real).siteValues.size(), 3u);
    EXPECT_EQ(ReadStoredPasswords(*f, real).takeOut, "takeout1");
    // Nothing but the link and the lock is left in the program folder, and
    // no temporary file beside the target.
    for (const auto& e : fs::directory_iterator(fp.folder()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
    for (const auto& e : fs::directory_iterator(disk.path().toStdString() + "/secrets"))
        EXPECT_EQ(e.path().filename().string(), "Korvanblik121126.inf");

    // A backup and an export whose names are links are written through too.
    const std::string backupLink = BackupFileName(fp.dataFile(), f->dateStamp());
    const std::string backupReal = disk.path().toStdString() + "/backup.ibu";
    WriteBytes(backupReal, "old backup");
    fs::create_symlink(backupReal, backupLink);
    const std::string csvLink = disk.path().toStdString() + "/sites.csv";
    const std::string csvReal = disk.path().toStdString() + "/secrets/sites-real.csv";
    WriteBytes(csvReal, "old export");
    fs::create_symlink("secrets/sites-real.csv", csvLink);
    ShowRegisterTab(*f);
    f->MenuFileBackup->trigger();
    Export(fp, *f, csvLink);
    EXPECT_TRUE(IsLink(backupLink));
    EXPECT_EQ(ReadBytes(backupReal), ReadBytes(real));
    EXPECT_TRUE(IsLink(csvLink));
    EXPECT_EQ(ReadBytes(csvReal).substr(0, 10), "Password\r\n");
    EXPECT_EQ(ModeOf(csvReal), 0600u);

    // The next start reads the entries through the link.
    f.reset();
    auto next = fp.Start();
    EXPECT_EQ(Lines(*next, "ListBoxTargetSite").size(), 3u);
}

}  // namespace
}  // namespace bm
