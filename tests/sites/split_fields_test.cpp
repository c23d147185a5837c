// SplitFields as the site list uses it: display lines, record texts and
// texts with double-byte characters.
#include "sites/split_fields.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sites/sjis.h"

namespace bm {
namespace {

using test::Sj;
using Tokens = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    Tokens tokens;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitFieldsTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTable, GivesTheTokens) {
    EXPECT_EQ(SplitFields(GetParam().text), GetParam().tokens) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFieldsTable,
    ::testing::Values(
        SplitCase{"double comma gives an empty token", "a,,b", {"a", "", "b"}},
        SplitCase{"comma and blank are one separator", "a, b", {"a", "b"}},
        SplitCase{"blank separates", "a b", {"a", "b"}},
        SplitCase{"trailing comma gives an empty token", "a,", {"a", ""}},
        SplitCase{"two tabs are one separator", "a\t\tb", {"a", "b"}},
        SplitCase{"blanks between two commas give one empty token", "a, \t ,b", {"a", "", "b"}},
        SplitCase{"leading and trailing blanks give nothing", " \t a b \r\n", {"a", "b"}},
        SplitCase{"leading comma gives an empty first token", ",a", {"", "a"}},
        SplitCase{"empty text", "", {}}, SplitCase{"blanks only", " \t ", {}},
        SplitCase{"quoted token keeps comma and blank", "\"a, b\",c", {"a, b", "c"}},
        SplitCase{
            "doubled quote inside stands for one", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        SplitCase{"unterminated quoted token ends at the end", "x,\"ab,c", {"x", "ab,c"}},
        SplitCase{"text after a closing quote is a token of its own", "\"ab\"cd", {"ab", "cd"}},
        SplitCase{"a NUL byte ends the text", std::string("a,b\0,c", 6), {"a", "b"}},
        SplitCase{"a NUL byte inside a quoted token ends it", std::string("\"a\0b\"", 5), {"a"}},
        SplitCase{"double-byte characters with trail bytes 40, 5C, 7C stay whole",
                  Sj("ァソ,ポ表") + " " + Sj("＝@"),
                  {Sj("ァソ"), Sj("ポ表"), Sj("＝@")}},
        SplitCase{"ideographic space is no separator", Sj("a　b") + ",c", {Sj("a　b"), "c"}},
        SplitCase{"lead byte as the last byte", "a,\x81", {"a", "\x81"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace bm
