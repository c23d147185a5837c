// One running copy per program folder: the lock beside the data file.
//
// The other copy is a real second process: this test program started again
// with "--hold-lock <folder>", which takes the lock as the program does,
// says what it got on its standard output and then holds the lock until its
// standard input closes (a normal end) or it is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/single_instance.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "store/data_file.h"

namespace {

std::string g_self;  // path of this program

// Runs as the second process: it reports the lock status as one word and a newline on standard
// output, then blocks until standard input closes; returning destroys the holder and so releases
// the lock.
int HoldLock(const char* folder) {
    // Started as the program starts: same application name.
    QCoreApplication::setApplicationName(QString::fromLatin1(bm::kApplicationTitle));
    std::unique_ptr<QLockFile> holder;
    const auto status = bm::TryAcquireProgramLock(QString::fromLocal8Bit(folder), holder);
    // Each status becomes one line, for example kHeldByOther becomes "held", because OtherCopy
    // reads up to the first newline.
    const char* word = status == bm::ProgramLockStatus::kAcquired      ? "acquired\n"
                       : status == bm::ProgramLockStatus::kHeldByOther ? "held\n"
                                                                       : "unavailable\n";
    // If the word cannot be written, the process ends with 2 and the parent reads an empty answer.
    if (::write(1, word, std::strlen(word)) < 0) return 2;
    char c;
    // read returns 0 once the parent closes its end of the pipe, which End does. That ends the
    // wait.
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

// The other running copy.
class OtherCopy {
  public:
    // Forks and execs this program with "--hold-lock". The child's stdin and stdout are wired to
    // the two pipes first. The constructor blocks until the child's first line arrives, so
    // answer() is ready on return.
    explicit OtherCopy(const std::string& folder) {
        int in[2], out[2];
        // If a pipe cannot be made, pid_ stays -1, answer_ stays empty, and End and Kill do
        // nothing.
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(g_self.c_str(), g_self.c_str(), "--hold-lock", folder.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        // Reads one byte at a time, at most 31 of them, so nothing past the newline is taken from
        // the pipe.
        char buf[32] = {};
        std::size_t n = 0;
        while (n < sizeof buf - 1 && ::read(fromChild_, buf + n, 1) == 1 && buf[n] != '\n') ++n;
        // Overwrites the newline, so "acquired\n" becomes "acquired".
        buf[n] = '\0';
        answer_ = buf;
    }
    // A copy that was never ended is killed, which leaves its lock file behind.
    ~OtherCopy() { Kill(); }
    const std::string& answer() const { return answer_; }
    // Ends it as a program ends: the lock is released on the way out.
    void End() {
        // A pid_ of -1 means never started and 0 means already reaped, so each copy is waited for
        // at most once.
        if (pid_ <= 0) return;
        ::close(toChild_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // Kills it: the lock file stays behind.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(toChild_);
        pid_ = 0;
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string answer_;
};

// Each test gets a fresh, empty folder under the temp directory, removed afterwards.
class ProgramLock : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bm-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // The trailing slash lets file names be appended directly.
        folder_ = tmpl + "/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string LockPath() const { return folder_ + bm::kProgramLockFileName; }
    bm::ProgramLockStatus TryHere(std::unique_ptr<QLockFile>& holder) {
        // Takes the lock inside the test process itself, so the child copies compete with it.
        return bm::TryAcquireProgramLock(QString::fromStdString(folder_), holder);
    }
    std::string folder_;
};

TEST_F(ProgramLock, SecondCopyOnTheSameFolderIsTurnedAway) {
    OtherCopy first(folder_);
    ASSERT_EQ(first.answer(), "acquired");
    EXPECT_TRUE(bm::files::IsRegularFile(LockPath()));

    std::unique_ptr<QLockFile> holder;
    EXPECT_EQ(TryHere(holder), bm::ProgramLockStatus::kHeldByOther);
    EXPECT_FALSE(holder);
    // AcquireProgramLock returns false while another copy holds the lock.
    EXPECT_FALSE(bm::AcquireProgramLock(QString::fromStdString(folder_), holder));

    OtherCopy third(folder_);
    EXPECT_EQ(third.answer(), "held");
}

TEST_F(ProgramLock, CopiesInOtherFoldersRunSideBySide) {
    OtherCopy first(folder_);
    ASSERT_EQ(first.answer(), "acquired");
    const std::string other = folder_ + "other/";
    std::filesystem::create_directory(other);
    OtherCopy second(other);
    EXPECT_EQ(second.answer(), "acquired");
}

TEST_F(ProgramLock, ReleasedWhenTheFirstCopyEnds) {
    OtherCopy first(folder_);
    ASSERT_EQ(first.answer(), "acquired");
    first.End();
    // End lets HoldLock return normally, so the lock file is removed.
    EXPECT_FALSE(bm::files::Exists(LockPath()));

    std::unique_ptr<QLockFile> holder;
    EXPECT_EQ(TryHere(holder), bm::ProgramLockStatus::kAcquired);
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->isLocked());
}

TEST_F(ProgramLock, LockOfAKilledCopyIsTakenOver) {
    OtherCopy first(folder_);
    ASSERT_EQ(first.answer(), "acquired");
    // After SIGKILL the lock file remains, yet the next copy still acquires the lock.
    first.Kill();
    ASSERT_TRUE(bm::files::Exists(LockPath())) << "a killed copy leaves its lock file";

    OtherCopy next(folder_);
    EXPECT_EQ(next.answer(), "acquired");
}

TEST_F(ProgramLock, ALongRunningCopyKeepsItsLock) {
    OtherCopy first(folder_);
    ASSERT_EQ(first.answer(), "acquired");
    // Make the lock look a day old: age alone must not make it stale.
    const auto old = std::filesystem::last_write_time(LockPath()) - std::chrono::hours(24);
    // Backdates the lock file by 24 hours while its holder is still running.
    std::filesystem::last_write_time(LockPath(), old);

    OtherCopy second(folder_);
    EXPECT_EQ(second.answer(), "held");
}

TEST_F(ProgramLock, HeldForTheLifeOfTheHolderOnly) {
    {
        std::unique_ptr<QLockFile> holder;
        ASSERT_EQ(TryHere(holder), bm::ProgramLockStatus::kAcquired);
        OtherCopy second(folder_);
        EXPECT_EQ(second.answer(), "held");
    }
    OtherCopy third(folder_);
    EXPECT_EQ(third.answer(), "acquired");
}

TEST_F(ProgramLock, AFolderWithoutRoomForTheLockDoesNotStopTheProgram) {
    const std::string missing = folder_ + "no-such-folder/";
    std::unique_ptr<QLockFile> holder;
    // A missing folder gives kUnavailable, yet AcquireProgramLock still returns true, so the
    // program starts without a lock.
    EXPECT_EQ(bm::TryAcquireProgramLock(QString::fromStdString(missing), holder),
              bm::ProgramLockStatus::kUnavailable);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(bm::AcquireProgramLock(QString::fromStdString(missing), holder));
}

TEST_F(ProgramLock, TheLockFileIsNeverTakenForTheDataFile) {
    std::unique_ptr<QLockFile> holder;
    ASSERT_EQ(TryHere(holder), bm::ProgramLockStatus::kAcquired);
    // A folder that holds only the lock file yields no data file name.
    EXPECT_EQ(bm::store::GetInf(folder_), "");
}

}  // namespace

int main(int argc, char** argv) {
    // Made canonical before any test runs, so OtherCopy can exec this program by its absolute
    // path.
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    // Started by OtherCopy, the program holds the lock and does not run the tests.
    if (argc == 3 && std::string(argv[1]) == "--hold-lock") {
        QCoreApplication app(argc, argv);
        return HoldLock(argv[2]);
    }
    QCoreApplication app(argc, argv);
    // Sets the same application name that HoldLock sets in its process.
    QCoreApplication::setApplicationName(QString::fromLatin1(bm::kApplicationTitle));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
