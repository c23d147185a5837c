/*
 * Tests the store layer that finds, creates, rewrites and reads the program's data file. The data
 * file is an INI text with FormPosition, LK, Settings and Site sections. The binding tests compose
 * five plaintexts from passwords, a stamp and a machine identity, encipher them into LK entries,
 * and check that GetIni finds each field again by the marks around it. The file tests run
 * CreateIni, PutIni, RecreateIni, SaveGeometry, SaveIniSettings and LoadIniSettings on a file in a
 * fresh temporary folder. They compare the exact bytes written and the values read back, including
 * defaults for missing, malformed or out-of-range values.
 */
#include "store/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "codec/keyed_cipher.h"
#include "platform/files.h"
#include "store/ini_file.h"
#include "store/temp_folder.h"

namespace bm::store {
namespace {

using test::TempFolder;

// Only the no-password marker is set. The layout test expects it where a password is empty, and a
// password equal to it reads back as empty.
BindingMarks Marks() {
    BindingMarks m;
    m.noPasswordMarker = "#~#~#";
    return m;
}

// A fixed identity gives the composed plaintexts known contents at known places. The expected
// heads in the layout test are built from these same fields.
MachineIdentity Identity() {
    MachineIdentity id;
    id.loginName = "taro";
    id.computerName = "MYPC";
    id.hostAddress = "10.0.0.1";
    id.productName = "Debian_GNU/Linux_12_(bookworm)";
    id.productId = "0123456789abcdef0123456789abcdef";
    id.productKey = "BCDFG-HJKMP-QRTVW-XY234-6789B";
    return id;
}

// True only when every byte is an ASCII letter, and true for an empty view. Used to check the
// padding around the fields of a plaintext.
bool AllLetters(std::string_view s) {
    for (char c : s) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// ASSERT_TRUE inside a void helper returns only from this helper on failure, not from the calling
// test, so the caller goes on after a failed write.
void WriteText(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(files::WriteFileAtomic(path, bytes));
}

// A file that cannot be read gives "<missing>", so a comparison with expected contents fails
// instead of matching an empty file.
std::string Read(const std::string& path) {
    return files::ReadFile(path).value_or("<missing>");
}

// ---------------------------------------------------------------------------
// Stamps

TEST(StampTest, FormatsYearMonthDayHourMinute) {
    struct Case {
        LocalDateTime t;
        const char* stamp;
        const char* date;
    };
    // The stamp keeps the last two digits of the year, then month, day, hour and minute at two
    // digits each, and drops the seconds. For example, 2012-11-26 09:05:00 gives 1211260905 and
    // the date stamp 121126. Year 2109 gives 09, the same as 2000-era years would.
    const Case cases[] = {
        {{2012, 12, 31, 23, 59, 59}, "1212312359", "121231"},
        {{2012, 11, 26, 9, 5, 0}, "1211260905", "121126"},
        {{2000, 1, 1, 0, 0, 0}, "0001010000", "000101"},
        {{2109, 7, 4, 12, 30, 0}, "0907041230", "090704"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeStamp(c.t), c.stamp);
        EXPECT_EQ(MakeDateStamp(c.t), c.date);
    }
    // The reset copy path is the folder as given, the fixed prefix, the date stamp and .pbu, with
    // no separator added.
    EXPECT_EQ(ResetCopyPath("/p/", "121126"), "/p/Korvanblik121126.pbu");
}

// ---------------------------------------------------------------------------
// Finding the data file

TEST(GetInfTest, FirstMatchingFileInNameOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> fileNames;
        std::vector<std::string> folderNames;
        std::string expected;
    };
    // Each case makes regular files and folders with the given names. GetInf must return the first
    // regular file in name order whose name is Korvanblik, matched with its case, then any text,
    // then exactly .inf. For example, "Korvanblik.inf" sorts before "KorvanblikOld.inf" because
    // '.' is below 'O'. Folders, other cases, extra endings and a leading prefix all give no
    // match.
    const std::vector<Case> cases = {
        {"two_files_and_a_folder",
         {"KorvanblikOld.inf", "Korvanblik.inf"},
         {"Korvanblikx.inf"},
         "Korvanblik.inf"},
        {"folder_sorting_first_is_skipped",
         {"KorvanblikB.inf"},
         {"KorvanblikA.inf"},
         "KorvanblikB.inf"},
        {"created_name", {"Korvanblik121126.inf", "other.inf"}, {}, "Korvanblik121126.inf"},
        {"only_a_folder", {}, {"Korvanblik.inf"}, ""},
        {"empty", {}, {}, ""},
        {"case_counts", {"korvanblik.inf", "Korvanblik.INF", "KORVANBLIK1.inf"}, {}, ""},
        {"wrong_ends",
         {"Korvanblik.inf.bak", "Korvanblik.inf.tmp-AbC123", "Korvanblik121126.pbu",
          "xKorvanblik.inf"},
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        // Every file gets the same small content; only the names and types matter to GetInf.
        for (const auto& f : c.fileNames) WriteText(dir / f, "[S]\r\n");
        for (const auto& f : c.folderNames) ASSERT_EQ(::mkdir((dir / f).c_str(), 0700), 0);
        EXPECT_EQ(GetInf(dir.path()), c.expected);
        // The folder may also be given without its final "/".
        std::string bare = dir.path();
        // dir.path() ends in "/", so dropping the last byte names the same folder without it.
        bare.pop_back();
        EXPECT_EQ(GetInf(bare), c.expected);
    }
}

// A named pipe that sorts before the regular file is passed over as not a regular file. A folder
// that does not exist gives an empty name rather than a failure.
TEST(GetInfTest, PipeIsSkippedAndMissingFolderGivesEmpty) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "KorvanblikA.inf").c_str(), 0600), 0);
    WriteText(dir / "KorvanblikB.inf", "");
    EXPECT_EQ(GetInf(dir.path()), "KorvanblikB.inf");
    EXPECT_EQ(GetInf(dir / "no-such-folder/"), "");
}

// ---------------------------------------------------------------------------
// Binding entries

TEST(BindingEntriesTest, PlainTextsAreExactly300BytesInTheWrittenLayout) {
    const auto id = Identity();
    const auto plain = ComposeBindingPlainTexts("", "", "1211260905", id, Marks());
    // Each plaintext is 300 bytes: 17 letters, a head of marked fields, then letters to the end.
    // Entry 1 holds the take-out password between < and > followed by the stamp in braces. Entry 2
    // holds the logon password, entry 3 the product key, name and id joined by commas, entry 4 the
    // computer name and entry 5 the login name. Empty passwords are written as the no-password
    // marker.
    const std::string heads[5] = {
        ",<#~#~#>,{1211260905}",
        ",<#~#~#>,",
        ",<" + id.productKey + "," + id.productName + "," + id.productId + ">,",
        ",<MYPC>,",
        ",<taro>,",
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(plain[i].size(), 300u);
        // The first 17 bytes are letters only, so every head starts at offset 17.
        EXPECT_TRUE(AllLetters(plain[i].substr(0, 17)));
        EXPECT_EQ(plain[i].substr(17, heads[i].size()), heads[i]);
        // Everything after the head up to byte 300 is letters, so the padding holds no comma,
        // angle bracket or brace.
        EXPECT_TRUE(AllLetters(plain[i].substr(17 + heads[i].size())));
    }
    const auto withPasswords = ComposeBindingPlainTexts("out12", "log34", "s", id, Marks());
    // Non-empty passwords take the marker's place. The 12 bytes here cover ",<out12>,{s}" exactly,
    // and the one-byte stamp "s" shows the stamp is written as given.
    EXPECT_EQ(withPasswords[0].substr(17, 12), ",<out12>,{s}");
    EXPECT_EQ(withPasswords[1].substr(17, 9), ",<log34>,");
}

// Twenty rounds of five entries give 100 entries. Each must be kBindingCipherLength long and none
// may equal another, even though every call gets the same inputs, so the output changes from call
// to call.
TEST(BindingEntriesTest, Are400CharactersAndNeverRepeat) {
    std::set<std::string> seen;
    for (int round = 0; round < 20; ++round) {
        const auto entries = ComposeBindingEntries("pw", "pw", "1211260905", Identity(), Marks());
        for (const auto& e : entries) {
            EXPECT_EQ(e.size(), kBindingCipherLength);
            // insert reports false in .second when the same string was already in the set.
            EXPECT_TRUE(seen.insert(e).second) << "an entry was written twice";
        }
    }
}

// The values read back are the values written, for every password shape
// the password tab lets through (no "<" or ">"), and a password holding a
// closing mark reads back only up to it.
TEST(BindingEntriesTest, GetIniReadsBackWhatWasComposed) {
    struct Case {
        const char* name;
        std::string takeOut, logon;
        std::string takeOutBack, logonBack;
    };
    // Each case gives the passwords written and the ones expected back. Braces inside a password
    // survive because the password sits between < and >. A > cuts the password short at that
    // point. A password equal to the marker reads back as empty, the same as no password. In the
    // double-byte case, trail bytes equal to { and } must not be taken as marks.
    const std::vector<Case> cases = {
        {"no_passwords", "", "", "", ""},
        {"plain", "outpass", "logpass", "outpass", "logpass"},
        {"braces_in_passwords", "a{b}c", "}{", "a{b}c", "}{"},
        {"only_open_brace", "ab{cd", "x", "ab{cd", "x"},
        {"double_byte_trail_bytes_are_braces", "\x83\x7B\x83\x7D\x83\x41", "\x82\xA0",
         "\x83\x7B\x83\x7D\x83\x41", "\x82\xA0"},
        {"closing_mark_cuts", "ab>cd", "x>y", "ab", "x"},
        {"marker_text_itself", "#~#~#", "#~#~#", "", ""},
    };
    const auto id = Identity();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto raw = ComposeBindingEntries(c.takeOut, c.logon, "1212312359", id, Marks());
        StoredBinding got;
        BindingEntries plain;
        // Given the optional pointer, GetIni also hands back the deciphered plaintexts; each is
        // checked to be 300 bytes.
        GetIni(raw, Marks(), got, &plain);
        EXPECT_EQ(got.takeOutPassword, c.takeOutBack);
        EXPECT_EQ(got.logonPassword, c.logonBack);
        EXPECT_EQ(got.fileStamp, "1212312359");
        EXPECT_EQ(got.productKey, id.productKey);
        EXPECT_EQ(got.productName, id.productName);
        EXPECT_EQ(got.productId, id.productId);
        EXPECT_EQ(got.computerName, id.computerName);
        EXPECT_EQ(got.loginName, id.loginName);
        for (const auto& p : plain) EXPECT_EQ(p.size(), 300u);
    }
}

// GetIni overwrites a field only when it finds the field's marks; every field it cannot find keeps
// what the StoredBinding held before the call.
TEST(BindingEntriesTest, MissingMarksKeepPreviousValues) {
    StoredBinding previous;
    previous.takeOutPassword = "T";
    previous.logonPassword = "L";
    previous.fileStamp = "S";
    previous.productKey = "K";
    previous.productName = "N";
    previous.productId = "I";
    previous.computerName = "C";
    previous.loginName = "U";

    // Default BindingEntries are all empty strings, so nothing is found and the plaintexts handed
    // back are empty too.
    BindingEntries empty;
    StoredBinding got = previous;
    BindingEntries plain;
    GetIni(empty, Marks(), got, &plain);
    EXPECT_EQ(got.takeOutPassword, "T");
    EXPECT_EQ(got.fileStamp, "S");
    EXPECT_EQ(got.productName, "N");
    EXPECT_EQ(got.loginName, "U");
    EXPECT_TRUE(plain[0].empty());

    // Entries with only some marks: the first field is there, the stamp is not.
    BindingEntries partial;
    // These entries are enciphered by hand with kTextKeyWord: 17 letters followed by only some of
    // the marks. Entry 1 has the password but no {stamp}, so the stamp stays S. Entry 2 is left
    // empty, so the logon password stays L.
    partial[0] = EncipherText("abcdefghijklmnopq,<pw>,no stamp here", kTextKeyWord);
    // With only KEY between the angle marks, product name and id are set to empty rather than
    // kept, unlike fields whose marks are missing altogether.
    partial[2] = EncipherText("abcdefghijklmnopq,<KEY>,", kTextKeyWord);  // one item only
    // An open mark with no close leaves the computer name at C.
    partial[3] = EncipherText("abcdefghijklmnopq,<open only", kTextKeyWord);
    got = previous;
    // The plaintext pointer is left out here; the call works without it.
    GetIni(partial, Marks(), got);
    EXPECT_EQ(got.takeOutPassword, "pw");
    EXPECT_EQ(got.fileStamp, "S");
    EXPECT_EQ(got.logonPassword, "L");
    EXPECT_EQ(got.productKey, "KEY");
    EXPECT_EQ(got.productName, "");
    EXPECT_EQ(got.productId, "");
    EXPECT_EQ(got.computerName, "C");
}

// TextBetweenMarks returns the text from the first open mark to the first close mark after it, and
// is empty when either mark is missing. For example, "x>a<b<c>d>" gives "b<c": the > at offset 1
// comes before the open mark and is passed over. Bytes are compared as whole characters, so a
// trail byte equal to a mark byte is not a mark.
TEST(TextBetweenMarksTest, SearchesByCharacters) {
    struct Case {
        const char* name;
        std::string text, open, close, expected;
    };
    const std::vector<Case> cases = {
        {"simple", "ab<cd>ef", "<", ">", "cd"},
        {"first_open_first_close_after", "x>a<b<c>d>", "<", ">", "b<c"},
        {"empty_between", "<>", "<", ">", ""},
        {"no_open", "abc>", "<", ">", ""},
        {"no_close", "a<bc", "<", ">", ""},
        {"close_only_before_open", "}a{b", "{", "}", ""},
        // 83 7B is one character whose second byte is "{": not a mark.
        {"trail_byte_is_not_open_mark", "\x83{x{abc}", "{", "}", "abc"},
        {"trail_byte_is_not_close_mark", "{ab\x83}c}", "{", "}", "ab\x83}c"},
        {"multi_byte_marks",
         "a\x81\x71"
         "bc\x81\x72",
         "\x81\x71", "\x81\x72", "bc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextBetweenMarks(c.text, c.open, c.close), c.expected) << c.name;
    }
    // FindBetweenMarks also reports found and end, the offset just past the close mark. For
    // "<a>{b}", end is 3, and passing it as the start lets the next search begin after the first
    // field.
    const auto m = FindBetweenMarks("<a>{b}", "<", ">");
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.end, 3u);
    EXPECT_EQ(FindBetweenMarks("<a>{b}", "{", "}", m.end).text, "b");
    // found tells a missing field from an empty one, which the text alone cannot.
    EXPECT_FALSE(FindBetweenMarks("<a", "<", ">").found);
}

// ---------------------------------------------------------------------------
// The file

class DataFileTest : public ::testing::Test {
  protected:
    // Each test gets its own temporary folder, with path naming kDataFileName inside it.
    TempFolder dir;
    // dir is declared before path, so it is constructed first and path can be built from it.
    std::string path = dir / std::string(kDataFileName);
    // All entries share the stamp 1211260905 and the fixed identity; only the passwords vary.
    BindingEntries Entries(std::string_view takeOut = "", std::string_view logon = "") {
        return ComposeBindingEntries(takeOut, logon, "1211260905", Identity(), Marks());
    }
};

// A new file holds fixed defaults with CRLF line ends. FormPosition gets 100, 100, 500, 300 and
// 230, LK gets the five entries under keys 1 to 5, and both Settings flags are 0. The file has
// mode 0600 and is the only name left in the folder.
TEST_F(DataFileTest, CreateIniWritesTheInitialLayout) {
    const auto e = Entries();
    ASSERT_TRUE(CreateIni(path, e));
    EXPECT_EQ(Read(path),
              "[FormPosition]\r\nTop=100\r\nLeft=100\r\nWidth=500\r\nHeight=300\r\n"
              "PanelWidth=230\r\n[LK]\r\n1=" +
                  e[0] + "\r\n2=" + e[1] + "\r\n3=" + e[2] + "\r\n4=" + e[3] + "\r\n5=" + e[4] +
                  "\r\n[Settings]\r\nLogOnPasswordVisible=0\r\nPassWordLowercase=0\r\n");
    EXPECT_EQ(test::ModeOf(path), 0600u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string(kDataFileName)});
}

// Over an existing file, CreateIni sets each of its keys where the key already is. Existing
// sections keep their order and present values are overwritten with defaults. Width, Height and
// PanelWidth follow Top and Left, LK goes at the end, and Site, which CreateIni does not write, is
// kept.
TEST_F(DataFileTest, CreateIniOverAnExistingFileSetsKeysInPlaceAndKeepsSites) {
    WriteText(path,
              "[FormPosition]\r\nTop=7\r\nLeft=8\r\n[Settings]\r\nPassWordLowercase=1\r\n"
              "[Site]\r\n0=abc\r\n");
    const auto e = Entries();
    ASSERT_TRUE(CreateIni(path, e));
    const auto doc = ini::LoadIni(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Sections(),
              (std::vector<std::string>{"FormPosition", "Settings", "Site", "LK"}));
    EXPECT_EQ(doc->Keys("FormPosition"),
              (std::vector<std::string>{"Top", "Left", "Width", "Height", "PanelWidth"}));
    EXPECT_EQ(doc->Get("FormPosition", "Top"), "100");
    EXPECT_EQ(doc->Get("Settings", "PassWordLowercase"), "0");
    EXPECT_EQ(doc->Get("Site", "0"), "abc");
    EXPECT_EQ(doc->Get("LK", "5"), e[4]);
}

// RecreateIni erases the named sections, then writes the initial layout. Site is gone and the
// saved geometry is back at the defaults. LK was erased too, so it is added again after Settings
// rather than in its old place.
TEST_F(DataFileTest, RecreateIniErasesAndRewritesInOneWrite) {
    ASSERT_TRUE(CreateIni(path, Entries("old", "old")));
    ASSERT_TRUE(ini::WriteSectionList(path, "Site", "", {"s0", "s1"}));
    ASSERT_TRUE(SaveGeometry(path, {5, 6, 7, 8, 9}));
    const auto e = Entries();
    ASSERT_TRUE(RecreateIni(path, {"Site", "LK"}, e));
    const auto doc = ini::LoadIni(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Sections(), (std::vector<std::string>{"FormPosition", "Settings", "LK"}));
    EXPECT_FALSE(doc->HasSection("Site"));
    EXPECT_EQ(doc->Get("LK", "1"), e[0]);
    EXPECT_EQ(LoadIniSettings(path).geometry, Geometry{});
    EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string(kDataFileName)});
}

// The expected bytes are the old file with each old entry swapped for the new one in the same
// place, so PutIni changes nothing else, not even line ends.
TEST_F(DataFileTest, PutIniChangesOnlyTheBindingEntries) {
    const auto first = Entries();
    ASSERT_TRUE(CreateIni(path, first));
    ASSERT_TRUE(ini::WriteSectionList(path, "Site", "", {"s0", "s1"}));
    std::string expected = Read(path);

    const auto second = Entries("take", "logon");
    ASSERT_TRUE(PutIni(path, second));
    for (int i = 0; i < 5; ++i) {
        // first[i] is located by its content; the test above shows entries are unique, so the
        // first match is the entry itself.
        expected.replace(expected.find(first[i]), first[i].size(), second[i]);
    }
    EXPECT_EQ(Read(path), expected);
}

// Rewriting with the same passwords three times still changes every entry each time, and each
// entry stays 400 characters long.
TEST_F(DataFileTest, EveryRewriteChangesEveryEntry) {
    ASSERT_TRUE(CreateIni(path, Entries("pw", "pw")));
    auto before = LoadIniSettings(path).rawBinding;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PutIni(path, Entries("pw", "pw")));
        const auto after = LoadIniSettings(path).rawBinding;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(after[i].size(), 400u);
            EXPECT_NE(after[i], before[i]) << "entry " << i + 1;
        }
        before = after;
    }
}

// Read back through LoadIniSettings and then GetIni, a new file gives default geometry and view
// and no sites. It also gives back the stamp, identity and empty passwords that were composed into
// it.
TEST_F(DataFileTest, CreatedFileReadsBackItsBinding) {
    ASSERT_TRUE(CreateIni(path, Entries()));
    const auto loaded = LoadIniSettings(path);
    EXPECT_TRUE(loaded.fileExists);
    EXPECT_EQ(loaded.geometry, Geometry{});
    EXPECT_EQ(loaded.view, ViewSettings{});
    EXPECT_TRUE(loaded.siteValues.empty());
    StoredBinding stored;
    GetIni(loaded.rawBinding, Marks(), stored);
    EXPECT_EQ(stored.takeOutPassword, "");
    EXPECT_EQ(stored.logonPassword, "");
    EXPECT_EQ(stored.fileStamp, "1211260905");
    EXPECT_EQ(stored.loginName, "taro");
    EXPECT_EQ(stored.computerName, "MYPC");
}

TEST_F(DataFileTest, LoadIniSettingsDefaultsAndLimits) {
    struct Case {
        const char* name;
        std::string file;
        Geometry geometry;
        ViewSettings view;
    };
    // Zero, negative and non-numeric values fall back to their defaults one at a time, and an
    // empty value counts as non-numeric. A number with trailing text such as 640px keeps its
    // leading digits. A number too big for int is clamped to 2147483647. Names match without case
    // and blanks around a value are ignored. A flag of 2 reads as true like 1, while 0 or x read
    // as false.
    const std::vector<Case> cases = {
        {"empty_file", "", {}, {}},
        {"stored_values",
         "[FormPosition]\r\nTop=1\r\nLeft=2\r\nWidth=3\r\nHeight=4\r\nPanelWidth=5\r\n"
         "[Settings]\r\nLogOnPasswordVisible=1\r\nPassWordLowercase=1\r\n",
         {1, 2, 3, 4, 5},
         {true, true}},
        {"zero_and_negative",
         "[FormPosition]\r\nTop=0\r\nLeft=-5\r\nWidth=0\r\nHeight=-1\r\nPanelWidth=0\r\n",
         {},
         {}},
        {"not_numbers",
         "[FormPosition]\r\nTop=abc\r\nLeft=\r\nWidth=640px\r\n",
         {100, 100, 640, 300, 230},
         {}},
        {"huge_number_clamped",
         "[FormPosition]\r\nTop=99999999999999999999\r\n",
         {2147483647, 100, 500, 300, 230},
         {}},
        {"case_and_blanks",
         "[formposition]\r\n top = 42 \r\n[SETTINGS]\r\npasswordlowercase=2\r\n",
         {42, 100, 500, 300, 230},
         {false, true}},
        {"settings_zero_and_junk",
         "[Settings]\r\nLogOnPasswordVisible=0\r\nPassWordLowercase=x\r\n",
         {},
         {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.file);
        const auto loaded = LoadIniSettings(path);
        EXPECT_TRUE(loaded.fileExists);
        EXPECT_FALSE(loaded.readFailed);
        EXPECT_EQ(loaded.geometry, c.geometry);
        EXPECT_EQ(loaded.view, c.view);
    }
}

TEST_F(DataFileTest, LoadIniSettingsReadsSitesUpToTheFirstGapAndAtMost100) {
    // Builds a Site section text with the keys and values in the order given.
    auto sites = [](std::vector<std::pair<int, std::string>> keys) {
        std::string s = "[Site]\r\n";
        for (const auto& [k, v] : keys) s += std::to_string(k) + "=" + v + "\r\n";
        return s;
    };
    std::vector<std::pair<int, std::string>> many;
    // Keys 0 to 100 make 101 values, one over the limit, so only v0 to v99 come back.
    for (int i = 0; i <= 100; ++i) many.emplace_back(i, "v" + std::to_string(i));

    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> expected;
    };
    std::vector<std::string> first100;
    for (int i = 0; i < 100; ++i) first100.push_back("v" + std::to_string(i));
    // Site values are read from key 0 upward, and reading stops at the first missing key or empty
    // value. Key order in the file does not matter, and with no key 0 nothing is read.
    const std::vector<Case> cases = {
        {"keys_0_to_100", sites(many), first100},
        {"gap_after_1", sites({{0, "a"}, {1, "b"}, {3, "d"}}), {"a", "b"}},
        {"empty_value_stops", sites({{0, "a"}, {1, ""}, {2, "c"}}), {"a"}},
        {"no_key_0", sites({{1, "b"}}), {}},
        {"out_of_order_keys", sites({{1, "b"}, {0, "a"}}), {"a", "b"}},
        {"no_site_section", "[LK]\r\n1=x\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.file);
        EXPECT_EQ(LoadIniSettings(path).siteValues, c.expected);
    }
}

// A missing file gives fileExists false and the defaults. A folder at the path counts as existing
// but sets readFailed. In both cases the raw entries stay empty.
TEST_F(DataFileTest, LoadIniSettingsOfMissingOrUnreadableFile) {
    auto loaded = LoadIniSettings(path);
    EXPECT_FALSE(loaded.fileExists);
    EXPECT_EQ(loaded.geometry, Geometry{});
    EXPECT_TRUE(loaded.rawBinding[0].empty());

    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    loaded = LoadIniSettings(path);
    EXPECT_TRUE(loaded.fileExists);
    EXPECT_TRUE(loaded.readFailed);
    EXPECT_TRUE(loaded.rawBinding[0].empty());
}

// Saving view flags and geometry leaves the LK entries as they were and keeps the sections in the
// order CreateIni wrote them.
TEST_F(DataFileTest, SettingsAndGeometryRoundTrip) {
    ASSERT_TRUE(CreateIni(path, Entries()));
    const auto lk = LoadIniSettings(path).rawBinding;
    ASSERT_TRUE(SaveIniSettings(path, {true, false}));
    ASSERT_TRUE(SaveGeometry(path, {10, 20, 1000, 700, 300}));
    auto loaded = LoadIniSettings(path);
    EXPECT_EQ(loaded.view, (ViewSettings{true, false}));
    EXPECT_EQ(loaded.geometry, (Geometry{10, 20, 1000, 700, 300}));
    EXPECT_EQ(loaded.rawBinding, lk);
    ASSERT_TRUE(SaveIniSettings(path, {false, true}));
    EXPECT_EQ(LoadIniSettings(path).view, (ViewSettings{false, true}));
    EXPECT_EQ(ini::LoadIni(path)->Sections(),
              (std::vector<std::string>{"FormPosition", "LK", "Settings"}));
}

// Both readers parse the same text. A value that is missing or is not a plain non-negative whole
// number gives the defaults 30 and 0; outer blanks and a leading + are allowed. The clipboard
// value is clamped to 600. The idle value stays 0 for 0, is raised to 5 for 1 to 4, and is clamped
// to 86400. An 11-digit number is still clamped, but the 21-digit one gives the defaults.
TEST(SafetySettingsTest, SecondsAsWrittenByHand) {
    struct Case {
        std::optional<std::string> value;
        int clipboard;
        int idle;
    };
    const Case cases[] = {
        {std::nullopt, 30, 0},  // an older file: the defaults
        {"0", 0, 0},
        {"1", 1, 5},
        {"4", 4, 5},
        {"5", 5, 5},
        {"45", 45, 45},
        {" 45 ", 45, 45},
        {"+45", 45, 45},
        {"600", 600, 600},
        {"601", 600, 601},
        {"86400", 600, 86400},
        {"86401", 600, 86400},
        {"99999999999", 600, 86400},
        {"999999999999999999999", 30, 0},  // not a number any more
        {"-1", 30, 0},
        {"", 30, 0},
        {"abc", 30, 0},
        {"30s", 30, 0},
        {"1e3", 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("(missing)"));
        EXPECT_EQ(ClipboardClearSecondsFrom(c.value), c.clipboard);
        EXPECT_EQ(IdleLockSecondsFrom(c.value), c.idle);
    }
}

// A new file names neither safety key, and reading it gives 30 and 0. SaveSettingsValue writes one
// key and leaves the other Settings values as they were. SaveIniSettings writes all four Settings
// keys, in the order checked below.
TEST_F(DataFileTest, SafetySettingsAreStoredReadAndMadeFreshAgain) {
    ASSERT_TRUE(CreateIni(path, Entries()));
    // A new file does not name them; it reads as the defaults.
    EXPECT_FALSE(ini::LoadIni(path)->Get("Settings", "ClipboardClearSeconds"));
    EXPECT_FALSE(ini::LoadIni(path)->Get("Settings", "IdleLockSeconds"));
    EXPECT_EQ(LoadIniSettings(path).view.clipboardClearSeconds, 30);
    EXPECT_EQ(LoadIniSettings(path).view.idleLockSeconds, 0);

    ASSERT_TRUE(SaveSettingsValue(path, kKeyClipboardClearSeconds, 0));
    ASSERT_TRUE(SaveSettingsValue(path, kKeyIdleLockSeconds, 600));
    auto view = LoadIniSettings(path).view;
    EXPECT_EQ(view.idleLockSeconds, 600);
    EXPECT_EQ(view.clipboardClearSeconds, 0);
    EXPECT_FALSE(view.logOnPasswordVisible);

    // The four values are, in order, the two flags, then clipboard seconds and idle seconds.
    ViewSettings all{true, true, 12, 3600};
    ASSERT_TRUE(SaveIniSettings(path, all));
    EXPECT_EQ(LoadIniSettings(path).view, all);
    EXPECT_EQ(ini::LoadIni(path)->Keys("Settings"),
              (std::vector<std::string>{"LogOnPasswordVisible", "PassWordLowercase",
                                        "ClipboardClearSeconds", "IdleLockSeconds"}));

    // A file made fresh again has the defaults back.
    ASSERT_TRUE(RecreateIni(path, {"Site", "LK"}, Entries()));
    EXPECT_EQ(LoadIniSettings(path).view, ViewSettings{});
}

// With no file, EraseSectionIni succeeds and creates nothing. An empty section name leaves the
// bytes unchanged. "site" erases Site, because names match without case, and LK stays.
TEST_F(DataFileTest, EraseSectionIni) {
    ASSERT_TRUE(EraseSectionIni(path, "Site"));  // no file: nothing happens
    EXPECT_FALSE(files::Exists(path));

    ASSERT_TRUE(CreateIni(path, Entries()));
    ASSERT_TRUE(ini::WriteSectionList(path, "Site", "", {"a"}));
    const std::string before = Read(path);
    ASSERT_TRUE(EraseSectionIni(path, ""));
    EXPECT_EQ(Read(path), before);
    ASSERT_TRUE(EraseSectionIni(path, "site"));
    EXPECT_FALSE(ini::LoadIni(path)->HasSection("Site"));
    EXPECT_TRUE(ini::LoadIni(path)->HasSection("LK"));
}

// Every writer reports failure when the path's folder does not exist; none of them creates the
// folder.
TEST_F(DataFileTest, WritesIntoAMissingFolderFail) {
    const std::string nowhere = dir / "missing/Korvanblik121126.inf";
    EXPECT_FALSE(CreateIni(nowhere, Entries()));
    EXPECT_FALSE(PutIni(nowhere, Entries()));
    EXPECT_FALSE(SaveIniSettings(nowhere, {}));
    EXPECT_FALSE(SaveGeometry(nowhere, {}));
}

}  // namespace
}  // namespace bm::store
