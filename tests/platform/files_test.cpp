#include "platform/files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/unprivileged.h"

namespace bm::files {
namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/bm-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = std::string(tmpl) + "/";
    }
    void TearDown() override {
        chmod(dir_.c_str(), 0700);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        DIR* d = opendir(dir_.c_str());
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        closedir(d);
        return out;
    }
    std::string dir_;
};

unsigned ModeOf(const std::string& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

TEST_F(TempFolder, AtomicWriteReplacesWholeFileWithSecretMode) {
    const std::string p = dir_ + "data.inf";
    ASSERT_TRUE(WriteFileAtomic(p, "first"));
    ASSERT_TRUE(WriteFileAtomic(p, std::string("sec\0ond", 7)));
    EXPECT_EQ(*ReadFile(p), std::string("sec\0ond", 7));
    EXPECT_EQ(ModeOf(p), 0600u);
    EXPECT_EQ(Names(), std::vector<std::string>{"data.inf"});  // no temporary file left
}

TEST_F(TempFolder, FailedWriteIsReportedAndLeavesTheOldFile) {
    const std::string p = dir_ + "data.inf";
    ASSERT_TRUE(WriteFileAtomic(p, "old"));
    // A read-only folder; as an ordinary user, since root writes through it.
    const auto outcome = test::RunUnprivileged({dir_, p}, [&] {
        ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
        if (access(dir_.c_str(), W_OK) == 0) test::NotPossibleHere("the folder stays writable");
        const IoResult r = WriteFileAtomic(p, "new");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, EACCES);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(*ReadFile(p), "old");
        EXPECT_EQ(Names(), std::vector<std::string>{"data.inf"});
    });
    if (outcome == test::ChildOutcome::kNotPossible) GTEST_SKIP() << test::Describe(outcome);
    EXPECT_EQ(outcome, test::ChildOutcome::kPassed) << test::Describe(outcome);
}

TEST_F(TempFolder, WriteIntoAMissingFolderOrToAFolderNameFails) {
    const IoResult missing = WriteFileAtomic(dir_ + "no/such/folder/x.csv", "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.err, ENOENT);
    EXPECT_FALSE(WriteFileAtomic(dir_, "x").ok);  // a folder is not a file name
}

// A flush that fails (an I/O error of the disk) is a failed write: the old
// file stays and no temporary file is left.
TEST_F(TempFolder, FailedFlushIsReportedAndLeavesTheOldFile) {
    const std::string p = dir_ + "data.inf";
    ASSERT_TRUE(WriteFileAtomic(p, "old"));
    const SyncCall previous = SetSyncCall([](int fd) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return fsync(fd);
        errno = EIO;
        return -1;
    });
    const IoResult r = WriteFileAtomic(p, "new");
    SetSyncCall(previous);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, EIO);
    EXPECT_EQ(*ReadFile(p), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"data.inf"});
}

TEST_F(TempFolder, CopyAndFolders) {
    const std::string from = dir_ + "a.inf";
    ASSERT_TRUE(WriteFileAtomic(from, "bytes", 0644));
    ASSERT_TRUE(CopyFile(from, dir_ + "b.ibu"));
    EXPECT_EQ(*ReadFile(dir_ + "b.ibu"), "bytes");
    EXPECT_EQ(ModeOf(dir_ + "b.ibu"), 0600u);
    EXPECT_FALSE(CopyFile(dir_ + "missing", dir_ + "c").ok);

    ASSERT_TRUE(MakeDirectories(dir_ + "x/y/z"));
    EXPECT_TRUE(IsDirectory(dir_ + "x/y/z"));
    EXPECT_FALSE(MakeDirectories(from + "/sub").ok);  // a file stands in the way
    EXPECT_EQ(FolderOf("/a/b/c.csv"), "/a/b/");
    EXPECT_EQ(FileNameOf("/a/b/c.csv"), "c.csv");
    EXPECT_EQ(FolderOf("c.csv"), "");
    EXPECT_FALSE(ReadFile(dir_).has_value());
}

TEST_F(TempFolder, LeftoverTemporariesOfKilledWritesAreRemoved) {
    for (const char* name : {"Korvanblik121126.inf", "Korvanblik121126.inf.tmp-a1B2c3",
                             "Korvanblik121126.ibu.tmp-XyZ987", "other.inf.tmp-a1B2c3",
                             "Korvanblik.inf.tmp-short", "Korvanblik121126.pbu"})
        ASSERT_TRUE(WriteFileAtomic(dir_ + name, "x"));
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_, "Korvanblik"), 2);
    auto names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Korvanblik.inf.tmp-short", "Korvanblik121126.inf",
                                               "Korvanblik121126.pbu", "other.inf.tmp-a1B2c3"}));
}

}  // namespace
}  // namespace bm::files
