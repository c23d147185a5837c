/*
 * Tests the site list's three steps: ViewSiteListRules decodes stored record values with the
 * record key and turns each one it accepts into a tab-separated display line, or flags that the
 * list must be recreated; ComposeSaveList turns display lines back into fixed-length encoded
 * values; and SaveRegsiter writes those values as the numbered keys of the [Site] section of an
 * ini file. Records are built by hand with Stored so that the owner field, which carries
 * key^stamp, can be varied. Each save test starts from a freshly seeded ini file and checks that a
 * refused or failed save leaves it byte for byte unchanged.
 */
#include "sites/site_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <ostream>
#include <string>
#include <vector>

#include "codec/record_cipher.h"
#include "platform/files.h"
#include "sites/site_record.h"
#include "sites/sjis.h"
#include "store/ini_file.h"
#include "store/temp_folder.h"

namespace bm {
namespace {

using test::Sj;
using Lines = std::vector<std::string>;

// Record key given to both the encoder and ViewSiteListRules; owner fields are built as this key,
// a caret and kStamp.
const std::string kKey = "HOSTtaro";
// File stamp that the part after the caret must equal for a record to be listed.
const std::string kStamp = "1211261530";
// Mark passed to ComposeSaveList; the first save test shows that lines holding it in several
// fields round-trip unchanged.
const std::string kMark = "---";

// A stored value of a record text laid out by hand.
std::string Stored(const std::string& owner, const std::string& line6 = "e,A,u,i,m,p",
                   const std::string& key = kKey) {
    // line6: expiration, site, url, id, aux, password
    const std::size_t c1 = line6.find(',');
    // The owner goes in right after the second field, so for "e,A,u,i,m,p" c2 is 3 and the text
    // becomes HeadFillerXXXXXXX,e,A,<owner>,u,i,m,p,tailfiller: nine fields, with the owner
    // fourth.
    const std::size_t c2 = line6.find(',', c1 + 1);
    const std::string text =
        "HeadFillerXXXXXXX," + line6.substr(0, c2) + "," + owner + line6.substr(c2) + ",tailfiller";
    return EncodeText(key, text);
}

// Records with the right key and stamp show in stored order, with commas turned into tabs and the
// head filler, owner and tail filler dropped, and they ask for no recreation.
TEST(ViewSiteListRules, ListsOwnEntriesInOrder) {
    const ListingResult r = ViewSiteListRules({Stored(kKey + "^" + kStamp, "e1,A,u1,i1,m1,p1"),
                                               Stored(kKey + "^" + kStamp, "e2,B,u2,i2,m2,p2")},
                                              kKey, kStamp);
    EXPECT_EQ(r.displayLines, (Lines{"e1\tA\tu1\ti1\tm1\tp1", "e2\tB\tu2\ti2\tm2\tp2"}));
    EXPECT_FALSE(r.recreate);
}

// One stored value, with whether it must be listed and whether it must set recreate.
struct ListingCase {
    const char* name;
    std::string stored;
    bool listed;
    bool recreate;
};

// Lets gtest print a failing case by its name.
void PrintTo(const ListingCase& c, std::ostream* os) {
    *os << c.name;
}

class ListingTable : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingTable, ListsSkipsOrAsksForRecreation) {
    const ListingCase& c = GetParam();
    // A good entry after the one under test shows the listing goes on.
    const std::string good = Stored(kKey + "^" + kStamp, "g,G,g,g,g,g");
    const ListingResult r = ViewSiteListRules({c.stored, good}, kKey, kStamp);
    Lines expected;
    if (c.listed) expected.push_back("e\tA\tu\ti\tm\tp");
    expected.push_back("g\tG\tg\tg\tg\tg");
    EXPECT_EQ(r.displayLines, expected) << c.name;
    EXPECT_EQ(r.recreate, c.recreate) << c.name;
}

// Together the cases expect that a value which does not decode to at least eight fields is skipped
// quietly. A stamp other than kStamp, or a key part other than kKey with kKey found elsewhere in
// the text, hides the record and sets recreate, and the stamp is tested first. A key part that
// differs only in case counts as different. No caret, or an empty stamp, skips the stamp test.
// Test names use the index because the case names hold blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingTable,
    ::testing::Values(
        ListingCase{"written under another record key",
                    Stored("OTHERjiro^" + kStamp, "e,A,u,i,m,p", "OTHERjiro"), false, false},
        ListingCase{"right key, another file stamp", Stored(kKey + "^1301010000"), false, true},
        ListingCase{"no caret and the record key: no stamp test", Stored(kKey), true, false},
        ListingCase{"empty stamp part: no stamp test", Stored(kKey + "^"), true, false},
        ListingCase{"another key part, record key elsewhere in the text",
                    Stored("HOSTjiro^" + kStamp, "e,A,u,i," + kKey + ",p"), false, true},
        ListingCase{"key part differs only in case",
                    Stored("hosttaro^" + kStamp, "e,A,u,i," + kKey + ",p"), false, true},
        ListingCase{"key part differs only in case, record key nowhere",
                    Stored("hosttaro^" + kStamp), false, false},
        ListingCase{"stamp checked before key",
                    Stored("HOSTjiro^1301010000", "e,A,u,i," + kKey + ",p"), false, true},
        ListingCase{"not Base64 (length not a multiple of 4)",
                    "QUJD"
                    "RA",
                    false, false},
        ListingCase{"empty stored value", "", false, false},
        ListingCase{"fewer than 8 fields",
                    EncodeText(kKey, "f,e,A," + kKey + "^" + kStamp + ",u,i,m"), false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A 290-character aux field is listed whole, although ComposeSaveList below refuses a
// 260-character one, so the display side does not cut long fields.
TEST(ViewSiteListRules, DisplayLineIsNotCut) {
    const std::string aux(290, 'm');
    const ListingResult r =
        ViewSiteListRules({Stored(kKey + "^" + kStamp, "e,A,u,i," + aux + ",p")}, kKey, kStamp);
    ASSERT_EQ(r.displayLines.size(), 1u);
    EXPECT_EQ(r.displayLines[0], "e\tA\tu\ti\t" + aux + "\tp");
}

TEST(ComposeSaveList, EveryLineBecomesA400CharacterValueThatListsBack) {
    const Lines lines{
        "99/12/31\t" + Sj("楽市楽座") + "\thttp://x\tTaro\t" + Sj("口座") + "\t739104",
        kMark + "\tA\t" + kMark + "\tu\t" + kMark + "\tp"};
    // Each value comes out at 400 characters whatever the line length, and the values list back to
    // the same lines, Shift-JIS text included.
    const SaveComposition first = ComposeSaveList(lines, kKey, kStamp, kMark);
    ASSERT_FALSE(first.badLine.has_value());
    ASSERT_EQ(first.storedValues.size(), 2u);
    for (const std::string& v : first.storedValues) EXPECT_EQ(v.size(), 400u);
    EXPECT_EQ(ViewSiteListRules(first.storedValues, kKey, kStamp).displayLines, lines);

    // Fresh filler: the same list saved again gives other values, same entries.
    const SaveComposition second = ComposeSaveList(lines, kKey, kStamp, kMark);
    EXPECT_NE(first.storedValues[0], second.storedValues[0]);
    EXPECT_NE(first.storedValues[1], second.storedValues[1]);
    EXPECT_EQ(ViewSiteListRules(second.storedValues, kKey, kStamp).displayLines, lines);
}

// A line is saved only when it splits back into exactly the six fields it
// shows and they pass the register tab's checks; anything else would store
// shifted or dropped fields.
TEST(ComposeSaveList, ALineThatDoesNotReadBackAsSixGoodFieldsStopsTheComposition) {
    const std::string good = "e\tA\tu\ti\tm\tp";
    const std::string lines[] = {
        "e\tA\t\ti\tm\tp",          // an empty field between two tabs is no field
        "e\tMy Bank\tu\ti\tm\tp",   // a blank inside a field: seven fields
        "e\tA\tu\ti\tm\tp\textra",  // a seventh field
        "e\tA\tu\ti\tm\tsec,ret",   // a comma inside the password
        "e\t\"A\tu\ti\tm\tp",       // an open quote runs to the end of the line
        "e\tA\tu\ti\t" + std::string(260, 'm') + "\tp",  // too long to be stored whole
        "e\tA\tu\ti\tm\t\x82",                           // not text of the code page
    };
    for (const std::string& bad : lines) {
        // The bad line sits between two good ones. badLine is its index 1, and no value is
        // produced for the good lines either, so a composition is all or nothing.
        const SaveComposition c = ComposeSaveList({good, bad, good}, kKey, kStamp, kMark);
        EXPECT_EQ(c.badLine, 1u) << bad;
        EXPECT_TRUE(c.storedValues.empty()) << bad;
    }
}

// A record with more fields than this program writes shows all of them
// (the last field is the tail filler), so none is lost unseen.
TEST(ViewSiteListRules, ExtraFieldsOfAForeignRecordAreShown) {
    const std::string owner = kKey + "^" + kStamp;
    struct Case {
        std::string text;
        std::string line;
    };
    // The text is encoded directly rather than through Stored, so the field count can vary. Eight
    // fields (no tail filler) still show six, each field between the password and the tail shows
    // as an extra column, and a quoted site loses its quotes.
    const Case cases[] = {
        {"H,"
         "e,A," +
             owner + ",u,i,m,p",
         "e\tA\tu\ti\tm\tp"},  // no tail filler
        {"H,"
         "e,A," +
             owner + ",u,i,m,p,tail",
         "e\tA\tu\ti\tm\tp"},
        {"H,"
         "e,A," +
             owner + ",u,i,m,p,x,tail",
         "e\tA\tu\ti\tm\tp\tx"},
        {"H,"
         "e,A," +
             owner + ",u,i,m,p,x,y,tail",
         "e\tA\tu\ti\tm\tp\tx\ty"},
        {"H,"
         "e,\"My Bank\"," +
             owner + ",u,i,m,p,tail",
         "e\tMy Bank\tu\ti\tm\tp"},
    };
    for (const Case& c : cases) {
        const ListingResult r = ViewSiteListRules({EncodeText(kKey, c.text)}, kKey, kStamp);
        EXPECT_EQ(r.displayLines, Lines{c.line}) << c.text;
    }
}

// Each test gets a fresh temp folder holding one ini file, with a [Site] section of five old keys
// between two other sections.
class SaveRegsiterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        path_ = dir_ / "Korvanblik121126.inf";
        ASSERT_TRUE(files::WriteFileAtomic(
            path_,
            "[FormPosition]\r\nTop=100\r\n[Site]\r\n0=old0\r\n1=old1\r\n2=old2\r\n3=old3\r\n"
            "4=old4\r\n[Settings]\r\nPassWordLowercase=1\r\n"));
    }
    // Reads the whole file, or a fixed marker if it cannot be read, so before/after comparisons
    // still give a plain mismatch.
    std::string Read() { return files::ReadFile(path_).value_or("<unreadable>"); }

    test::TempFolder dir_;
    std::string path_;
};

TEST_F(SaveRegsiterTest, ThreeEntriesLeaveExactlyKeys0To2AndTheOtherSections) {
    const SaveResult r = SaveRegsiter(path_, {"v0", "v1", "v2"});
    EXPECT_TRUE(r.saved());
    const auto doc = ini::LoadIni(path_);
    ASSERT_TRUE(doc.has_value());
    // The five old keys are replaced, not merged: keys 3 and 4 are gone.
    EXPECT_EQ(doc->Keys("Site"), (Lines{"0", "1", "2"}));
    EXPECT_EQ(doc->Get("Site", "2"), "v2");
    EXPECT_EQ(doc->Get("FormPosition", "Top"), "100");
    EXPECT_EQ(doc->Get("Settings", "PassWordLowercase"), "1");
    // The saved file is readable and writable by its owner only.
    EXPECT_EQ(test::ModeOf(path_), 0600u);
}

TEST_F(SaveRegsiterTest, StopsAtTheFirstEmptyValue) {
    EXPECT_TRUE(SaveRegsiter(path_, {"v0", "", "v2"}).saved());
    // Values after the first empty one are dropped, so v2 is never written.
    EXPECT_EQ(ini::LoadIni(path_)->Keys("Site"), (Lines{"0"}));
}

TEST_F(SaveRegsiterTest, NothingToSaveAndNoDataFileAreToldApartAndWriteNothing) {
    const std::string before = Read();
    EXPECT_EQ(SaveRegsiter(path_, {}).status, SaveStatus::kNothingToSave);
    EXPECT_EQ(SaveRegsiter(path_, {""}).status, SaveStatus::kNothingToSave);
    // An empty path, a missing file and a directory all count as no data file. No call creates the
    // missing file or leaves any other file in the folder.
    EXPECT_EQ(SaveRegsiter("", {"v0"}).status, SaveStatus::kNoDataFile);
    EXPECT_EQ(SaveRegsiter(dir_ / "missing.inf", {"v0"}).status, SaveStatus::kNoDataFile);
    EXPECT_EQ(SaveRegsiter(dir_.path(), {"v0"}).status, SaveStatus::kNoDataFile);
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(dir_.Names(), (Lines{"Korvanblik121126.inf"}));
}

TEST_F(SaveRegsiterTest, MoreThanOneHundredEntriesAreRefused) {
    const std::string before = Read();
    // 101 is the smallest refused count; 100 is still saved in full.
    EXPECT_EQ(SaveRegsiter(path_, Lines(101, "v")).status, SaveStatus::kTooManyEntries);
    EXPECT_EQ(Read(), before);
    EXPECT_TRUE(SaveRegsiter(path_, Lines(100, "v")).saved());
    EXPECT_EQ(ini::LoadIni(path_)->Keys("Site").size(), 100u);
}

// A write that fails (here: the file-size limit, which binds root as well)
// is reported as such and leaves the file as it was.
TEST_F(SaveRegsiterTest, AFailedWriteIsReportedAndChangesNothing) {
    const std::string before = Read();
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that passing the size limit makes the write return an error instead of
    // ending the test process.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Allows 100 bytes beyond the current file, far fewer than five 400-character values need.
    small.rlim_cur = before.size() + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult r = SaveRegsiter(path_, Lines(5, std::string(400, 'Q')));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    // The limit and handler are restored before these checks, so the reads below are not held back
    // by the limit.
    EXPECT_EQ(r.status, SaveStatus::kWriteFailed);
    EXPECT_FALSE(r.io.ok);
    EXPECT_FALSE(r.saved());
    EXPECT_EQ(Read(), before);
    // No partial or temporary file is left behind.
    EXPECT_EQ(dir_.Names(), (Lines{"Korvanblik121126.inf"}));
}

TEST_F(SaveRegsiterTest, SaveThenListGivesTheSameEntries) {
    const Lines lines{"e\tA\tu\ti\tm\tp", "f\tB\tv\tj\tn\tq", "g\tC\tw\tk\to\tr"};
    const SaveComposition c = ComposeSaveList(lines, kKey, kStamp, kMark);
    ASSERT_TRUE(SaveRegsiter(path_, c.storedValues).saved());
    const auto doc = ini::LoadIni(path_);
    Lines stored;
    // Values are read back in key order from the written file before listing, as a caller would
    // read them.
    for (const std::string& k : doc->Keys("Site")) stored.push_back(*doc->Get("Site", k));
    EXPECT_EQ(ViewSiteListRules(stored, kKey, kStamp).displayLines, lines);
}

}  // namespace
}  // namespace bm
