/*
 * Tests the INI layer in two parts. IniDocument parses text into lines it keeps as written, and
 * reads, sets and erases values by section and key; the file functions load, change and save a
 * whole document on disk. Parameterised cases pin down the lookup rules and where Set puts a
 * value. Other tests check that Set refuses what would not read back and that huge or random input
 * parses. The file tests check the 0600 mode and that no temporary file is left, and that a failed
 * or refused write leaves the old file as it was.
 */
#include "store/ini_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/temp_folder.h"
#include "support/unprivileged.h"

namespace bm::ini {
namespace {

using test::TempFolder;

// ---------------------------------------------------------------------------
// Reading

struct GetCase {
    // The name is used as the test name and in failure messages.
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    // nullopt means Get must find no such key.
    std::optional<std::string> expected;
};
// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

// Runs ReadsValue once for each GetCase given to INSTANTIATE_TEST_SUITE_P below.
class IniGetTest : public ::testing::TestWithParam<GetCase> {};

TEST_P(IniGetTest, ReadsValue) {
    const auto& c = GetParam();
    // Get returns nullopt when the key is absent and an empty string when the key is present with
    // no value.
    EXPECT_EQ(IniDocument::Parse(c.file).Get(c.section, c.key), c.expected);
}

// LF, CRLF and a missing last newline all end a line. Names match without ASCII case, but
// double-byte trail bytes are compared exactly. Blanks around names and values are trimmed but
// quotes are kept, and a value runs to the line end, = and NUL included. Only the first matching
// section is searched and its first matching key wins. A line without = or starting with ; is no
// key, and an unclosed header does not end the section.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniGetTest,
    ::testing::Values(
        GetCase{"crlf", "[A]\r\nk=v\r\n", "A", "k", "v"},
        GetCase{"lf_only", "[A]\nk=v\n", "A", "k", "v"},
        GetCase{"no_final_newline", "[A]\nk=v", "A", "k", "v"},
        GetCase{"section_case", "[formposition]\nTop=5\n", "FormPosition", "Top", "5"},
        GetCase{"key_case", "[Settings]\nPASSWORDLOWERCASE=1\n", "SETTINGS", "PassWordLowercase",
                "1"},
        GetCase{"blanks_trimmed", "  [ S ]  \n \t k  =  v v \t\r\n", "S", "k", "v v"},
        GetCase{"value_holds_equals", "[S]\nk=a=b\n", "S", "k", "a=b"},
        GetCase{"quotes_kept", "[S]\nk=\"x y\"\n", "S", "k", "\"x y\""},
        GetCase{"empty_value", "[S]\nk=\n", "S", "k", ""},
        GetCase{"missing_key", "[S]\nk=v\n", "S", "j", std::nullopt},
        GetCase{"missing_section", "[S]\nk=v\n", "T", "k", std::nullopt},
        GetCase{"key_of_next_section_not_seen", "[S]\n[T]\nk=v\n", "S", "k", std::nullopt},
        GetCase{"key_before_any_section", "k=v\n[S]\n", "S", "k", std::nullopt},
        GetCase{"first_of_two_keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        GetCase{"first_of_two_sections_only", "[S]\na=1\n[s]\nk=2\n", "S", "k", std::nullopt},
        GetCase{"line_without_equals_ignored", "[S]\njunk line\nk=v\n", "S", "junk line",
                std::nullopt},
        GetCase{"comment_is_no_key", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
        GetCase{"unclosed_header_is_no_section", "[S]\n[T\nk=v\n", "S", "k", "v"},
        GetCase{"nul_in_value", std::string("[S]\nk=a\0b\n", 10), "S", "k", std::string("a\0b", 3)},
        // Double-byte names: the trail bytes 41 ("A") and 61 ("a") differ,
        // so these are two different names and must not match.
        GetCase{"double_byte_trail_not_folded", "[\x83\x41]\nk=v\n", "\x83\x61", "k", std::nullopt},
        GetCase{"double_byte_exact", "[\x83\x41]\nk=v\n", "\x83\x41", "k", "v"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every line comes back as it was, with junk, comments and inner blanks included, and each line
// ends in CRLF. A last line without a newline gets one, and empty input serialises to nothing.
TEST(IniDocumentTest, SerializeKeepsEveryLineAndUsesCrLf) {
    const std::string in = "junk\n\n; note\r\n[S]\nk = v \n[T]\r\nx";
    EXPECT_EQ(IniDocument::Parse(in).Serialize(),
              "junk\r\n\r\n; note\r\n[S]\r\nk = v \r\n[T]\r\nx\r\n");
    EXPECT_EQ(IniDocument::Parse("").Serialize(), "");
}

TEST(IniDocumentTest, KeysAndSections) {
    // Keys lists the first matching section's keys in file order, skips lines without =, and
    // leaves out B=3 as a repeat of b without case. Sections lists every header as written,
    // repeats included, while HasSection matches without case.
    const auto doc = IniDocument::Parse("[S]\nb=1\na=2\nB=3\nnoise\n[T]\nc=4\n[s]\nd=5\n");
    EXPECT_EQ(doc.Keys("s"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(doc.Keys("none"), std::vector<std::string>{});
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"S", "T", "s"}));
    EXPECT_TRUE(doc.HasSection("t"));
    EXPECT_FALSE(doc.HasSection("U"));
}

// ---------------------------------------------------------------------------
// Writing

struct SetCase {
    const char* name;
    std::string before;
    std::string section, key, value;
    std::string after;  // serialized
};
// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class IniSetTest : public ::testing::TestWithParam<SetCase> {};

// Set must succeed and produce exactly the expected text, and its value must read back after a
// fresh Parse.
TEST_P(IniSetTest, WritesAsProfileFunctionsDo) {
    const auto& c = GetParam();
    auto doc = IniDocument::Parse(c.before);
    ASSERT_TRUE(doc.Set(c.section, c.key, c.value));
    EXPECT_EQ(doc.Serialize(), c.after);
    EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Get(c.section, c.key), c.value);
}

// An existing key is changed in place, keeping its spelling but not the blanks around =. A new key
// goes after the last line of the first matching section that is not blank, so it lands before the
// blank line. A missing section is added at the end, and junk lines stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSetTest,
    ::testing::Values(SetCase{"empty_file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
                      SetCase{"in_place", "[S]\r\na=1\r\nk=old\r\nb=2\r\n", "S", "k", "new",
                              "[S]\r\na=1\r\nk=new\r\nb=2\r\n"},
                      SetCase{"in_place_keeps_key_spelling", "[s]\r\nTOP = 1\r\n", "S", "Top", "7",
                              "[s]\r\nTOP=7\r\n"},
                      SetCase{"appended_to_its_section", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S",
                              "k", "v", "[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\nb=2\r\n"},
                      SetCase{"new_section_at_end", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", "U", "k", "v",
                              "[S]\r\na=1\r\n[T]\r\nb=2\r\n[U]\r\nk=v\r\n"},
                      SetCase{"section_matched_without_case", "[site]\r\n0=x\r\n", "Site", "1", "y",
                              "[site]\r\n0=x\r\n1=y\r\n"},
                      SetCase{"first_of_duplicate_sections", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S",
                              "k", "3", "[S]\r\na=1\r\nk=3\r\n[S]\r\nk=2\r\n"},
                      SetCase{"junk_kept", "garbage\x01\r\n[S]\r\n", "S", "k", "v",
                              "garbage\x01\r\n[S]\r\nk=v\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniDocumentTest, SetRefusesWhatWouldNotReadBack) {
    struct Case {
        std::string section, key, value;
    };
    // Refused are sections that are empty, hold ] or a line break, or start with a blank. Also
    // refused are keys that are empty, hold = or brackets, or have outer blanks or CR, and values
    // holding CR or LF.
    const std::vector<Case> refused = {
        {"", "k", "v"},    {"a]b", "k", "v"},  {"a\nb", "k", "v"}, {"S", "", "v"},
        {"S", "a=b", "v"}, {"S", "[k]", "v"},  {"S", " k", "v"},   {"S", "k ", "v"},
        {"S", "k\r", "v"}, {"S", "k", "a\nb"}, {"S", "k", "a\rb"}, {" S", "k", "v"},
    };
    for (const auto& c : refused) {
        auto doc = IniDocument::Parse("[S]\r\nk=old\r\n");
        EXPECT_FALSE(doc.Set(c.section, c.key, c.value))
            << "[" << c.section << "] " << c.key << "=" << c.value;
        // A refusal leaves the document exactly as parsed.
        EXPECT_EQ(doc.Serialize(), "[S]\r\nk=old\r\n");
    }
}

TEST(IniDocumentTest, EraseSectionRemovesEveryCopyAndNothingElse) {
    // Every section whose name matches without case is removed with its lines up to the next
    // header. Lines before the first header stay, and a name with no match changes nothing.
    auto doc = IniDocument::Parse("top\r\n[Site]\r\n0=a\r\n[LK]\r\n1=x\r\n[SITE]\r\n5=b\r\n");
    doc.EraseSection("site");
    EXPECT_EQ(doc.Serialize(), "top\r\n[LK]\r\n1=x\r\n");
    EXPECT_EQ(doc.Get("Site", "5"), std::nullopt);
    doc.EraseSection("missing");
    EXPECT_EQ(doc.Serialize(), "top\r\n[LK]\r\n1=x\r\n");
}

TEST(IniDocumentTest, HugeLinesAndNulBytesParse) {
    // 4 << 20 is 4194304 bytes, so each huge line is 4 MiB, with a NUL at offset 100. The second
    // huge line has no =, so it is no key. Setting j in T must not damage the huge value of k.
    std::string huge(4 << 20, 'x');
    huge[100] = '\0';
    const std::string file = "[S]\r\nk=" + huge + "\r\n" + huge + "\r\n[T]\r\nj=1\r\n";
    auto doc = IniDocument::Parse(file);
    EXPECT_EQ(doc.Get("S", "k"), huge);
    EXPECT_EQ(doc.Get("T", "j"), "1");
    ASSERT_TRUE(doc.Set("T", "j", "2"));
    EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Get("S", "k"), huge);
}

// Random bytes, rich in the bytes the parser looks at: parsing, reading,
// writing and re-parsing never crash, and a value set is read back.
TEST(IniDocumentTest, RandomBytesNeverBreakTheParser) {
    // A fixed seed makes every run draw the same bytes, so a failing round can be repeated.
    std::mt19937 rng(12345);
    static constexpr char kInteresting[] = "[]=\r\n \t;\"\0\x81\x40\xff";
    // sizeof counts the terminating NUL and the - 1 drops it; the NUL inside the list stays
    // because the length is given explicitly.
    const std::string interesting(kInteresting, sizeof kInteresting - 1);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t len = rng() % 300;
        std::string bytes;
        for (std::size_t i = 0; i < len; ++i) {
            // About half of the bytes come from the list and half from the full range 0 to 255.
            bytes += (rng() % 2) ? interesting[rng() % interesting.size()]
                                 : static_cast<char>(rng() % 256);
        }
        auto doc = IniDocument::Parse(bytes);
        (void)doc.Get("S", "k");
        (void)doc.Keys("S");
        doc.EraseSection("T");
        // S and k are valid names and "value" holds no line break, so Set must succeed whatever
        // was parsed before.
        ASSERT_TRUE(doc.Set("S", "k", "value"));
        const auto again = IniDocument::Parse(doc.Serialize());
        ASSERT_EQ(again.Get("S", "k"), "value") << "round " << round;
    }
}

// ---------------------------------------------------------------------------
// Files

class IniFileTest : public ::testing::Test {
  protected:
    TempFolder dir;
    // Each test writes data.inf inside its own temporary folder.
    std::string path = dir / "data.inf";
};

// WriteValues saves with mode 0600 and leaves only data.inf in the folder. A file made 0644
// beforehand is set back to 0600, and keys that are not named, such as b=2, keep their values.
TEST_F(IniFileTest, SaveIsPrivateAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteValues(path, "S", {{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(test::ModeOf(path), 0600u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.inf"});
    EXPECT_EQ(files::ReadFile(path), "[S]\r\na=1\r\nb=2\r\n");

    // A rewrite of a file that had other permissions makes it private too.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(WriteValues(path, "S", {{"a", "3"}}));
    EXPECT_EQ(test::ModeOf(path), 0600u);
    EXPECT_EQ(files::ReadFile(path), "[S]\r\na=3\r\nb=2\r\n");
}

// WriteSectionList erases the section and writes the values indexed from 0, stopping at the first
// empty one, so d is never written. The rewritten section goes after LK at the end.
// ReadSectionValue gives an empty string for a missing index or a missing file.
TEST_F(IniFileTest, WriteSectionListReplacesTheSectionAndStopsAtFirstEmpty) {
    ASSERT_TRUE(WriteValues(path, "Site", {{"0", "old0"}, {"1", "old1"}, {"2", "old2"}}));
    ASSERT_TRUE(WriteValues(path, "LK", {{"1", "x"}}));
    ASSERT_TRUE(WriteSectionList(path, "Site", "", {"a", "b", "", "d"}));
    EXPECT_EQ(files::ReadFile(path), "[LK]\r\n1=x\r\n[Site]\r\n0=a\r\n1=b\r\n");
    EXPECT_EQ(ReadSectionValue(path, "Site", "", 1), "b");
    EXPECT_EQ(ReadSectionValue(path, "Site", "", 2), "");
    EXPECT_EQ(ReadSectionValue(dir / "missing.inf", "Site", "", 0), "");

    ASSERT_TRUE(WriteSectionList(path, "List", "item", {"p", "q"}));
    EXPECT_EQ(ReadSectionValue(path, "List", "item", 0), "p");
    EXPECT_EQ(ReadSectionValue(path, "List", "item", 1), "q");
}

TEST_F(IniFileTest, RefusedValueWritesNothing) {
    ASSERT_TRUE(WriteValues(path, "S", {{"a", "1"}}));
    const auto before = files::ReadFile(path);
    // a=2 is valid, but b holds a line break, so the whole call writes nothing.
    EXPECT_FALSE(WriteValues(path, "S", {{"a", "2"}, {"b", "line\r\nbreak"}}));
    // The same holds for WriteSectionList: a refused value means nothing is written, not even
    // "ok".
    EXPECT_FALSE(WriteSectionList(path, "S", "", {"ok", "bad\n"}));
    EXPECT_EQ(files::ReadFile(path), before);
}

TEST_F(IniFileTest, FailedWritesAreReportedAndLeaveTheOldFile) {
    // A folder that does not exist.
    EXPECT_FALSE(WriteValues(dir / "no/such/folder/data.inf", "S", {{"a", "1"}}));
    // The name is taken by a folder.
    ASSERT_EQ(::mkdir((dir / "taken.inf").c_str(), 0700), 0);
    EXPECT_FALSE(WriteValues(dir / "taken.inf", "S", {{"a", "1"}}));
    // An empty path fails like the other paths that cannot be written.
    EXPECT_FALSE(WriteValues("", "S", {{"a", "1"}}));

    // A disk that fills up in the middle of the write: the file size limit
    // makes the write fail part way, as a full disk does.
    ASSERT_TRUE(WriteValues(path, "S", {{"a", "1"}}));
    const auto before = files::ReadFile(path);
    struct rlimit old {};
    // The old limit is saved so it can be restored after the write.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored because its default action would end the test process; with it ignored,
    // the oversized write fails with an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // A 4096-byte file size limit is far below the 100000-byte value, so the write fails part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto r = WriteValues(path, "S", {{"big", std::string(100000, 'z')}});
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    // The limit and handler are restored before any check, so a failed expectation cannot leave
    // them in place.
    EXPECT_FALSE(r);
    // Besides failing, the result carries a nonzero err code.
    EXPECT_NE(r.err, 0);
    EXPECT_EQ(files::ReadFile(path), before);
    // Only the two names made in this test remain; no temporary file is left behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data.inf", "taken.inf"}));
}

TEST_F(IniFileTest, ReadOnlyFolderFailsAndLeavesTheOldFile) {
    ASSERT_TRUE(WriteValues(path, "S", {{"a", "1"}}));
    // As an ordinary user: root writes into read-only folders.
    const auto outcome = test::RunUnprivileged({dir.path(), path}, [&] {
        // Mode 0500 takes write permission off the folder, so no new file can be made in it.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
        // If the folder can still be written after the chmod, this check cannot be made here, and
        // the run is reported as not possible instead of failing.
        if (::access(dir.path().c_str(), W_OK) == 0)
            test::NotPossibleHere("the folder stays writable");
        EXPECT_FALSE(WriteValues(path, "S", {{"a", "2"}}));
        EXPECT_EQ(files::ReadFile(path), "[S]\r\na=1\r\n");
    });
    // kNotPossible skips the test; any other outcome must be kPassed.
    if (outcome == test::ChildOutcome::kNotPossible) GTEST_SKIP() << test::Describe(outcome);
    EXPECT_EQ(outcome, test::ChildOutcome::kPassed) << test::Describe(outcome);
}

}  // namespace
}  // namespace bm::ini
