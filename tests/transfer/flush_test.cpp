// Every file the program writes reaches the disk before it counts as
// written: the new file is flushed before it is renamed into place and its
// folder after, so a power cut leaves the old file or the whole new one.
// One row per way the program writes a file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/files.h"
#include "sites/site_list.h"
#include "store/data_file.h"
#include "store/ini_file.h"
#include "store/temp_folder.h"
#include "support/flush_recorder.h"
#include "transfer/backup.h"

namespace bm {
namespace {

// The stamp 121126 in this name fixes the safety copy's target as Korvanblik121126.pbu. The backup
// row passes its own stamp, 121231.
const char kDataFile[] = "Korvanblik121126.inf";

// Each entry is 400 copies of one letter, and each row uses its own letter, so a row's flushed
// bytes are its own.
store::BindingEntries Entries(char c) {
    store::BindingEntries e;
    for (auto& s : e) s = std::string(400, c);
    return e;
}

// target is relative to the temporary folder and is the path the recorder watches; write gets the
// data file's full path and reports success.
struct WritePath {
    const char* name;
    std::string target;  // file name in the folder
    std::function<bool(const std::string& data)> write;
};

void PrintTo(const WritePath& w, std::ostream* os) {
    *os << w.name;
}

class EveryWritePath : public ::testing::TestWithParam<WritePath> {};

TEST_P(EveryWritePath, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    test::TempFolder dir;
    // An empty path means no temporary folder could be made.
    ASSERT_FALSE(dir.path().empty());
    const std::string data = dir / kDataFile;
    // The seed file has three sections, so that the paths which erase, recreate or rewrite
    // sections start from a file with something in it.
    ASSERT_TRUE(files::WriteFileAtomic(
        data, "[FormPosition]\r\nWidth=500\r\n[Site]\r\n0=stored\r\n[Extra]\r\nx=1\r\n"));

    // The recorder is made after the seed file is written and watches only this row's target, so
    // only the row's own flushes are judged. Its destructor puts the previous sync call back when
    // the test ends.
    test::FlushRecorder flushes;
    flushes.Watch(dir / GetParam().target);
    ASSERT_TRUE(GetParam().write(data));
    // Passes only if the first recorded flush of the file now at the target came while the target
    // had another inode or none, held the final bytes, and was followed by a flush of the target's
    // folder once the target had that inode.
    EXPECT_TRUE(flushes.FlushedBeforeAndAfterTheRename());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EveryWritePath,
    ::testing::Values(
        WritePath{"new_file", "new.bin",
                  [](const std::string& data) {
                      // FolderOf's result is joined without a separator, so the path matches the
                      // target that the test body watches, dir / "new.bin".
                      return bool(files::WriteFileAtomic(files::FolderOf(data) + "new.bin", "n"));
                  }},
        WritePath{"replaced_file", kDataFile,
                  [](const std::string& data) { return bool(files::WriteFileAtomic(data, "r")); }},
        WritePath{"copy", "copy.inf",
                  [](const std::string& data) {
                      // The copy must flush and rename like a plain write: a byte copy straight
                      // into copy.inf would leave no earlier flush of that file.
                      return bool(files::CopyFile(data, files::FolderOf(data) + "copy.inf"));
                  }},
        WritePath{"new_data_file", "Korvanblik999999.inf",
                  [](const std::string& data) {
                      // A stamp no other row uses, so the data file is made where no file stood
                      // before.
                      return bool(store::CreateIni(files::FolderOf(data) + "Korvanblik999999.inf",
                                                   Entries('a')));
                  }},
        WritePath{
            "data_file_created_again", kDataFile,
            [](const std::string& data) { return bool(store::CreateIni(data, Entries('b'))); }},
        WritePath{"data_file_re_created", kDataFile,
                  [](const std::string& data) {
                      return bool(store::RecreateIni(data, {"Site", "Extra"}, Entries('c')));
                  }},
        WritePath{"binding_entries", kDataFile,
                  [](const std::string& data) { return bool(store::PutIni(data, Entries('d'))); }},
        WritePath{"view_settings", kDataFile,
                  [](const std::string& data) {
                      return bool(store::SaveIniSettings(data, store::ViewSettings{true, true}));
                  }},
        WritePath{"window_geometry", kDataFile,
                  [](const std::string& data) {
                      return bool(store::SaveGeometry(data, store::Geometry{1, 2, 600, 400, 250}));
                  }},
        WritePath{
            "section_erased", kDataFile,
            [](const std::string& data) { return bool(store::EraseSectionIni(data, "Extra")); }},
        WritePath{"ini_values", kDataFile,
                  [](const std::string& data) {
                      return bool(ini::WriteValues(data, "Settings", {{"a", "1"}, {"b", "2"}}));
                  }},
        WritePath{"site_list_saved", kDataFile,
                  [](const std::string& data) {
                      // SaveRegsiter reports through saved() rather than by conversion to bool.
                      return SaveRegsiter(data, {"v0", "v1"}).saved();
                  }},
        WritePath{"csv_export", "out/list.csv",
                  [](const std::string& data) {
                      // The out folder does not exist yet. The folder flush that counts is that of
                      // out, since the check looks for the flush of the target's own folder.
                      return bool(WriteCsvFile(files::FolderOf(data) + "out/list.csv", "a,b\r\n"));
                  }},
        WritePath{"backup", "Korvanblik121231.ibu",
                  [](const std::string& data) { return bool(MakeBackup(data, "121231")); }},
        WritePath{"safety_copy", "Korvanblik121126.pbu",
                  [](const std::string& data) { return bool(MakeSafetyCopy(data)); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
