#include "sites/cleaning.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sites/sjis.h"

namespace bm {
namespace {

using test::Sj;

struct CleanCase {
    std::string in;
    std::string trimBlanks;
    std::string stripBlanks;      // add
    std::string stripSeparators;  // change
};

void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.in);
}

// Bytes "＝" (81 81) then "@" (40): the last two bytes read 81 40 like an
// ideographic space, but they are the trail of one character and an "@".
const std::string kFakeBlankEnd = Sj("x＝@");
// "ァ" is 83 40, "ソ" 83 5C, "ポ" 83 7C: trail bytes that look like "@", "\", "|".
const std::string kTrailBytes = Sj("ァソポ");

class CleaningTable : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleaningTable, EachOperation) {
    const CleanCase& c = GetParam();
    EXPECT_EQ(TrimBlanks(c.in), c.trimBlanks);
    EXPECT_EQ(StripFieldBlanks(c.in), c.stripBlanks);
    EXPECT_EQ(StripFieldSeparators(c.in), c.stripSeparators);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleaningTable,
    ::testing::Values(
        // Worked examples of the register tab.
        CleanCase{Sj("　x "), "x", "x", "x"}, CleanCase{"a b", "a b", "ab", "ab"},
        CleanCase{"a,b", "a,b", "a,b", "ab"}, CleanCase{"<a, b>", "<a, b>", "<a,b>", "ab"},
        CleanCase{"<x>", "<x>", "<x>", "x"},
        // Blanks only, ASCII and full width, become empty.
        CleanCase{Sj(" 　 　"), "", "", ""},
        // A tab stops TrimBlanks; the later trim of add and change takes it.
        CleanCase{Sj(" 　 \t　"), "\t", "", ""}, CleanCase{"", "", "", ""},
        // Interior full-width spaces: removed by add, kept by change.
        CleanCase{Sj("a　b c"), Sj("a　b c"), "abc", Sj("a　bc")},
        // A tab inside survives add (only blanks go) but not change.
        CleanCase{"a\tb", "a\tb", "a\tb", "ab"},
        // Trim first, then blanks, then the control bytes freed by them stay:
        // TrimBlanks alone does not trim again.
        CleanCase{Sj("　\tx"), "\tx", "x", "x"},
        // Double-byte characters are never taken apart.
        CleanCase{kFakeBlankEnd, kFakeBlankEnd, kFakeBlankEnd, kFakeBlankEnd},
        CleanCase{Sj("　") + kTrailBytes + Sj("　"), kTrailBytes, kTrailBytes, kTrailBytes},
        // "メ" is 83 81: with the "@" after it the bytes read 81 40 again.
        CleanCase{Sj("メ@ b院"), Sj("メ@ b院"), Sj("メ@b院"), Sj("メ@b院")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Trim, RemovesBytesUpTo32AtBothEndsOnly) {
    EXPECT_EQ(Trim(std::string("\0\x01 a b\x1F\x20", 7)), "a b");
    EXPECT_EQ(Trim(Sj("　a　")), Sj("　a　"));  // the ideographic space is no control byte
    EXPECT_EQ(Trim(" \t\r\n"), "");
}

}  // namespace
}  // namespace bm
