/*
 * Checks MakeRegisterSet in its two modes: a tab-joined display line, and a 300-byte record text
 * that wraps the fields in random filler and places a key^stamp owner field among them. It also
 * checks that RecordTextUsedBytes gives the size of that same layout, and that ReadDisplayLine
 * turns a display line back into a SiteRecord. Record text is taken apart with SplitFields. The
 * filler is checked against RandomAlphabet with AllIn.
 */
#include "sites/site_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/random_words.h"
#include "sites/sjis.h"
#include "sites/split_fields.h"

namespace bm {
namespace {

using test::Sj;
using Tokens = std::vector<std::string>;

// Passed as the empty-field marker, so any URL or expiration that is empty after trimming comes
// out as this text.
const std::string kMark = "---";
const std::string kKey = "HOSTtaro";
const std::string kStamp = "1211261530";

// Gives true when every byte of text is in alphabet; an empty text also gives true, since
// find_first_not_of then finds nothing.
bool AllIn(std::string_view text, std::string_view alphabet) {
    return text.find_first_not_of(alphabet) == std::string_view::npos;
}

TEST(MakeRegisterSet, DisplayLineOfTheWorkedExample) {
    // Add has already put the marker into the auxiliary field.
    const std::string line =
        MakeRegisterSet("A", "", "u", "p", "", kMark, kDisplayLineMode, kKey, kStamp, kMark);
    EXPECT_EQ(line, kMark + "\tA\t" + kMark + "\tu\t" + kMark + "\tp");
}

// The record text splits into 9 tokens: the 17-byte head filler, seven fields with the owner
// third, and the tail filler.
TEST(MakeRegisterSet, RecordTextOfTheWorkedExample) {
    const std::string text =
        MakeRegisterSet("A", "", "u", "p", "", kMark, kRecordTextMode, kKey, kStamp, kMark);
    ASSERT_EQ(text.size(), kRecordTextSize);
    EXPECT_TRUE(AllIn(text.substr(0, 17), RandomAlphabet(0))) << text.substr(0, 17);
    EXPECT_EQ(text[17], ',');  // the 18th byte
    const Tokens t = SplitFields(text);
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(Tokens(t.begin() + 1, t.begin() + 8),
              (Tokens{kMark, "A", kKey + "^" + kStamp, kMark, "u", kMark, "p"}));
    // AllIn is true for an empty token, so non-emptiness is checked on the next line.
    EXPECT_TRUE(AllIn(t[8], RandomAlphabet(1)));
    EXPECT_FALSE(t[8].empty());
}

// Distinct values show each layout's order: the display line is exp, site, url, id, aux, pass, and
// the record text puts the owner field between site and url.
TEST(MakeRegisterSet, ArgumentOrderDiffersFromBothLayouts) {
    const std::string line = MakeRegisterSet("site", "url", "id", "pass", "exp", "aux",
                                             kDisplayLineMode, kKey, kStamp, kMark);
    EXPECT_EQ(line, "exp\tsite\turl\tid\taux\tpass");
    const Tokens t = SplitFields(MakeRegisterSet("site", "url", "id", "pass", "exp", "aux",
                                                 kRecordTextMode, kKey, kStamp, kMark));
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(Tokens(t.begin() + 1, t.begin() + 8),
              (Tokens{"exp", "site", kKey + "^" + kStamp, "url", "id", "aux", "pass"}));
}

TEST(MakeRegisterSet, OtherModesGiveEmptyText) {
    for (const int mode : {-1, 2, 7}) {
        EXPECT_EQ(MakeRegisterSet("A", "u", "i", "p", "e", "x", mode, kKey, kStamp, kMark), "")
            << mode;
    }
}

// Both the blanks and control bytes such as \x01, \r and \n are trimmed; a URL of only blanks and
// an expiration of only "\n" become the marker.
TEST(MakeRegisterSet, UrlAndExpirationAreTrimmedAndEmptyBecomesTheMarker) {
    EXPECT_EQ(MakeRegisterSet("A", " \t http://x \r", "u", "p", "\x01 99/12/31 ", "aux",
                              kDisplayLineMode, kKey, kStamp, kMark),
              "99/12/31\tA\thttp://x\tu\taux\tp");
    EXPECT_EQ(
        MakeRegisterSet("A", " \t ", "u", "p", "\n", "aux", kDisplayLineMode, kKey, kStamp, kMark),
        kMark + "\tA\t" + kMark + "\tu\taux\tp");
    // The auxiliary field is taken as it is, even when empty.
    EXPECT_EQ(MakeRegisterSet("A", "x", "u", "p", "e", "", kDisplayLineMode, kKey, kStamp, kMark),
              "e\tA\tx\tu\t\tp");
}

// Two calls with equal fields must differ in the head filler and in the last 40 bytes, so the
// filler cannot be fixed.
TEST(MakeRegisterSet, FillerIsDrawnAfresh) {
    const std::string a =
        MakeRegisterSet("A", "x", "u", "p", "e", "m", kRecordTextMode, kKey, kStamp, kMark);
    const std::string b =
        MakeRegisterSet("A", "x", "u", "p", "e", "m", kRecordTextMode, kKey, kStamp, kMark);
    EXPECT_NE(a.substr(0, 17), b.substr(0, 17));
    EXPECT_NE(a.substr(a.size() - 40), b.substr(b.size() - 40));
}

// The display prefix "e\tA\tx\tu\t" is 9 bytes, so aux fills the other 291 and the password is
// dropped. The record text keeps the head filler and six fields, giving 7 tokens.
TEST(MakeRegisterSet, CutsBothFormsAt300Bytes) {
    const std::string aux(400, 'a');
    EXPECT_EQ(MakeRegisterSet("A", "x", "u", "p", "e", aux, kDisplayLineMode, kKey, kStamp, kMark),
              ("e\tA\tx\tu\t" + aux).substr(0, 300));
    const std::string text =
        MakeRegisterSet("A", "x", "u", "p", "e", aux, kRecordTextMode, kKey, kStamp, kMark);
    EXPECT_EQ(text.size(), 300u);
    EXPECT_EQ(SplitFields(text).size(), 7u);  // the auxiliary field runs to the cut
}

// The room computed for the checks is the real layout: at exactly 300 bytes
// the password is whole (the comma after it is cut), one byte more cuts it.
TEST(RecordTextUsedBytes, MatchesTheComposition) {
    // For each stamp, fixed is the size with an empty password, so a password of 300 - fixed bytes
    // fills the record exactly. That gives 8 tokens, with no tail filler.
    for (const char* stamp : {"1211261530", "12345", ""}) {
        SiteRecord r{"site", "url", "id", "", "exp", "aux"};
        const std::size_t fixed = RecordTextUsedBytes(r, kKey, stamp);
        r.password = std::string(300 - fixed, 'p');
        ASSERT_EQ(RecordTextUsedBytes(r, kKey, stamp), 300u);
        Tokens t = SplitFields(MakeRegisterSet(r.siteName, r.url, r.id, r.password, r.expiration,
                                               r.aux, kRecordTextMode, kKey, stamp, kMark));
        ASSERT_EQ(t.size(), 8u) << stamp;
        EXPECT_EQ(t[7], r.password) << stamp;

        // One byte more pushes the last password byte past the cut.
        r.password += 'p';
        t = SplitFields(MakeRegisterSet(r.siteName, r.url, r.id, r.password, r.expiration, r.aux,
                                        kRecordTextMode, kKey, stamp, kMark));
        ASSERT_EQ(t.size(), 8u);
        EXPECT_EQ(t[7].size(), r.password.size() - 1) << stamp;
    }
    // With a 10-digit stamp the fields and the key have 265 bytes.
    const SiteRecord empty{};
    // An empty record and empty key still take 35 bytes with a 10-byte stamp.
    EXPECT_EQ(RecordTextUsedBytes(empty, "", "1211261530"), 35u);
}

// The tokens map from display order into SiteRecord order: the fifth token becomes aux and the
// sixth becomes the password.
TEST(ReadDisplayLine, GivesTheSixFieldsInDisplayOrder) {
    const auto r =
        ReadDisplayLine(Sj("99/12/31\t楽市楽座ショッピング\thttp://x\tTaro\t口座\t739104"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (SiteRecord{Sj("楽市楽座ショッピング"), "http://x", "Taro", "739104", "99/12/31",
                              Sj("口座")}));
}

// Backslash, pipe and double-byte text must come back unchanged through compose and read.
TEST(ReadDisplayLine, RoundTripsAComposedLine) {
    const SiteRecord r{Sj("ソフト表"), kMark, "id@x", "p\\w|", "2030", Sj("ポイント")};
    EXPECT_EQ(ReadDisplayLine(ComposeDisplayLine(r, kMark)), r);
}

TEST(ReadDisplayLine, FewerThanSixTokensGiveNothing) {
    EXPECT_FALSE(ReadDisplayLine("").has_value());
    EXPECT_FALSE(ReadDisplayLine("a\tb\tc\td\te").has_value());
    // The tabs become commas first, so an empty field stays a field.
    EXPECT_EQ(ReadDisplayLine("e\tA\t\tu\tm\tp")->url, "");
    // Later tokens are ignored, as the readers always did.
    EXPECT_EQ(ReadDisplayLine("1\t2\t3\t4\t5\t6\t7")->password, "6");
}

}  // namespace
}  // namespace bm
