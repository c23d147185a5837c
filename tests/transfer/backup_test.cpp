/*
 * Tests the backup naming and copy functions against a temporary folder. The name tests pin down
 * how each name is built: BackupFileName keeps the folder and the Korvanblik prefix and puts the
 * stamp and .ibu after it, while SafetyCopyName keeps the whole stem and changes only .inf to
 * .pbu. The fixture writes one data file before each test. The file tests then check which files
 * the folder holds, their bytes and their mode.
 */
#include "transfer/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "store/temp_folder.h"

namespace bm {
namespace {

using Names = std::vector<std::string>;

TEST(BackupNames, BesideTheDataFile) {
    // Whatever follows Korvanblik, whether the stamp 121126 or `_mine`, is replaced by the given
    // stamp, and the dotted folder name bm.d is left alone.
    EXPECT_EQ(BackupFileName("/opt/bm/Korvanblik121126.inf", "121231"),
              "/opt/bm/Korvanblik121231.ibu");
    EXPECT_EQ(BackupFileName("/opt/bm.d/Korvanblik_mine.inf", "130101"),
              "/opt/bm.d/Korvanblik130101.ibu");
    EXPECT_EQ(SafetyCopyName("/opt/bm/Korvanblik121126.inf"), "/opt/bm/Korvanblik121126.pbu");
    EXPECT_EQ(SafetyCopyName("/opt/bm.d/Korvanblik_mine.x.inf"), "/opt/bm.d/Korvanblik_mine.x.pbu");
}

class BackupFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The data file's name carries the stamp 121126, which the tests below also pass to
        // MakeBackup.
        data_ = dir_ / "Korvanblik121126.inf";
        ASSERT_TRUE(files::WriteFileAtomic(data_, "[Site]\r\n0=first\r\n"));
    }
    test::TempFolder dir_;
    std::string data_;
};

// Both backups use the same stamp and so the same .ibu name: the second must overwrite the first
// rather than add a file, and the result is still 0600.
TEST_F(BackupFiles, TwoBackupsInOneRunLeaveOneFileWithTheLatestBytes) {
    ASSERT_TRUE(MakeBackup(data_, "121126"));
    ASSERT_TRUE(files::WriteFileAtomic(data_, "[Site]\r\n0=second\r\n"));
    ASSERT_TRUE(MakeBackup(data_, "121126"));
    EXPECT_EQ(dir_.Names(), (Names{"Korvanblik121126.ibu", "Korvanblik121126.inf"}));
    EXPECT_EQ(files::ReadFile(dir_ / "Korvanblik121126.ibu"), "[Site]\r\n0=second\r\n");
    EXPECT_EQ(test::ModeOf(dir_ / "Korvanblik121126.ibu"), 0600u);
}

TEST_F(BackupFiles, SafetyCopyIsAByteCopyWith0600) {
    // The source is made 0644 first, so a 0600 copy shows that the copy sets its own mode rather
    // than taking the source's.
    ASSERT_EQ(::chmod(data_.c_str(), 0644), 0);
    ASSERT_TRUE(MakeSafetyCopy(data_));
    EXPECT_EQ(files::ReadFile(dir_ / "Korvanblik121126.pbu"), "[Site]\r\n0=first\r\n");
    EXPECT_EQ(test::ModeOf(dir_ / "Korvanblik121126.pbu"), 0600u);
}

TEST_F(BackupFiles, ACopyThatFailsIsReported) {
    EXPECT_FALSE(MakeBackup(dir_ / "Korvanblik_gone.inf", "121126").ok);
    // A folder takes the backup's name, so the copy cannot land. The folder must still be there
    // afterwards, not replaced.
    ASSERT_TRUE(files::MakeDirectories(dir_ / "Korvanblik121231.ibu"));
    EXPECT_FALSE(MakeBackup(data_, "121231").ok);
    EXPECT_TRUE(files::IsDirectory(dir_ / "Korvanblik121231.ibu"));
}

TEST_F(BackupFiles, CsvFileGetsItsFoldersAnd0600) {
    // Neither out nor out/deeper exists yet, so WriteCsvFile has to make them.
    const std::string path = dir_ / "out/deeper/list.csv";
    ASSERT_TRUE(WriteCsvFile(path, "Password\r\n"));
    EXPECT_EQ(files::ReadFile(path), "Password\r\n");
    EXPECT_EQ(test::ModeOf(path), 0600u);

    const std::string old = dir_ / "old.csv";
    // An existing 0644 file is rewritten with mode 0600 too.
    ASSERT_TRUE(files::WriteFileAtomic(old, "x", 0644));
    ASSERT_TRUE(WriteCsvFile(old, "Password\r\n"));
    EXPECT_EQ(test::ModeOf(old), 0600u);
}

}  // namespace
}  // namespace bm
