// What the site list adds to SplitFields (whose own table is beside it in
// tests/store): the tokens of a display line, whose tabs become commas
// first, so that an empty field between two tabs stays a field. The save
// list splits the same line as it stands, where tabs are blanks.
#include "sites/split_fields.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sites/site_record.h"
#include "sites/sjis.h"

namespace bm {
namespace {

using test::Sj;
using Tokens = std::vector<std::string>;

struct LineCase {
    const char* name;
    std::string line;
    Tokens displayTokens;  // DisplayLineTokens: tabs are commas
    Tokens asItStands;     // SplitFields on the line itself: tabs are blanks
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class DisplayLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(DisplayLineTable, GivesTheTokens) {
    EXPECT_EQ(DisplayLineTokens(GetParam().line), GetParam().displayTokens);
    EXPECT_EQ(SplitFields(GetParam().line), GetParam().asItStands);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayLineTable,
    ::testing::Values(LineCase{"six_fields",
                               "26/12/31\tAlpha\thttps://a.example/\tuser1\tmemo\tpw",
                               {"26/12/31", "Alpha", "https://a.example/", "user1", "memo", "pw"},
                               {"26/12/31", "Alpha", "https://a.example/", "user1", "memo", "pw"}},
                      LineCase{"empty_field_between_tabs",
                               "e\tA\t\tu\tm\tp",
                               {"e", "A", "", "u", "m", "p"},
                               {"e", "A", "u", "m", "p"}},
                      LineCase{"trailing_tab", "a\t", {"a", ""}, {"a"}},
                      LineCase{"leading_tab", "\ta", {"", "a"}, {"a"}},
                      LineCase{"tab_and_blank_are_one_separator", "a\t b", {"a", "b"}, {"a", "b"}},
                      LineCase{"blank_inside_a_field_splits_it",
                               "a\tmy site",
                               {"a", "my", "site"},
                               {"a", "my", "site"}},
                      LineCase{
                          "quoted_field_keeps_its_tab", "\"a\tb\"\tc", {"a,b", "c"}, {"a\tb", "c"}},
                      // Japanese fields whose trail bytes are "@", "\" and "|" stay whole.
                      LineCase{"double_byte_fields",
                               Sj("ァソ\tポ表\t\t＝"),
                               {Sj("ァソ"), Sj("ポ表"), "", Sj("＝")},
                               {Sj("ァソ"), Sj("ポ表"), Sj("＝")}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
