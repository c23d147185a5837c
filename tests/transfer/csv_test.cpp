/*
 * Table tests of the CSV conversions and of import planning. BuildCsvText turns tab-separated
 * display lines into a Password header and comma-joined CRLF lines, and ReadCsvLines splits bytes
 * at any line end. ForceCsvExtension fixes a file name's extension. PlanImport reads an export
 * back into display lines or refuses the whole file, naming the first bad line and its fault.
 * Parameterized cases print only their input or name, and each is named case plus its index.
 */
#include "transfer/csv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sites/site_list.h"
#include "sites/sjis.h"

namespace bm {
namespace {

using test::Sj;
using Lines = std::vector<std::string>;

// Every PlanImport call gets this key and stamp. The round trip passes the same pair to
// ComposeSaveList and ViewSiteListRules, so the lines it saves are listed back with that same
// pair.
const std::string kKey = "HOSTtaro";
const std::string kStamp = "1211261530";
const std::string kMark = "---";
const std::string kHeaderText = "Password";

TEST(BuildCsvText, TwoEntriesGiveThreeLinesWithCrLf) {
    // The site name and memo are Shift JIS bytes made by Sj; they must pass through the conversion
    // byte for byte.
    const Lines lines{
        "99/12/31\t" + Sj("楽市楽座") + "\thttp://x\tTaro\t" + Sj("口座") + "\t739104",
        kMark + "\tA\t" + kMark + "\tu\t" + kMark + "\tp"};
    // Each tab becomes a comma and each line, the header included, ends in CRLF.
    EXPECT_EQ(BuildCsvText(lines), "Password\r\n99/12/31," + Sj("楽市楽座") + ",http://x,Taro," +
                                       Sj("口座") + ",739104\r\n---,A,---,u,---,p\r\n");
}

TEST(BuildCsvText, NoQuotingAndHeaderOnlyForAnEmptyList) {
    // Commas and double quotes inside a field are written as they are, with no quoting. That is
    // why a comma in a field later reads back as a seventh field. An empty list still yields the
    // header line.
    EXPECT_EQ(BuildCsvText({"e\ta,b\tu\t\"i\"\tm\tp q"}), "Password\r\ne,a,b,u,\"i\",m,p q\r\n");
    EXPECT_EQ(BuildCsvText({}), "Password\r\n");
}

struct NameCase {
    std::string in;
    std::string out;
};

// Without this, gtest would dump the struct's bytes; the input name alone is enough to tell the
// cases apart.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.in);
}

class ForceCsvExtensionTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(ForceCsvExtensionTable, ReplacesOrAdds) {
    EXPECT_EQ(ForceCsvExtension(GetParam().in), GetParam().out);
}

// Only the part after the last slash counts, so the dot in u.d is no extension. The last extension
// is replaced whatever its case, a trailing dot included. A leading dot belongs to the name:
// .hidden gains .csv, while .a.txt loses only .txt.
INSTANTIATE_TEST_SUITE_P(Cases, ForceCsvExtensionTable,
                         ::testing::Values(NameCase{"/home/u/list.txt", "/home/u/list.csv"},
                                           NameCase{"/home/u/list", "/home/u/list.csv"},
                                           NameCase{"/home/u/list.csv", "/home/u/list.csv"},
                                           NameCase{"/home/u/list.CSV", "/home/u/list.csv"},
                                           NameCase{"/home/u/a.b.c", "/home/u/a.b.csv"},
                                           NameCase{"/home/u.d/list", "/home/u.d/list.csv"},
                                           NameCase{"/home/u/list.", "/home/u/list.csv"},
                                           NameCase{"/home/u/.hidden", "/home/u/.hidden.csv"},
                                           NameCase{"/home/u/.a.txt", "/home/u/.a.csv"},
                                           NameCase{"list", "list.csv"},
                                           NameCase{"/home/u/一覧.txt", "/home/u/一覧.csv"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct LinesCase {
    std::string bytes;
    Lines lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.bytes);
}

class ReadCsvLinesTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReadCsvLinesTable, SplitsAtEveryLineEnd) {
    EXPECT_EQ(ReadCsvLines(GetParam().bytes), GetParam().lines);
}

// CR, LF and CRLF each end one line, and a last line without an end still counts. LF followed by
// CR is two ends with an empty line between them. A final CRLF adds no empty line, so "\r\n" alone
// gives one empty line. A NUL byte stays inside its line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCsvLinesTable,
    ::testing::Values(LinesCase{"", {}}, LinesCase{"a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"a\rb\r", {"a", "b"}}, LinesCase{"a\nb\n", {"a", "b"}},
                      LinesCase{"a\r\nb", {"a", "b"}},
                      LinesCase{"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
                      LinesCase{"a\n\rb", {"a", "", "b"}}, LinesCase{"\r\n", {""}},
                      LinesCase{"a\r\n\r\n", {"a", ""}},
                      LinesCase{std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The first line passes when it occurs, case for case, inside the header text, and it must not be
// empty: a prefix or the word inside a longer title passes, but a longer word does not.
TEST(IsExpectedCsvHeader, FirstLineMustOccurWithinTheHeaderText) {
    EXPECT_TRUE(IsExpectedCsvHeader("Password", "Password"));
    EXPECT_TRUE(IsExpectedCsvHeader("Pass", "Password"));
    EXPECT_TRUE(IsExpectedCsvHeader("Password", "Site Password List"));
    EXPECT_FALSE(IsExpectedCsvHeader("", "Password"));
    EXPECT_FALSE(IsExpectedCsvHeader("password", "Password"));
    EXPECT_FALSE(IsExpectedCsvHeader("Passwords", "Password"));
}

TEST(PlanImport, AnExportReadsBackAsTheSameList) {
    const std::string mark = Sj("－－－");  // 81 7C three times
    const Lines lines{"99/12/31\t" + Sj("楽市楽座ショッピング") + "\thttp://x/\tTaro\t" +
                          Sj("銀行の口座番号、メモ等") + "\t739104",
                      mark + "\tA\t" + mark + "\tu\t" + mark + "\tp"};
    // The bytes come from BuildCsvText itself, so this checks that export and import agree on the
    // header, separators and line ends.
    const ImportPlan plan = PlanImport(BuildCsvText(lines), kHeaderText, kKey, kStamp);
    EXPECT_EQ(plan.status, ImportStatus::kReady);
    EXPECT_FALSE(plan.headerUnexpected);
    EXPECT_EQ(plan.displayLines, lines);
    EXPECT_FALSE(plan.problem.has_value());
    // And the lines save and list back unchanged.
    const SaveComposition saved = ComposeSaveList(plan.displayLines, kKey, kStamp, mark);
    EXPECT_EQ(ViewSiteListRules(saved.storedValues, kKey, kStamp).displayLines, lines);
}

TEST(PlanImport, LineEndsOfEveryKindAndNoEndAtTheLast) {
    // The line ends are LF and then CR, and the last line has none.
    const ImportPlan plan =
        PlanImport("Password\na,b,c,d,e,f\rg,h,i,j,k,l", kHeaderText, kKey, kStamp);
    EXPECT_EQ(plan.status, ImportStatus::kReady);
    EXPECT_EQ(plan.displayLines, (Lines{"a\tb\tc\td\te\tf", "g\th\ti\tj\tk\tl"}));
}

TEST(PlanImport, EmptyFileAndHeaderOnlyHaveNothingToImport) {
    // An empty file has no first line at all, yet it does not count as an unexpected header.
    for (const std::string bytes : {"", "Password\r\n", "Password"}) {
        const ImportPlan plan = PlanImport(bytes, kHeaderText, kKey, kStamp);
        EXPECT_EQ(plan.status, ImportStatus::kNothingToImport) << bytes;
        EXPECT_FALSE(plan.headerUnexpected) << bytes;
        EXPECT_TRUE(plan.displayLines.empty());
    }
    // A wrong header alone still warns.
    EXPECT_TRUE(PlanImport("Sites\r\n", kHeaderText, kKey, kStamp).headerUnexpected);
}

TEST(PlanImport, AnUnexpectedFirstLineWarnsAndIsNeverAnEntry) {
    // Whatever the first line holds, even a valid six-field row or nothing, it is taken as the
    // header and dropped. Only the row after it becomes an entry.
    for (const std::string first : {"a,b,c,d,e,f", "", "PASSWORD"}) {
        const ImportPlan plan =
            PlanImport(first + "\r\ng,h,i,j,k,l\r\n", kHeaderText, kKey, kStamp);
        EXPECT_TRUE(plan.headerUnexpected) << first;
        EXPECT_EQ(plan.status, ImportStatus::kReady) << first;
        EXPECT_EQ(plan.displayLines, (Lines{"g\th\ti\tj\tk\tl"})) << first;
    }
}

struct BadLineCase {
    const char* name;
    std::string badLine;
    ImportProblem problem;  // lineNumber is filled in: the bad line is line 3
};

void PrintTo(const BadLineCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanImportBadLine : public ::testing::TestWithParam<BadLineCase> {};

// The bad line stands between two good ones; the whole file is refused and
// names line 3, the first bad line.
TEST_P(PlanImportBadLine, RefusesTheWholeFileNamingTheLine) {
    const BadLineCase& c = GetParam();
    const std::string file = "Password\r\na,b,c,d,e,f\r\n" + c.badLine + "\r\ng,h,i,j,k,l\r\n" +
                             "x,y\r\n";  // a later bad line is not the one named
    const ImportPlan plan = PlanImport(file, kHeaderText, kKey, kStamp);
    EXPECT_EQ(plan.status, ImportStatus::kRefused) << c.name;
    EXPECT_TRUE(plan.displayLines.empty()) << c.name;
    // The table leaves lineNumber at 0 so that no case has to repeat the 3.
    ImportProblem expected = c.problem;
    expected.lineNumber = 3;
    EXPECT_EQ(plan.problem, expected) << c.name;
}

// A field-count fault carries the number of fields found and no entry detail.
ImportProblem Count(std::size_t n) {
    return {0, ImportFault::kFieldCount, n, std::nullopt};
}
// An entry fault comes from a line that did split into six fields, so its count is fixed at 6.
// Only the too-long case sets an excess.
ImportProblem Entry(EntryProblemKind kind, std::optional<EntryField> field,
                    std::size_t excess = 0) {
    return {0, ImportFault::kEntry, 6, EntryProblem{kind, field, excess}};
}

// An empty line counts as zero fields and blanks alone as one. A blank, tab, empty field, leading
// double quote or invalid text is named with the field it is in. A line too long for the record
// names no field, only how far it is over.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanImportBadLine,
    ::testing::Values(
        BadLineCase{"five fields", "e,A,u,i,p", Count(5)},
        BadLineCase{"a comma inside a field gives seven", "e,A,u,i,m,p,q", Count(7)},
        BadLineCase{"empty line", "", Count(0)}, BadLineCase{"blanks only", "   ", Count(1)},
        BadLineCase{"blank inside the site name", "e,My Bank,u,i,m,p",
                    Entry(EntryProblemKind::kSeparator, EntryField::kSiteName)},
        BadLineCase{"blank around a field", "e,A, u,i,m,p",
                    Entry(EntryProblemKind::kSeparator, EntryField::kUrl)},
        BadLineCase{"tab inside the password", "e,A,u,i,m,p\tq",
                    Entry(EntryProblemKind::kSeparator, EntryField::kPassword)},
        BadLineCase{"empty ID", "e,A,u,,m,p", Entry(EntryProblemKind::kEmpty, EntryField::kId)},
        BadLineCase{"empty optional field", "e,A,u,i,,p",
                    Entry(EntryProblemKind::kEmpty, EntryField::kAux)},
        BadLineCase{"leading double quote", "\"e,A,u,i,m,p",
                    Entry(EntryProblemKind::kLeadingQuote, EntryField::kExpiration)},
        BadLineCase{"not code page 932", "e,A\x81,u,i,m,p",
                    Entry(EntryProblemKind::kInvalidText, EntryField::kSiteName)},
        // 35 bytes of layout, 265 of fields and 8 of record key: 308.
        BadLineCase{"too long for the record", "e,A,u,i," + std::string(260, 'm') + ",p",
                    Entry(EntryProblemKind::kTooLong, std::nullopt, 8)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The file has 100 entry rows, numbered A0 to A99, after the header.
TEST(PlanImport, AtMostOneHundredEntries) {
    std::string file = "Password\r\n";
    for (int i = 0; i < 100; ++i) file += "e,A" + std::to_string(i) + ",u,i,m,p\r\n";
    const ImportPlan hundred = PlanImport(file, kHeaderText, kKey, kStamp);
    EXPECT_EQ(hundred.status, ImportStatus::kReady);
    EXPECT_EQ(hundred.displayLines.size(), 100u);

    file += "e,B,u,i,m,p\r\n";
    const ImportPlan more = PlanImport(file, kHeaderText, kKey, kStamp);
    EXPECT_EQ(more.status, ImportStatus::kRefused);
    EXPECT_EQ(more.problem, (ImportProblem{102, ImportFault::kTooManyEntries, 0, std::nullopt}));
    EXPECT_TRUE(more.displayLines.empty());
}

}  // namespace
}  // namespace bm
