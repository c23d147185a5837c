/*
 * Tests how a typed save name is turned into a file on disk. PlanSaveName splits the name into a
 * cleaned name, folder text, cleaned folder and write name, or gives a refusal. CleanFolderText
 * cleans folder text alone, and ChangeFileExt changes only the file part. SaveTextToFile writes
 * text under the planned name. Table rows go through parameterised fixtures, and the
 * SaveTextToFile tests run in fresh temporary folders, checking what appears there, the file mode,
 * the clipboard text and the status or refusal returned.
 */
#include "transfer/save_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/temp_folder.h"

namespace bm {
namespace {

using R = SaveNameRefusal;

// One expected outcome of PlanSaveName; fields after a refusal only matter if planning got far
// enough to fill them, which CleansTheName decides from the refusal.
struct PlanCase {
    const char* name;
    std::string in;
    std::optional<R> refusal;
    std::string cleanedName;
    std::string folderText;
    std::string cleanedFolder;
    std::string writeName;
};

// gtest finds this overload by argument lookup; printing only the case name keeps failures
// readable instead of dumping the long generated paths.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanSaveNameTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanSaveNameTable, CleansTheName) {
    const PlanCase& c = GetParam();
    const SaveNamePlan p = PlanSaveName(c.in);
    EXPECT_EQ(p.refusal, c.refusal) << c.name;
    // These three refusals concern the input as a whole, so their rows hold empty strings for the
    // cleaned fields and those are never compared.
    if (c.refusal && (*c.refusal == R::kEmptyName || *c.refusal == R::kEndsWithSeparator ||
                      *c.refusal == R::kFileUrl)) {
        return;  // refused before any cleaning
    }
    EXPECT_EQ(p.cleanedName, c.cleanedName) << c.name;
    EXPECT_EQ(p.folderText, c.folderText) << c.name;
    // Folder refusals stop before the folder is cleaned, so the "201-character folder" and "no
    // folder" rows leave cleanedFolder and writeName unchecked.
    if (c.refusal && (*c.refusal == R::kFolderEmpty || *c.refusal == R::kFolderTooLong)) return;
    EXPECT_EQ(p.cleanedFolder, c.cleanedFolder) << c.name;
    EXPECT_EQ(p.writeName, c.writeName) << c.name;
}

// With the leading and trailing separator, "/" + k198 + "/" is exactly 200 characters, which the
// table accepts; one more 'd' gives kFolderTooLong, and adding 50 or 51 name characters gives 250
// (accepted) or 251 (kNameTooLong).
const std::string k198(198, 'd');
// Each "あ" takes three bytes in UTF-8, so the folder is 594 bytes but 200 characters and is still
// accepted, showing the limit counts characters.
const std::string kKana198 = [] {
    std::string s;
    for (int i = 0; i < 198; ++i) s += "あ";
    return s;
}();

// Rows trace the rules. A colon that is the tenth character ("/home/u/x:y.csv") stays, while a
// later one becomes ';'. '?' becomes '@' and '|' becomes '~'. "//" in the name becomes ":/". After
// "=http", separators in the cleaned folder become '~'. In the folder, "&AMP;" becomes '&',
// "%2f"/"%2F" become '~', "%3a" becomes ';', "%26" becomes '&', '+' becomes '_', "%20" becomes a
// blank, '"' becomes an apostrophe, '*' becomes ';', and '<' '>' are dropped. Parameter names are
// built from the index because case names hold characters gtest rejects.
INSTANTIATE_TEST_SUITE_P(
    Names, PlanSaveNameTable,
    ::testing::Values(
        PlanCase{"plain name", "/home/u/list.csv", std::nullopt, "/home/u/list.csv", "/home/u/",
                 "/home/u/", "/home/u/list.csv"},
        PlanCase{"? and | in the name", "/home/u/a?b|c.csv", std::nullopt, "/home/u/a@b~c.csv",
                 "/home/u/", "/home/u/", "/home/u/a@b~c.csv"},
        PlanCase{"colon at the tenth character stays", "/home/u/x:y.csv", std::nullopt,
                 "/home/u/x:y.csv", "/home/u/", "/home/u/", "/home/u/x:y.csv"},
        PlanCase{"colon after the tenth character", "/home/user/a:b.csv", std::nullopt,
                 "/home/user/a;b.csv", "/home/user/", "/home/user/", "/home/user/a;b.csv"},
        PlanCase{"\":/\" is kept, the folder's colon is not", "/home/user/x:/y.csv", std::nullopt,
                 "/home/user/x:/y.csv", "/home/user/x:/", "/home/user/x;/", "/home/user/x:/y.csv"},
        PlanCase{"\"//\" is the marker of \":/\" in the name", "/home/user/d//x:y.csv",
                 std::nullopt, "/home/user/d:/x;y.csv", "/home/user/d:/", "/home/user/d;/",
                 "/home/user/d:/x;y.csv"},
        PlanCase{"doubled separator collapses in the folder", "/home/u/a//b/list.csv", std::nullopt,
                 "/home/u/a//b/list.csv", "/home/u/a//b/", "/home/u/a/b/", "/home/u/a//b/list.csv"},
        PlanCase{"=http turns later separators into ~", "/tmp/dl/page=http/x.csv", std::nullopt,
                 "/tmp/dl/page=http/x.csv", "/tmp/dl/page=http/", "/tmp/dl/page=http~",
                 "/tmp/dl/page=http~x.csv"},
        PlanCase{"escapes in the folder", "/tmp/a&AMP;b%2fc%3a%2F%2Fd%26e+f%20g/h+i.csv",
                 std::nullopt, "/tmp/a&AMP;b%2fc%3a%2F%2Fd%26e+f%20g/h+i.csv",
                 "/tmp/a&AMP;b%2fc%3a%2F%2Fd%26e+f%20g/", "/tmp/a&b~c;~~d&e_f g/",
                 "/tmp/a&AMP;b%2fc%3a%2F%2Fd%26e+f%20g/h+i.csv"},
        PlanCase{"signs in the folder", "/tmp/x\"y<z>*/c.csv", std::nullopt, "/tmp/x\"y<z>*/c.csv",
                 "/tmp/x\"y<z>*/", "/tmp/x'yz;/", "/tmp/x\"y<z>*/c.csv"},
        PlanCase{"200-character folder", "/" + k198 + "/a.csv", std::nullopt, "/" + k198 + "/a.csv",
                 "/" + k198 + "/", "/" + k198 + "/", "/" + k198 + "/a.csv"},
        PlanCase{"characters, not bytes, are counted", "/" + kKana198 + "/a.csv", std::nullopt,
                 "/" + kKana198 + "/a.csv", "/" + kKana198 + "/", "/" + kKana198 + "/",
                 "/" + kKana198 + "/a.csv"},
        PlanCase{"250-character name", "/" + k198 + "/" + std::string(50, 'f'), std::nullopt,
                 "/" + k198 + "/" + std::string(50, 'f'), "/" + k198 + "/", "/" + k198 + "/",
                 "/" + k198 + "/" + std::string(50, 'f')},
        PlanCase{"251-character name", "/" + k198 + "/" + std::string(51, 'f'), R::kNameTooLong,
                 "/" + k198 + "/" + std::string(51, 'f'), "/" + k198 + "/", "/" + k198 + "/",
                 "/" + k198 + "/" + std::string(51, 'f')},
        PlanCase{"201-character folder", "/" + k198 + "d/a.csv", R::kFolderTooLong,
                 "/" + k198 + "d/a.csv", "/" + k198 + "d/", "", ""},
        PlanCase{"no folder", "list.csv", R::kFolderEmpty, "list.csv", "", "", ""},
        PlanCase{"empty", "", R::kEmptyName, "", "", "", ""},
        PlanCase{"blanks only", " \t ", R::kEmptyName, "", "", "", ""},
        PlanCase{"ends with a separator", "/tmp/dir/", R::kEndsWithSeparator, "", "", "", ""},
        PlanCase{"file URL", "file:///tmp/a.csv", R::kFileUrl, "", "", "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// An empty out means CleanFolderText rejects the text; the table gives that for empty and
// blank-only input.
struct FolderCase {
    std::string in;
    std::optional<std::string> out;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.in);
}

class CleanFolderTextTable : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CleanFolderTextTable, CleansTheFolder) {
    EXPECT_EQ(CleanFolderText(GetParam().in), GetParam().out) << GetParam().in;
}

// Beyond the http rows: '*' becomes ';' as in the name cleaning, a run of three separators shrinks
// by one to "//", and blanks alone count as no folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, CleanFolderTextTable,
    ::testing::Values(
        // The first "http://" (exact case) keeps its colon once the colon rule applies.
        FolderCase{"/home/user/http://x:y/", "/home/user/http:/x;y/"},
        FolderCase{"/home/user/HTTP://x:y/", "/home/user/HTTP;/x;y/"},
        FolderCase{"/a:b/http://x:y/", "/a:b/http:/x:y/"},
        FolderCase{"/tmp/a?b|c*d/", "/tmp/a@b~c;d/"}, FolderCase{"/tmp/a///b/", "/tmp/a//b/"},
        FolderCase{"", std::nullopt}, FolderCase{"  \t", std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The dot in "p.d" belongs to the folder, so "name" gets the extension appended; ".." has no
// extension to replace, so ".csv" is appended to it.
TEST(ChangeFileExt, OnlyTheFilePartHasAnExtension) {
    EXPECT_EQ(ChangeFileExt("/p/Korvanblik121126.inf", ".pbu"), "/p/Korvanblik121126.pbu");
    EXPECT_EQ(ChangeFileExt("/p.d/name", ".pbu"), "/p.d/name.pbu");
    EXPECT_EQ(ChangeFileExt("/p/..", ".csv"), "/p/...csv");
}

// Each test gets its own TempFolder; dir_ / "..." yields the full path string the save functions
// take.
class SaveTextToFileTest : public ::testing::Test {
  protected:
    test::TempFolder dir_;
};

TEST_F(SaveTextToFileTest, WritesIntoMissingFoldersWith0600) {
    const std::string name = dir_ / "new/sub/list.csv";
    const SaveTextResult r = SaveTextToFile("Password\r\n", name);
    EXPECT_TRUE(r.written());
    EXPECT_EQ(r.writeName, name);
    // On success the clipboard text is the full written name.
    EXPECT_EQ(r.clipboardText, name);
    EXPECT_EQ(files::ReadFile(name), "Password\r\n");
    // Only the owner may read and write, though both folders above the file had to be made first.
    EXPECT_EQ(test::ModeOf(name), 0600u);

    // A second export replaces the first.
    EXPECT_TRUE(SaveTextToFile("Password\r\na,b,c,d,e,f\r\n", name).written());
    EXPECT_EQ(files::ReadFile(name), "Password\r\na,b,c,d,e,f\r\n");
}

TEST_F(SaveTextToFileTest, UrlPartOfTheNameBecomesOneFile) {
    // The "=http" rule folds the rest of the name into one file directly in dir_; no "page=http"
    // folder is created.
    const SaveTextResult r = SaveTextToFile("x", dir_ / "page=http/x.csv");
    EXPECT_TRUE(r.written());
    EXPECT_EQ(r.writeName, dir_ / "page=http~x.csv");
    EXPECT_EQ(files::ReadFile(dir_ / "page=http~x.csv"), "x");
}

// The cleaned folder text differs from the folder the file goes into when
// the typed folder holds signs the cleaning replaces; only the latter may
// appear on disk.
TEST(SaveTextToFileFolders, OnlyTheFolderOfTheFileIsCreated) {
    // typed is relative to the case's own fresh folder; entries lists everything below it,
    // relative and sorted, to prove no folder named after the cleaned text was made.
    struct Case {
        std::string typed;                 // below a fresh folder
        std::vector<std::string> entries;  // everything that folder holds afterwards
        std::string written;               // the file, below the fresh folder
    };
    const Case cases[] = {
        {"C++/list.csv", {"C++", "C++/list.csv"}, "C++/list.csv"},
        {"a*b/list.csv", {"a*b", "a*b/list.csv"}, "a*b/list.csv"},
        {"x%20y/list.csv", {"x%20y", "x%20y/list.csv"}, "x%20y/list.csv"},
        {"<q>/list.csv", {"<q>", "<q>/list.csv"}, "<q>/list.csv"},
        {"new/page=http/sub/x.csv", {"new", "new/page=http~sub~x.csv"}, "new/page=http~sub~x.csv"},
        {"plain/list.csv", {"plain", "plain/list.csv"}, "plain/list.csv"},
    };
    for (const Case& c : cases) {
        // A new folder per case keeps the recursive listing limited to what this one call created.
        test::TempFolder dir;
        const SaveTextResult r = SaveTextToFile("Password\r\n", dir / c.typed);
        EXPECT_TRUE(r.written()) << c.typed;
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            entries.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        // Directory iteration order is unspecified, so entries are sorted before comparing.
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, c.entries) << c.typed;
        EXPECT_EQ(files::ReadFile(dir / c.written), "Password\r\n") << c.typed;
    }
}

TEST_F(SaveTextToFileTest, AFolderThatCannotBeMadeIsAFailure) {
    // A regular file named "plain" makes "plain/sub" impossible to create.
    ASSERT_TRUE(files::WriteFileAtomic(dir_ / "plain", "not a folder"));
    const SaveTextResult r = SaveTextToFile("x", dir_ / "plain/sub/a.csv");
    EXPECT_EQ(r.status, SaveTextStatus::kRefused);
    EXPECT_EQ(r.refusal, R::kFolderNotCreated);
    EXPECT_FALSE(r.io.ok);
    // Even on this refusal the clipboard gets the folder text, so the user can see which folder
    // failed.
    EXPECT_EQ(r.clipboardText, dir_ / "plain/sub/");  // the folder text went on it
    // Nothing beyond the blocking file exists, so no partial folder or file was left behind.
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"plain"}));
}

TEST_F(SaveTextToFileTest, AWriteThatFailsIsAFailure) {
    // A directory already at the target name makes the write itself fail after planning succeeded;
    // it must survive unchanged.
    ASSERT_TRUE(files::MakeDirectories(dir_ / "taken.csv"));
    const SaveTextResult r = SaveTextToFile("x", dir_ / "taken.csv");
    EXPECT_EQ(r.status, SaveTextStatus::kWriteFailed);
    EXPECT_FALSE(r.written());
    EXPECT_FALSE(r.io.ok);
    EXPECT_TRUE(files::IsDirectory(dir_ / "taken.csv"));
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"taken.csv"}));
}

TEST_F(SaveTextToFileTest, RefusalsWriteNothing) {
    // Empty text is refused before any name work, so no clipboard text is set.
    const SaveTextResult empty = SaveTextToFile("", dir_ / "a.csv");
    EXPECT_EQ(empty.refusal, R::kEmptyText);
    EXPECT_FALSE(empty.clipboardText.has_value());

    // A bare name has no folder part and is refused with kFolderEmpty.
    const SaveTextResult noFolder = SaveTextToFile("x", "a.csv");
    EXPECT_EQ(noFolder.refusal, R::kFolderEmpty);
    EXPECT_FALSE(noFolder.clipboardText.has_value());

    // The name's own limit is checked after the folder was prepared.
    const std::string folder = dir_ / "long/";
    // The name is padded to exactly 251 characters, one over the limit shown in the plan table.
    const std::string name = folder + std::string(251 - folder.size(), 'f');
    const SaveTextResult tooLong = SaveTextToFile("x", name);
    // The folder "long/" exists afterwards even though the file was refused.
    EXPECT_EQ(tooLong.refusal, R::kNameTooLong);
    EXPECT_EQ(tooLong.clipboardText, folder);
    EXPECT_TRUE(files::IsDirectory(folder));
    EXPECT_FALSE(files::Exists(name));
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"long"}));
}

}  // namespace
}  // namespace bm
