// The built program started twice on one program folder, as a user double-
// clicks it twice: the second copy must say that the program is already
// running and leave the data file as the first copy keeps it.
//
// Both copies run on Qt's offscreen platform. The second copy's box cannot
// be read from outside, so the test reads the same message from its
// standard error, where the program also puts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char kMessage[] = "このフォルダのプログラムは、すでに起動しています。";
const char kDataFile[] = "Korvanblik121126.inf";
const char kLockFile[] = "Korvanblik.lock";

// Polls `done` until it holds or a minute has passed (a busy machine
// starts a Qt program slowly).
template <typename Done>
bool WaitFor(Done done) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// One running copy of the program, its output going to a file.
class Copy {
  public:
    Copy(const std::string& program, const std::string& output) : output_(output) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0) ::dup2(null, 0);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Copy() { Kill(); }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return false;
        }
        return true;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    std::string Output() const { return bm::files::ReadFile(output_).value_or(""); }

  private:
    pid_t pid_ = -1;
    std::string output_;
};

class SecondCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "bm-copies-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        work_ = tmpl + "/";
        folder_ = work_ + "program/";
        ASSERT_TRUE(fs::create_directory(folder_));
        // The data file is made beside the program, so it runs from a folder of its own.
        fs::copy_file(BM_PROGRAM_PATH, folder_ + "brindlemoor");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string work_, folder_;
};

TEST_F(SecondCopy, SaysSoAndLeavesTheDataFileAsItWas) {
    Copy first(folder_ + "brindlemoor", work_ + "first.txt");
    // Started: it has written its new data file (its last write at start).
    ASSERT_TRUE(
        WaitFor([&] { return !first.Running() || bm::files::IsRegularFile(folder_ + kDataFile); }));
    ASSERT_TRUE(first.Running()) << "the first copy ended:\n" << first.Output();
    const std::optional<std::string> data = bm::files::ReadFile(folder_ + kDataFile);
    const std::optional<std::string> lock = bm::files::ReadFile(folder_ + kLockFile);
    ASSERT_TRUE(data);
    EXPECT_TRUE(lock) << "the first copy holds no lock";

    Copy second(folder_ + "brindlemoor", work_ + "second.txt");
    const bool said = WaitFor(
        [&] { return second.Output().find(kMessage) != std::string::npos || !second.Running(); });
    EXPECT_TRUE(said && second.Output().find(kMessage) != std::string::npos)
        << "the second copy did not say that the program is already running; its output:\n"
        << second.Output();
    // Its box waits for a click that never comes here; it has nothing left
    // to do after it.
    second.Kill();

    EXPECT_EQ(bm::files::ReadFile(folder_ + kDataFile), data) << "the data file was changed";
    EXPECT_EQ(bm::files::ReadFile(folder_ + kLockFile), lock) << "the lock changed hands";
    EXPECT_EQ(Names(), (std::vector<std::string>{kLockFile, kDataFile, "brindlemoor"}));
    EXPECT_TRUE(first.Running()) << "the first copy ended when the second one started";
}

}  // namespace
