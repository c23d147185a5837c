// Reading other programs' CSV files into entries and writing one they read.
#include "transfer/foreign_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/cp932.h"
#include "sites/site_record.h"

namespace bm {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view kKey = "TESTPCtaro";
constexpr std::string_view kStamp = "2612120905";

// Code page 932 bytes of a UTF-8 literal.
std::string Cp(std::string_view utf8) {
    // Test expectations are written as UTF-8 in the source and converted here. A failed conversion
    // marks the test failed but still returns e.bytes, so the comparison that follows also runs
    // and reports.
    cp932::Encoded e = cp932::FromUtf8(utf8);
    EXPECT_TRUE(e.ok) << utf8;
    return e.bytes;
}

// This marker is passed to PlanForeignImport and WriteForeignCsv. There it stands for an optional
// field that has no value.
const std::string kMark = "\x81\x7c\x81\x7c\x81\x7c";  // "－－－"

// A display line from UTF-8 texts; "" stands for the empty-field marker.
std::string Line(std::string_view site, std::string_view url, std::string_view id,
                 std::string_view pw, std::string_view aux = "", std::string_view exp = "") {
    // Only the expiration, URL and note may be empty and take the marker. Site name, ID and
    // password are always converted as given.
    auto f = [](std::string_view v) { return v.empty() ? kMark : Cp(v); };
    // Fields are joined by tabs in the order expiration, site name, URL, ID, note, password. For
    // example, Line("A", "", "u", "p") gives marker, A, marker, u, marker, p.
    return f(exp) + "\t" + Cp(site) + "\t" + f(url) + "\t" + Cp(id) + "\t" + f(aux) + "\t" + Cp(pw);
}

std::string Fixture(const std::string& name) {
    // The file is opened in binary so that CR LF pairs and code page 932 bytes reach the parser
    // unchanged.
    std::ifstream in(std::string(BM_FOREIGN_CSV_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    // Reads the whole file. A missing file gives an empty string after the failed expectation.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// existing holds display lines already in the list. A row matching one of them is reported as a
// duplicate instead of being planned.
ForeignImportPlan Plan(std::string_view bytes, const std::vector<std::string>& existing = {}) {
    return PlanForeignImport(bytes, existing, kKey, kStamp, kMark);
}

// Builds a ForeignSkip in field order (line, reason, field, site, ID) so whole skip lists can be
// compared with ElementsAre.
ForeignSkip Skip(std::size_t line, ForeignSkipReason reason, std::optional<EntryField> field,
                 std::string site, std::string id) {
    return {line, reason, field, std::move(site), std::move(id)};
}

using R = ForeignSkipReason;
using F = EntryField;

// ---------------------------------------------------------------------------
// RFC 4180 reading

TEST(ParseCsvRows, QuotesLineEndsAndByteOrderMark) {
    using Rows = std::vector<CsvRow>;
    // Each expected row is the line on which the row starts, followed by its fields.
    const struct {
        const char* what;
        std::string text;
        Rows rows;
    } cases[] = {
        {"empty", "", {}},
        {"plain LF", "a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"CR LF, last line without an end", "a,b\r\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"lone CR", "a\rb", {{1, {"a"}}, {2, {"b"}}}},
        {"byte-order mark dropped", "\xEF\xBB\xBFname,x\r\n", {{1, {"name", "x"}}}},
        {"comma inside quotes", "\"a,b\",c\n", {{1, {"a,b", "c"}}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{1, {"say \"hi\"", "\""}}}},
        {"line breaks inside quotes keep the next row's line",
         "\"one\r\ntwo\nthree\",x\r\nnext\r\n",
         {{1, {"one\r\ntwo\nthree", "x"}}, {4, {"next"}}}},
        {"empty fields and a trailing comma", ",,\n", {{1, {"", "", ""}}}},
        {"trailing comma at the very end", "a,", {{1, {"a", ""}}}},
        {"empty line", "a\n\nb\n", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
        {"unterminated quote runs to the end", "a,\"b,c\nd", {{1, {"a", "b,c\nd"}}}},
        {"text after a closing quote is kept", "\"ab\"cd,e\n", {{1, {"abcd", "e"}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCsvRows(c.text), c.rows) << c.what;
}

TEST(IsUtf8Text, WellFormedOnly) {
    // Overlong forms, surrogates, code points past the top and cut-short sequences all fail, while
    // the empty string passes.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"日本語", true},
        {"\xF0\x9F\x98\x80", true},   // U+1F600
        {Cp("日本語"), false},        // code page 932 bytes
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE6\x97", false},          // cut short
        {"\x80", false},              // a lone continuation byte
    };
    // This is the check a later fixture test uses to tell a code page 932 file from UTF-8.
    for (const auto& [text, utf8] : cases) EXPECT_EQ(IsUtf8Text(text), utf8) << text;
}

// ---------------------------------------------------------------------------
// Pieces of the reading

TEST(FindForeignColumns, EveryKnownLayout) {
    using V = std::vector<std::string>;
    // Each expected value is a column index, or none when no header name serves that role.
    const struct {
        V header;
        std::optional<std::size_t> name, url, id, pw, notes, group, type;
    } cases[] = {
        {V{"name", "url", "username", "password", "note"}, 0, 1, 2, 3, 4, {}, {}},
        {V{"folder", "favorite", "type", "name", "notes", "fields", "reprompt", "login_uri",
           "login_username", "login_password", "login_totp"},
         3,
         7,
         8,
         9,
         4,
         {},
         2},
        {V{"Group", "Title", "Username", "Password", "URL", "Notes"}, 1, 4, 2, 3, 5, 0, {}},
        {V{"Account", "Login Name", "Password", "Web Site", "Comments"}, 0, 3, 1, 2, 4, {}, {}},
        {V{"Title", "User Name", "Password", "URL", "Notes"}, 0, 3, 1, 2, 4, {}, {}},
        {V{" TITLE ", "LOGIN", "PASS WORD", "WEB SITE", "COMMENT"}, 0, 3, 1, 2, 4, {}, {}},
        {V{"url", "username", "password", "totp", "extra", "name", "grouping", "fav"},
         5,
         0,
         1,
         2,
         4,
         6,
         {}},
        // The first column of a role serves it.
        {V{"name", "title", "password", "password"}, 0, {}, {}, 2, {}, {}, {}},
        {V{"site", "user id", "secret"}, {}, {}, {}, {}, {}, {}, {}},
    };
    // Names match regardless of case and surrounding blanks, and spellings such as "PASS WORD",
    // "LOGIN" and "WEB SITE" still find their roles. In the duplicated-role case, "title" serves
    // nothing because column 0 already holds the site name, and the second "password" column is
    // ignored.
    for (const auto& c : cases) {
        const ForeignColumns got = FindForeignColumns(c.header);
        // The first header name identifies the failing case in the trace.
        SCOPED_TRACE(c.header.front());
        EXPECT_EQ(got.siteName, c.name);
        EXPECT_EQ(got.url, c.url);
        EXPECT_EQ(got.id, c.id);
        EXPECT_EQ(got.password, c.pw);
        EXPECT_EQ(got.notes, c.notes);
        EXPECT_EQ(got.group, c.group);
        EXPECT_EQ(got.type, c.type);
    }
}

TEST(MakeStorableText, BlanksCommasQuotesAndLineBreaks) {
    // in and out are UTF-8 and go through Cp. notes selects the note rules, under which a line
    // break becomes "／" instead of a blank.
    const struct {
        const char* in;
        bool notes;
        const char* out;
    } cases[] = {
        {"  Bank  of \t Tokyo ", false, "Bank　of　Tokyo"},
        {"a,b", false, "a，b"},
        {"\"quoted\" name", false, "＂quoted\"　name"},
        {"x\"y\"", false, "x\"y\""},
        {"line1\r\nline2\nline3\rline4", true, "line1／line2／line3／line4"},
        {"a \r\n b", true, "a／b"},
        {"a\n\nb", true, "a／／b"},
        {"\n\ntrailing\n\n", true, "trailing"},
        {"a\nb", false, "a　b"},
        {"tab\x01\x1f"
         "ctl",
         false, "tab　ctl"},
        {"全角　空白", false, "全角　空白"},
        {"表示", false, "表示"},  // 0x5C trail byte stays inside its character
        {"", false, ""},
    };
    // Runs of blanks, tabs and control bytes collapse into one full-width blank, and the ends are
    // trimmed. An ASCII comma becomes a full-width one, and only a leading quote is replaced. In
    // notes, each line break (CR LF counted once) gives one "／", blanks around it vanish, and
    // breaks at either end are dropped.
    for (const auto& c : cases) EXPECT_EQ(MakeStorableText(Cp(c.in), c.notes), Cp(c.out)) << c.in;
}

TEST(CutWithEllipsis, CutsAtACharacterBoundary) {
    // max is a byte count that includes the two-byte ellipsis.
    const struct {
        const char* in;
        std::size_t max;
        const char* out;
    } cases[] = {
        {"abcdef", 6, "abcdef"},  {"abcdef", 5, "abc…"},
        {"あいうえ", 7, "あい…"},  // 4 + 2 bytes; a third character would need 8
        {"あいうえ", 6, "あい…"}, {"aあいう", 6, "aあ…"},
        {"あいう", 1, "あ…"},  // one character always stays
    };
    // With max 5, "abcdef" keeps three bytes plus the two-byte ellipsis, while text already within
    // max comes back unchanged. With max 1, the first character is kept even though the result
    // then exceeds max.
    for (const auto& c : cases)
        EXPECT_EQ(CutWithEllipsis(Cp(c.in), c.max), Cp(c.out)) << c.in << " " << c.max;
}

TEST(UrlHost, HostOfCommonForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.example.jp/login", "www.example.jp"},
        {"https://user:pw@mail.example:8443/x?y#z", "mail.example"},
        {"http://[2001:db8::1]:80/", "[2001:db8::1]"},
        {"example.org/path", "example.org"},
        {"//cdn.example/a", "cdn.example"},
        {"androidapp://com.example.app", "com.example.app"},
        {"https://日本語.example/ページ", "日本語.example"},
        {"ａ　ｂ", "ａ　ｂ"},  // "　" is 81 40: an "@" byte inside a character
        {"", ""},
        {"https://", ""},
    };
    // Scheme, user info, port, path, query and fragment are stripped, and a bracketed IPv6 host
    // keeps its brackets. A missing scheme or a bare "//" still yields the host, and a byte inside
    // a double-byte character is never taken as a delimiter.
    for (const auto& [url, host] : cases) EXPECT_EQ(UrlHost(Cp(url)), Cp(host)) << url;
}

TEST(ExpirationDate, DatesOnly) {
    // Two- and four-digit years are both accepted and reduced to two digits, with month and day
    // padded, so "27/1/5" becomes "27/01/05". Month 0 or 13, day 32, a three-digit year, another
    // separator or a missing part gives no date.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"26/12/31", "26/12/31"},   {"2026/12/31", "26/12/31"}, {"27/1/5", "27/01/05"},
        {"99/12/31", "99/12/31"},   {"26/13/01", std::nullopt}, {"26/00/10", std::nullopt},
        {"26/12/32", std::nullopt}, {"026/1/1", std::nullopt},  {"26-12-31", std::nullopt},
        {"26/12", std::nullopt},    {"", std::nullopt},         {"毎年更新", std::nullopt},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(ExpirationDate(Cp(text)), date) << text;
}

// ---------------------------------------------------------------------------
// Fixtures written after the layouts of common exports

TEST(PlanForeignImport, BrowserExport) {
    const ForeignImportPlan plan = Plan(Fixture("browser.csv"));
    ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
    // The second row's two-line note is joined with "／". The third row's name shows the comma and
    // blank rules of MakeStorableText applied.
    EXPECT_THAT(plan.displayLines,
                ElementsAre(Line("example.jp", "https://example.jp/login", "hanako", "Pa55word!"),
                            Line("www.shop.example", "https://www.shop.example:8443/signin?next=1",
                                 "taro@example.jp", "s3cret-Word", "first　line／second　line"),
                            Line("Bank，　Tokyo", "https://bank.example/", "user01", "pa\"ss")));
    // The quoted note spans lines 3 and 4, so the rows after it start lower.
    EXPECT_THAT(plan.skipped,
                ElementsAre(Skip(6, R::kEmpty, F::kPassword, "no-password", "someone")));
}

TEST(PlanForeignImport, WebVaultExportWithOtherItemTypes) {
    const ForeignImportPlan plan = Plan(Fixture("webvault.csv"));
    ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
    EXPECT_THAT(
        plan.displayLines,
        ElementsAre(Line("メール", "https://mail.example.jp", "hanako", "Mail#2026"),
                    Line("Wi-Fi　家", "", "admin", "router-Pass1", "SSID:　home／key　below")));
    EXPECT_THAT(plan.skipped,
                ElementsAre(Skip(3, R::kNotLogin, std::nullopt, "秘密のメモ", ""),
                            Skip(4, R::kNotLogin, std::nullopt, "カード", ""),
                            Skip(7, R::kDuplicate, std::nullopt, "メール", "hanako")));
}

TEST(PlanForeignImport, DesktopManagerExportPutsTheGroupInFront) {
    const ForeignImportPlan plan = Plan(Fixture("desktop.csv"));
    ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
    // The group column is put in front of the title, joined with "／", and the group's own "/" is
    // kept. A title starting with a quote gets the full-width quote at its start only.
    EXPECT_THAT(plan.displayLines,
                ElementsAre(Line("Root/仕事／社内システム", "https://intra.example.co.jp/",
                                 "yamada", "Ya#mada99"),
                            Line("Root／＂Quoted\"　title", "", "q", "q-Pass-1")));
    EXPECT_THAT(plan.skipped, ElementsAre(Skip(3, R::kSeparator, F::kId, "Git", "dev user"),
                                          Skip(5, R::kLeadingQuote, F::kPassword, "Bad", "u")));
}

TEST(PlanForeignImport, BrowserExportWithoutNamesTakesTheHost) {
    const ForeignImportPlan plan = Plan(Fixture("firefox.csv"));
    ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
    // With no name column, the site name is the URL's host, with the port dropped.
    EXPECT_THAT(plan.displayLines,
                ElementsAre(Line("accounts.example.com", "https://accounts.example.com",
                                 "mail@example.com", "Fx-Pass1")));
    // The skip entry for the row with an empty ID carries the URL text, port included, in place of
    // a site name.
    EXPECT_THAT(plan.skipped,
                ElementsAre(Skip(3, R::kEmpty, F::kId, "https://login.example.net:8443", "")));
}

TEST(PlanForeignImport, CodePage932FileWithAccountAndWebSiteColumns) {
    const std::string bytes = Fixture("account_cp932.csv");
    // The fixture must fail the UTF-8 check, so this test exercises the code page 932 reading of
    // PlanForeignImport.
    ASSERT_FALSE(IsUtf8Text(bytes));
    const ForeignImportPlan plan = Plan(bytes);
    ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
    EXPECT_THAT(plan.displayLines, ElementsAre(Line("ゆうちょ", "https://www.jp-bank.example/",
                                                    "ID12345", "Yu-Pass1", "口座番号　1234567"),
                                               Line("絵文字なし", "", "mail", "パスワード")));
    EXPECT_TRUE(plan.skipped.empty());
}

// ---------------------------------------------------------------------------
// Rows left out, and the header

TEST(PlanForeignImport, EveryReasonARowIsLeftOut) {
    // Prefixed with "u", the ID is 251 bytes. ID and password are never cut, so this row cannot
    // fit a record and is left out with no single field named.
    const std::string longId(250, 'i');
    const struct {
        const char* what;
        std::string row;  // under the header "name,url,username,password,note,type"
        ForeignSkipReason reason;
        std::optional<EntryField> field;
    } cases[] = {
        {"other type", "n,,u,p,,card", R::kNotLogin, std::nullopt},
        {"empty ID", "n,,,p,,", R::kEmpty, F::kId},
        {"empty password", "n,,u,,,login", R::kEmpty, F::kPassword},
        {"both empty: the ID is named", "n,,,,,", R::kEmpty, F::kId},
        {"no name and no host", ",,u,p,,", R::kEmpty, F::kSiteName},
        {"no name and a URL without a host", ",https://,u,p,,", R::kEmpty, F::kSiteName},
        {"blank in the ID", "n,,u u,p,,", R::kSeparator, F::kId},
        {"tab in the password", "n,,u,\"p\tq\",,", R::kSeparator, F::kPassword},
        {"comma in the password", "n,,u,\"p,q\",,", R::kSeparator, F::kPassword},
        {"blank around the password", "n,,u,\" p\",,", R::kSeparator, F::kPassword},
        {"line break in the ID", "n,,\"u\nv\",p,,", R::kSeparator, F::kId},
        {"ID begins with a quote", "n,,\"\"\"u\",p,,", R::kLeadingQuote, F::kId},
        {"password outside code page 932", "n,,u,p\xF0\x9F\x98\x80,,", R::kInvalidText,
         F::kPassword},
        {"ID outside code page 932", "n,,\xF0\x9F\x98\x80,p,,", R::kInvalidText, F::kId},
        {"name outside code page 932", "\xF0\x9F\x98\x80,,u,p,,", R::kInvalidText, F::kSiteName},
        {"URL outside code page 932", "n,https://\xF0\x9F\x98\x80.example,u,p,,", R::kInvalidText,
         F::kUrl},
        {"note outside code page 932", "n,,u,p,\xF0\x9F\x98\x80,", R::kInvalidText, F::kAux},
        {"ID and password too long for the record", "n,,u" + longId + ",p,,", R::kTooLong,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ForeignImportPlan plan = Plan("name,url,username,password,note,type\n" + c.row);
        ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
        EXPECT_TRUE(plan.displayLines.empty());
        ASSERT_EQ(plan.skipped.size(), 1u);
        EXPECT_EQ(plan.skipped[0].reason, c.reason);
        EXPECT_EQ(plan.skipped[0].field, c.field);
        EXPECT_EQ(plan.skipped[0].line, 2u);
    }
}

TEST(PlanForeignImport, DuplicatesOfTheListOrOfEarlierRowsAreLeftOut) {
    const std::string csv =
        "name,url,username,password\r\n"
        "A,https://a.example/,ua,pa\r\n"
        "B,,ub,pb\r\n"
        "B,,ub,pb\r\n"
        "B,,ub,pb2\r\n";  // another password: another entry
    const ForeignImportPlan plan = Plan(csv, {Line("A", "https://a.example/", "ua", "pa")});
    EXPECT_THAT(plan.displayLines,
                ElementsAre(Line("B", "", "ub", "pb"), Line("B", "", "ub", "pb2")));
    EXPECT_THAT(plan.skipped, ElementsAre(Skip(2, R::kDuplicate, std::nullopt, "A", "ua"),
                                          Skip(4, R::kDuplicate, std::nullopt, "B", "ub")));
}

TEST(PlanForeignImport, HeaderWithoutAPasswordColumnIsRefusedWithItsNames) {
    // The byte-order mark is dropped, but header names come back as written, blanks included, so a
    // message can show them.
    const ForeignImportPlan plan = Plan("\xEF\xBB\xBFサイト, User ,secret\r\na,b,c\r\n");
    EXPECT_EQ(plan.status, ForeignReadStatus::kNoPasswordColumn);
    EXPECT_THAT(plan.headerNames, ElementsAre("サイト", " User ", "secret"));
    EXPECT_TRUE(plan.displayLines.empty());

    // Code page 932 names are given back as UTF-8.
    EXPECT_THAT(Plan(Cp("名前,ＩＤ")).headerNames, ElementsAre("名前", "ＩＤ"));
    // An empty file, or blank lines only, has no header at all.
    for (const char* empty : {"", "\r\n\r\n", ",,\n"}) {
        // Blank lines and a line of empty fields yield no header names and the same status.
        const ForeignImportPlan none = Plan(empty);
        EXPECT_EQ(none.status, ForeignReadStatus::kNoPasswordColumn);
        EXPECT_TRUE(none.headerNames.empty());
    }
}

TEST(PlanForeignImport, RowsShorterThanTheHeaderAndBlankRows) {
    // Blank lines and all-empty rows are passed over without a skip entry. A row shorter than the
    // header leaves its missing fields empty, and fields past the header are ignored.
    const ForeignImportPlan plan =
        Plan("name,url,username,password,note\n\nA,,u,p\n,,,,\nB,,u,p,n,extra,fields\n");
    EXPECT_THAT(plan.displayLines,
                ElementsAre(Line("A", "", "u", "p"), Line("B", "", "u", "p", "n")));
    EXPECT_TRUE(plan.skipped.empty());
}

// Too long for the 300-byte record: the note gives way first, then the
// site name, then the URL, each ended with "…"; ID and password stay whole.
TEST(PlanForeignImport, LongTextsAreCutToFitTheRecord) {
    const std::string id = "user";
    const std::string pw = "pass-word";
    // cut(c, n) is n - 2 copies of c plus the two-byte ellipsis, n bytes in all. For example,
    // cut('n', 86) keeps 84 letters.
    auto cut = [](char c, std::size_t bytes) { return std::string(bytes - 2, c) + Cp("…"); };
    const struct {
        std::size_t name, url, note;         // lengths in the file
        std::string siteName, urlPart, aux;  // what is kept ("" for whole)
    } cases[] = {
        {100, 50, 200, "", "", cut('n', 200 - 114)},
        {200, 50, 10, cut('s', 200 - 17), "", Cp("n…")},
        {200, 250, 10, Cp("s…"), cut('u', 250 - 20), Cp("n…")},
    };
    // In case one, the 200-byte note is cut to 86 bytes, 114 bytes shorter. In case two, the note
    // drops to one letter plus the ellipsis and the name is cut from 200 to 183 bytes. In case
    // three, the name drops to one letter as well and the URL goes from 250 to 230 bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name(c.name, 's');
        const std::string url(c.url, 'u');
        const std::string note(c.note, 'n');
        const ForeignImportPlan plan = Plan("name,url,username,password,note\n" + name + "," + url +
                                            "," + id + "," + pw + "," + note + "\n");
        ASSERT_EQ(plan.displayLines.size(), 1u);
        const SiteRecord r = ReadDisplayLine(plan.displayLines[0]).value();
        EXPECT_EQ(r.id, id);
        EXPECT_EQ(r.password, pw);
        EXPECT_EQ(r.siteName, c.siteName.empty() ? name : c.siteName);
        EXPECT_EQ(r.url, c.urlPart.empty() ? url : c.urlPart);
        EXPECT_EQ(r.aux, c.aux.empty() ? note : c.aux);
        // In each case the cut texts fill the record to exactly kRecordTextSize bytes.
        EXPECT_EQ(RecordTextUsedBytes(r, kKey, kStamp), kRecordTextSize);
    }
    // Japanese text is cut between characters.
    std::string name;
    // The name is 120 double-byte characters. The cut must not split one, so the result stays code
    // page 932 and ends with the ellipsis, and it may fall short of the full size, hence the
    // less-or-equal check.
    for (int i = 0; i < 120; ++i) name += "あ";
    const ForeignImportPlan plan = Plan("name,username,password\n" + name + ",u,p\n");
    ASSERT_EQ(plan.displayLines.size(), 1u);
    const SiteRecord r = ReadDisplayLine(plan.displayLines[0]).value();
    EXPECT_TRUE(IsCodePageText(r.siteName));
    EXPECT_EQ(r.siteName.substr(r.siteName.size() - 2), Cp("…"));
    EXPECT_LE(RecordTextUsedBytes(r, kKey, kStamp), kRecordTextSize);
}

TEST(PlanForeignImport, ExpiryLineOfTheNoteBecomesTheExpiration) {
    // The expiry text in A ends its note, and B's note is only that line.
    const ForeignImportPlan plan = Plan(
        "name,username,password,note\n"
        "A,u,p,\"memo\r\n有効期限: 26/12/31\"\n"
        "B,u,p,有効期限: 2027/1/5\n"
        "C,u,p,\"有効期限: 26/12/31\nafter\"\n"
        "D,u,p,有効期限: 毎年\n");
    // A and B lose the expiry line, and its date becomes the expiration, with "2027/1/5" turned
    // into "27/01/05". In C the line is followed by more text, and in D it holds no date, so both
    // stay in the note with blanks and breaks converted.
    EXPECT_THAT(plan.displayLines,
                ElementsAre(Line("A", "", "u", "p", "memo", "26/12/31"),
                            Line("B", "", "u", "p", "", "27/01/05"),
                            Line("C", "", "u", "p", "有効期限:　26/12/31／after"),
                            Line("D", "", "u", "p", "有効期限:　毎年")));
}

TEST(GroupForeignSkips, CountsPerReasonAndFieldInFirstSeenOrder) {
    const std::vector<ForeignSkip> skipped = {
        Skip(2, R::kEmpty, F::kPassword, "", ""),    Skip(3, R::kNotLogin, std::nullopt, "", ""),
        Skip(4, R::kEmpty, F::kId, "", ""),          Skip(5, R::kEmpty, F::kPassword, "", ""),
        Skip(6, R::kNotLogin, std::nullopt, "", ""),
    };
    EXPECT_THAT(GroupForeignSkips(skipped),
                ElementsAre(ForeignSkipGroup{R::kEmpty, F::kPassword, 2},
                            ForeignSkipGroup{R::kNotLogin, std::nullopt, 2},
                            ForeignSkipGroup{R::kEmpty, F::kId, 1}));
    EXPECT_TRUE(GroupForeignSkips({}).empty());
}

TEST(SkippedListName, BesideTheSourceFile) {
    // The file name's last extension is replaced with ".skipped.txt", and a name without one gets
    // it appended. Dots in directory names are left alone.
    EXPECT_EQ(SkippedListName("/home/u/passwords.csv"), "/home/u/passwords.skipped.txt");
    EXPECT_EQ(SkippedListName("/home/u/export"), "/home/u/export.skipped.txt");
    EXPECT_EQ(SkippedListName("/home/u.v/a.b.csv"), "/home/u.v/a.b.skipped.txt");
}

// ---------------------------------------------------------------------------
// Writing for other programs, and reading it back

std::vector<std::string> List() {
    // The first three rows survive a round trip unchanged. Gamma carries a four-digit date and
    // Delta an expiration that is not a date.
    return {
        Line("Alpha", "https://alpha.example/login", "user1", "pass1word", "memo1", "26/12/31"),
        Line("ベータ銀行", "", "user2", "pa\"ss", "", ""),
        Line("＂Quoted\"　Site，", "https://q.example/?a=1&b=2", "u3", "p3", "a／b", ""),
        Line("Gamma", "", "u4", "p4", "", "2027/1/5"),
        Line("Delta", "", "u5", "p5", "x", "毎年"),
    };
}

TEST(WriteForeignCsv, Utf8CrLfQuotedWhereNeeded) {
    const std::vector<std::string> kList = List();
    const ForeignExport out = WriteForeignCsv(kList, kMark);
    ASSERT_FALSE(out.badLine);
    // Fields holding an ASCII quote, or a line break from the expiry, are quoted with inner quotes
    // doubled, while full-width commas and "&" need no quotes. Each expiration becomes a final
    // note line of "有効期限: " plus its text, with dates in two-digit form. Marker fields are written
    // empty, and every row ends with CR LF.
    EXPECT_EQ(
        out.text,
        "name,url,username,password,note\r\n"
        "Alpha,https://alpha.example/login,user1,pass1word,\"memo1\r\n有効期限: 26/12/31\"\r\n"
        "ベータ銀行,,user2,\"pa\"\"ss\",\r\n"
        "\"＂Quoted\"\"　Site，\",https://q.example/?a=1&b=2,u3,p3,a／b\r\n"
        "Gamma,,u4,p4,有効期限: 27/01/05\r\n"
        "Delta,,u5,p5,\"x\r\n有効期限: 毎年\"\r\n");
    EXPECT_TRUE(IsUtf8Text(out.text));

    // An empty list still gives the header line.
    EXPECT_EQ(WriteForeignCsv({}, kMark).text, "name,url,username,password,note\r\n");
    // badLine is the index of the line that cannot be split into an entry, here 1, and no text is
    // produced at all.
    const ForeignExport bad = WriteForeignCsv({kList[0], "only\tthree\tfields"}, kMark);
    EXPECT_EQ(bad.badLine, 1u);
    EXPECT_TRUE(bad.text.empty());
}

TEST(WriteForeignCsv, ReadBackGivesTheSameEntries) {
    // Dates come back as the expiration; other expiration text stays in the note.
    const std::vector<std::string> kList = List();
    const std::vector<std::string> same(kList.begin(), kList.begin() + 3);
    // The first three rows come back byte for byte, expirations included.
    const ForeignImportPlan plan = Plan(WriteForeignCsv(same, kMark).text);
    ASSERT_EQ(plan.status, ForeignReadStatus::kRead);
    EXPECT_EQ(plan.displayLines, same);
    EXPECT_TRUE(plan.skipped.empty());

    const ForeignImportPlan all = Plan(WriteForeignCsv(kList, kMark).text);
    // Gamma's date returns in two-digit form. Delta's non-date expiration ends up in its note
    // after "／", with its blank turned full-width.
    EXPECT_EQ(all.displayLines[3], Line("Gamma", "", "u4", "p4", "", "27/01/05"));
    EXPECT_EQ(all.displayLines[4], Line("Delta", "", "u5", "p5", "x／有効期限:　毎年"));

    // Read back into the list it came from, every row is a duplicate.
    const ForeignImportPlan again = Plan(WriteForeignCsv(same, kMark).text, same);
    EXPECT_TRUE(again.displayLines.empty());
    EXPECT_EQ(again.skipped.size(), same.size());
}

}  // namespace
}  // namespace bm
