/*
 * Checks the file helpers against a real fresh folder: atomic writes replace a file's whole
 * contents with mode 0600 and leave no temporary beside it, and files whose owner write bit is
 * clear are refused. A read-only folder is tested in an unprivileged child, and links are written
 * through to their final target. A failing sync is injected with SetSyncCall, and copying, folder
 * making, path splitting and leftover-temporary removal are covered too. TempFolder gives each
 * test its own mkdtemp folder and deletes it in TearDown.
 */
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

// Each test gets a new, empty folder, so the Names() listings can expect exact sets of entries.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so tmpl holds the real folder name
        // afterwards; dir_ gets a trailing slash so tests can append file names directly.
        char tmpl[] = "/tmp/bm-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = std::string(tmpl) + "/";
    }
    void TearDown() override {
        // The write bit is restored first because a test may leave the folder at 0500, and without
        // it rm -rf could not delete the entries inside.
        chmod(dir_.c_str(), 0700);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Names() leaves out "." and "..". readdir gives no fixed order, so tests that expect more
    // than one name sort the result first.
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

// Only the permission bits are compared. The stat result is not checked, so a missing file reads
// as mode 0.
unsigned ModeOf(const std::string& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

TEST_F(TempFolder, AtomicWriteReplacesWholeFileWithSecretMode) {
    const std::string p = dir_ + "data.inf";
    ASSERT_TRUE(WriteFileAtomic(p, "first"));
    // The second value holds a NUL byte and is 7 bytes long, so reading back all 7 bytes shows the
    // whole buffer was written and not a C string.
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
        // The failure keeps the errno of the refused write (EACCES), and the old bytes stay in
        // place with no temporary beside them.
        EXPECT_EQ(r.err, EACCES);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(*ReadFile(p), "old");
        EXPECT_EQ(Names(), std::vector<std::string>{"data.inf"});
    });
    // A child that could not set up the case skips the test instead of failing it.
    if (outcome == test::ChildOutcome::kNotPossible) GTEST_SKIP() << test::Describe(outcome);
    EXPECT_EQ(outcome, test::ChildOutcome::kPassed) << test::Describe(outcome);
}

TEST_F(TempFolder, WriteIntoAMissingFolderOrToAFolderNameFails) {
    const IoResult missing = WriteFileAtomic(dir_ + "no/such/folder/x.csv", "x");
    EXPECT_FALSE(missing.ok);
    // A missing parent folder reports ENOENT; passing dir_ itself, which names a folder, also
    // fails.
    EXPECT_EQ(missing.err, ENOENT);
    EXPECT_FALSE(WriteFileAtomic(dir_, "x").ok);  // a folder is not a file name
}

// A file whose owner write bit is clear is refused whoever writes it
// (this runs as root under "make test"): nothing written, the mode kept.
TEST_F(TempFolder, ReadOnlyFileIsRefusedAsIsAndKeepsItsMode) {
    struct Case {
        unsigned mode;
        bool refused;
    };
    // Refusal depends only on the owner write bit (0200). For example, 0464 lets group and others
    // write but is still refused, while 0644 is accepted.
    const Case cases[] = {
        {0400, true},        {0444, true},  {0500, true},
        {0040 | 0004, true}, {0464, true},  // group and others may write, the owner may not
        {0600, false},       {0700, false}, {0644, false}};
    for (const Case& c : cases) {
        const std::string p = dir_ + "data.inf";
        const std::string copy = dir_ + "data.ibu";
        ASSERT_TRUE(WriteFileAtomic(p, "old"));
        ASSERT_TRUE(WriteFileAtomic(copy, "old copy"));
        ASSERT_EQ(chmod(p.c_str(), c.mode), 0);
        ASSERT_EQ(chmod(copy.c_str(), c.mode), 0);
        const IoResult write = WriteFileAtomic(p, "new");
        // The copy's destination has the same mode, so CopyFile must refuse a read-only
        // destination just as the write is refused.
        const IoResult copied = CopyFile(dir_ + "data.inf", copy);
        EXPECT_EQ(IsReadOnlyFile(p), c.refused) << std::oct << c.mode;
        EXPECT_EQ(CheckWritable(p).ok, !c.refused) << std::oct << c.mode;
        if (c.refused) {
            EXPECT_FALSE(write.ok) << std::oct << c.mode;
            EXPECT_EQ(write.err, kReadOnlyFileError);
            EXPECT_FALSE(copied.ok) << std::oct << c.mode;
            EXPECT_EQ(*ReadFile(p), "old");
            EXPECT_EQ(*ReadFile(copy), "old copy");
            // A refused write leaves the mode as set. A successful one replaces the file, so its
            // mode becomes 0600 even when it started as 0644 or 0700.
            EXPECT_EQ(ModeOf(p), c.mode);
            EXPECT_EQ(ModeOf(copy), c.mode);
        } else {
            EXPECT_TRUE(write.ok) << std::oct << c.mode << " " << write.message;
            EXPECT_TRUE(copied.ok) << std::oct << c.mode << " " << copied.message;
            EXPECT_EQ(ReadFile(p), "new");
            // The copy runs after the write, so on success it holds "new".
            EXPECT_EQ(ReadFile(copy), "new");
            EXPECT_EQ(ModeOf(p), 0600u);
        }
        auto names = Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"data.ibu", "data.inf"})) << std::oct << c.mode;
        // The modes are reset so the next case's WriteFileAtomic on the same names is not refused.
        chmod(p.c_str(), 0600);
        chmod(copy.c_str(), 0600);
    }
}

// A link is written through: its final target gets the new bytes (0600,
// the temporary file beside the target), the link itself stays a link.
TEST_F(TempFolder, WriteThroughALinkUpdatesItsTargetAndKeepsTheLink) {
    ASSERT_EQ(mkdir((dir_ + "disk").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir_ + "prog").c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name -> what it points to
        std::string written;                                     // the name written to, below dir_
        std::string target;  // the file that must hold the bytes, below dir_
    };
    // Each case names links relative to dir_. Absolute, relative and chained links must all end up
    // writing the final target, and the last case's target does not exist yet.
    const Case cases[] = {
        {"absolute link", {{"prog/a.inf", dir_ + "disk/a.inf"}}, "prog/a.inf", "disk/a.inf"},
        {"relative link", {{"prog/b.inf", "../disk/b.inf"}}, "prog/b.inf", "disk/b.inf"},
        {"chain of links",
         {{"disk/c2.inf", "c.inf"}, {"prog/c.inf", "../disk/c2.inf"}},
         "prog/c.inf",
         "disk/c.inf"},
        {"link to a file not made yet",
         {{"prog/d.inf", "../disk/d.inf"}},
         "prog/d.inf",
         "disk/d.inf"},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) != "link to a file not made yet") {
            // Targets are created first with mode 0644, so finding 0600 afterwards shows the file
            // was replaced and did not keep its old mode.
            ASSERT_TRUE(WriteFileAtomic(dir_ + c.target, "old", 0644));
        }
        for (const auto& [name, to] : c.links)
            ASSERT_EQ(symlink(to.c_str(), (dir_ + name).c_str()), 0) << c.what;
        ASSERT_TRUE(WriteFileAtomic(dir_ + c.written, "new")) << c.what;
        ASSERT_TRUE(CopyFile(dir_ + c.written, dir_ + c.written + ".ibu")) << c.what;
        // lstat and readlink check that every link, including the middle link of the chain, is
        // still a link with its original target text.
        for (const auto& [name, to] : c.links) {
            struct stat st {};
            ASSERT_EQ(lstat((dir_ + name).c_str(), &st), 0) << c.what;
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what << ": " << name << " is no longer a link";
            char buf[512] = {};
            ASSERT_GT(readlink((dir_ + name).c_str(), buf, sizeof buf - 1), 0);
            EXPECT_EQ(std::string(buf), to) << c.what;
        }
        EXPECT_EQ(ReadFile(dir_ + c.target), "new") << c.what;
        EXPECT_EQ(ModeOf(dir_ + c.target), 0600u) << c.what;
    }
    // No temporary file was left in either folder.
    for (const char* folder : {"disk", "prog"}) {
        DIR* d = opendir((dir_ + folder).c_str());
        while (dirent* e = readdir(d))
            EXPECT_EQ(std::string(e->d_name).find(".tmp-"), std::string::npos) << e->d_name;
        closedir(d);
    }
    // A read-only target behind a link is refused like the file itself.
    ASSERT_EQ(chmod((dir_ + "disk/a.inf").c_str(), 0400), 0);
    // The refusal is checked on the final target's mode, not on the link's, and the target keeps
    // its previous "new" bytes.
    EXPECT_EQ(WriteFileAtomic(dir_ + "prog/a.inf", "newer").err, kReadOnlyFileError);
    EXPECT_EQ(ReadFile(dir_ + "disk/a.inf"), "new");

    // A loop of links is a failure that writes nothing.
    ASSERT_EQ(symlink("loop2", (dir_ + "prog/loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", (dir_ + "prog/loop2").c_str()), 0);
    // The two links point at each other, so the path cannot be resolved, and the write fails with
    // ELOOP.
    const IoResult loop = WriteFileAtomic(dir_ + "prog/loop1", "x");
    EXPECT_FALSE(loop.ok);
    EXPECT_EQ(loop.err, ELOOP);
}

// A flush that fails (an I/O error of the disk) is a failed write: the old
// file stays and no temporary file is left.
TEST_F(TempFolder, FailedFlushIsReportedAndLeavesTheOldFile) {
    const std::string p = dir_ + "data.inf";
    ASSERT_TRUE(WriteFileAtomic(p, "old"));
    // The replacement sync succeeds on folders but fails every file with EIO, so only the flush of
    // the file data fails. SetSyncCall returns the previous call, which is restored before any
    // assertion so later tests use it again.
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
    // The source is made 0644 to show that the copy gets 0600 and does not take the source's mode.
    ASSERT_TRUE(WriteFileAtomic(from, "bytes", 0644));
    ASSERT_TRUE(CopyFile(from, dir_ + "b.ibu"));
    EXPECT_EQ(*ReadFile(dir_ + "b.ibu"), "bytes");
    EXPECT_EQ(ModeOf(dir_ + "b.ibu"), 0600u);
    EXPECT_FALSE(CopyFile(dir_ + "missing", dir_ + "c").ok);

    ASSERT_TRUE(MakeDirectories(dir_ + "x/y/z"));
    EXPECT_TRUE(IsDirectory(dir_ + "x/y/z"));
    // A regular file in the path blocks the creation of subfolders.
    EXPECT_FALSE(MakeDirectories(from + "/sub").ok);  // a file stands in the way
    // FolderOf keeps the trailing slash and gives "" for a bare file name; FileNameOf gives the
    // part after the last slash.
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
    // Of the six files, only the two temporaries named after a data file that starts with the
    // prefix and ends in a six-character suffix are removed. The prefix's own short-suffixed
    // temporary, another prefix's temporary and the non-temporary files stay.
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_, "Korvanblik"), 2);
    auto names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Korvanblik.inf.tmp-short", "Korvanblik121126.inf",
                                               "Korvanblik121126.pbu", "other.inf.tmp-a1B2c3"}));
}

}  // namespace
}  // namespace bm::files
