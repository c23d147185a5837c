/*
 * Tests CheckEntry, which takes a site record with the record key and file stamp and returns
 * nothing for a good entry or else one problem: its kind, the field it lies in and, for an
 * over-long entry, the excess in bytes. A table of small edits to a valid record covers empty
 * fields, separators, control and NUL bytes, a leading double quote, broken code-page bytes, and
 * which problem wins when there are two. Further tests tie the length limit to the record's room,
 * carry accepted entries through display line, save composition and listing to show they come back
 * unchanged, and check the entry count limit and the code-page test on their own.
 */
#include "sites/entry_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "codec/record_cipher.h"
#include "sites/site_list.h"
#include "sites/sjis.h"

namespace bm {
namespace {

using test::Sj;
using F = EntryField;
using K = EntryProblemKind;

const std::string kKey = "HOSTtaro";
const std::string kStamp = "1211261530";
const std::string kMark = "---";

// A record that passes every check; each table case edits a fresh copy of it, so one case's change
// never leaks into the next.
SiteRecord Valid() {
    return SiteRecord{
        Sj("楽市楽座ショッピング"), "http://shop.example/", "TaroExample", "739104", "99/12/31",
        Sj("銀行の口座番号")};
}

// One row of the table: a name printed on failure, the edit applied to the valid record, and the
// problem CheckEntry should return, or nullopt when the entry must pass.
struct EntryCase {
    const char* name;
    std::function<void(SiteRecord&)> change;
    std::optional<EntryProblem> expected;
};

// Lets gtest print a failing parameter by its name; the struct holds a std::function, which gtest
// could otherwise only dump as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryRulesTable : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryRulesTable, FindsTheProblem) {
    SiteRecord r = Valid();
    GetParam().change(r);
    EXPECT_EQ(CheckEntry(r, kKey, kStamp), GetParam().expected) << GetParam().name;
}

// Builds an expected problem with an excess of zero; only the too-long result carries a nonzero
// count, and it names no field.
EntryProblem P(K kind, F field) {
    return EntryProblem{kind, field, 0};
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryRulesTable,
                         ::testing::Values(
                             EntryCase{"valid entry", [](SiteRecord&) {}, std::nullopt},
                             EntryCase{"double-byte trail bytes 40 5C 7C are no separators",
                                       [](SiteRecord& r) { r.password = Sj("ァソポ表"); },
                                       std::nullopt},
                             EntryCase{"site name empty", [](SiteRecord& r) { r.siteName.clear(); },
                                       P(K::kEmpty, F::kSiteName)},
                             EntryCase{"ID empty", [](SiteRecord& r) { r.id.clear(); },
                                       P(K::kEmpty, F::kId)},
                             EntryCase{"password empty", [](SiteRecord& r) { r.password.clear(); },
                                       P(K::kEmpty, F::kPassword)},
                             EntryCase{"required fields come first",
                                       [](SiteRecord& r) {
                                           // The site name holds a separator, yet the empty
                                           // password is what gets reported: emptiness in required
                                           // fields is checked before separators anywhere.
                                           r.siteName = "a b";
                                           r.password.clear();
                                       },
                                       P(K::kEmpty, F::kPassword)},
                             EntryCase{"optional field empty (no marker put in)",
                                       [](SiteRecord& r) { r.aux.clear(); }, P(K::kEmpty, F::kAux)},
                             EntryCase{"interior blank in the site name",
                                       [](SiteRecord& r) { r.siteName = "My Bank"; },
                                       P(K::kSeparator, F::kSiteName)},
                             EntryCase{"tab in the URL",
                                       [](SiteRecord& r) { r.url = "http://a\tb"; },
                                       P(K::kSeparator, F::kUrl)},
                             EntryCase{"comma in the ID", [](SiteRecord& r) { r.id = "a,b"; },
                                       P(K::kSeparator, F::kId)},
                             EntryCase{"control byte in the expiration",
                                       [](SiteRecord& r) {
                                           // The literal is split so the hex escape ends at 1F;
                                           // written as one string the escape would swallow the
                                           // following digits 1 and 2.
                                           r.expiration =
                                               "99\x1F"
                                               "12";
                                       },
                                       P(K::kSeparator, F::kExpiration)},
                             EntryCase{"NUL byte in the auxiliary field",
                                       [](SiteRecord& r) { r.aux = std::string("a\0b", 3); },
                                       P(K::kSeparator, F::kAux)},
                             EntryCase{"password begins with a double quote",
                                       [](SiteRecord& r) { r.password = "\"secret"; },
                                       P(K::kLeadingQuote, F::kPassword)},
                             EntryCase{"a double quote inside is harmless",
                                       [](SiteRecord& r) { r.password = "a\"b"; }, std::nullopt},
                             EntryCase{"lone lead byte at the end",
                                       [](SiteRecord& r) { r.siteName = "ab\x81"; },
                                       P(K::kInvalidText, F::kSiteName)},
                             EntryCase{"lead byte with an invalid trail byte",
                                       [](SiteRecord& r) { r.aux = "\x81\x20x"; },
                                       P(K::kInvalidText, F::kAux)},
                             EntryCase{"byte outside the code page",
                                       [](SiteRecord& r) { r.id = "a\xFF"; },
                                       P(K::kInvalidText, F::kId)},
                             EntryCase{"fields in form order: site name before URL",
                                       [](SiteRecord& r) {
                                           // Both fields are bad, the URL with a separator and the
                                           // site name with a leading quote; the site name wins
                                           // because it comes first in the form, whatever the
                                           // kinds.
                                           r.url = "a b";
                                           r.siteName = "\"x";
                                       },
                                       P(K::kLeadingQuote, F::kSiteName)}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The room: 35 bytes of layout with a 10-digit stamp, so the six fields and
// the record key may have 265 bytes together.
TEST(EntryRules, TooLongSaysByHowMuch) {
    // The password is sized so the six fields plus the key come to exactly 265 bytes, the largest
    // entry that still fits with a 10-digit stamp.
    SiteRecord r = Valid();
    const std::size_t others = r.siteName.size() + r.url.size() + r.id.size() +
                               r.expiration.size() + r.aux.size() + kKey.size();
    r.password = std::string(265 - others, 'p');
    EXPECT_EQ(CheckEntry(r, kKey, kStamp), std::nullopt);
    // Two bytes past the room: the result has no field and an excess of 2, and the same record
    // passes below with a 5-digit stamp.
    r.password += "pp";
    EXPECT_EQ(CheckEntry(r, kKey, kStamp), (EntryProblem{K::kTooLong, std::nullopt, 2}));
    // A shorter stamp leaves more room.
    EXPECT_EQ(CheckEntry(r, kKey, "12345"), std::nullopt);
}

// What passes the checks comes back from the data file exactly as it went
// in, up to the last byte of the room.
TEST(EntryRules, AcceptedEntriesSurviveSaveAndListing) {
    SiteRecord r = Valid();
    // Same sizing as in the length test: a password that brings the entry exactly to the limit, so
    // the round trip is tried on the largest accepted record too.
    r.password = std::string(265 - (r.siteName.size() + r.url.size() + r.id.size() +
                                    r.expiration.size() + r.aux.size() + kKey.size()),
                             'z');
    // Both the plain valid entry and the one at the byte limit go through the whole path; each
    // must pass CheckEntry first, since only accepted entries are promised to survive.
    for (SiteRecord entry : {Valid(), r}) {
        ASSERT_EQ(CheckEntry(entry, kKey, kStamp), std::nullopt);
        // Builds the list line a user sees, with kMark as the empty-field marker, then composes it
        // into stored values with the same key and stamp, as a save does; one line must give
        // exactly one stored value.
        const std::string line = ComposeDisplayLine(entry, kMark);
        const SaveComposition saved = ComposeSaveList({line}, kKey, kStamp, kMark);
        ASSERT_EQ(saved.storedValues.size(), 1u);
        // Reads the stored values back as a listing does; the line must match byte for byte, and
        // parsing it must give back an equal record.
        const ListingResult listed = ViewSiteListRules(saved.storedValues, kKey, kStamp);
        ASSERT_EQ(listed.displayLines.size(), 1u);
        EXPECT_EQ(listed.displayLines[0], line);
        EXPECT_EQ(ReadDisplayLine(listed.displayLines[0]), entry);
    }
}

// The limit is inclusive: zero and 100 entries are allowed, 101 is not.
TEST(EntryRules, AtMostOneHundredEntries) {
    EXPECT_TRUE(WithinEntryLimit(0));
    EXPECT_TRUE(WithinEntryLimit(100));
    EXPECT_FALSE(WithinEntryLimit(101));
}

// Empty text counts as valid; a lead byte with nothing after it, or followed by a line feed
// instead of a trail byte, is refused.
TEST(IsCodePageText, AcceptsJapaneseTextAndRefusesBrokenBytes) {
    EXPECT_TRUE(IsCodePageText(""));
    EXPECT_TRUE(IsCodePageText(Sj("ﾊﾟｽﾜｰﾄﾞ・パスワード　表")));
    EXPECT_FALSE(IsCodePageText("\x81"));
    EXPECT_FALSE(IsCodePageText("abc\x82\x0A"));
}

}  // namespace
}  // namespace bm
