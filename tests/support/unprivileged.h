// Runs part of a test as an ordinary user, so that what permissions forbid
// can be checked when the suite runs as root, who writes through them.
//
// The part runs in a child process. As root, the child first gives the
// named files and folders to the user "nobody" and then drops to that user
// for good; as anyone else it keeps the user it has. The part's EXPECT and
// ASSERT failures are printed by the child and make its exit code non-zero.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bm::test {

enum class ChildOutcome {
    kPassed,
    kFailed,
    kNotPossible,  // no ordinary user could be had, or the part could not make
                   // its case (NotPossibleHere)
};

inline const char* Describe(ChildOutcome o) {
    switch (o) {
        case ChildOutcome::kPassed:
            return "passed";
        case ChildOutcome::kFailed:
            return "failed (see the failures above)";
        case ChildOutcome::kNotPossible:
            return "could not run as an ordinary user";
    }
    return "?";
}

inline constexpr int kNotPossibleCode = 77;

// Called by a part that finds its case cannot be made here (e.g. a folder
// that stays writable): the child ends and the test is skipped.
[[noreturn]] inline void NotPossibleHere(const char* why) {
    std::printf("not possible as an ordinary user here: %s\n", why);
    std::fflush(stdout);
    ::_exit(kNotPossibleCode);
}

// `part` may use EXPECT and ASSERT freely.
inline ChildOutcome RunUnprivileged(const std::vector<std::string>& giveToUser,
                                    const std::function<void()>& part) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) return ChildOutcome::kNotPossible;
    if (pid == 0) {
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("nobody");
            const uid_t uid = pw ? pw->pw_uid : 65534;
            const gid_t gid = pw ? pw->pw_gid : 65534;
            for (const std::string& path : giveToUser)
                if (::chown(path.c_str(), uid, gid) != 0) NotPossibleHere("chown to nobody");
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                NotPossibleHere("no switch to nobody");
            if (::setuid(0) == 0 || ::geteuid() == 0) NotPossibleHere("root could come back");
        }
        struct stat st {};
        for (const std::string& path : giveToUser)
            if (::stat(path.c_str(), &st) != 0) NotPossibleHere("the files are out of reach");
        part();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return ChildOutcome::kFailed;
    }
    if (!WIFEXITED(status)) return ChildOutcome::kFailed;
    switch (WEXITSTATUS(status)) {
        case 0:
            return ChildOutcome::kPassed;
        case kNotPossibleCode:
            return ChildOutcome::kNotPossible;
        default:
            return ChildOutcome::kFailed;
    }
}

}  // namespace bm::test
