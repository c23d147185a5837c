#include "store/split_fields.h"

#include <gtest/gtest.h>

#include <ostream>

#include <random>
#include <string>
#include <vector>

namespace bm::store {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
};
// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitFieldsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, Splits) {
    EXPECT_EQ(SplitFields(GetParam().text), GetParam().tokens);
}

using V = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFieldsTest,
    ::testing::Values(
        // Separators: bytes 1 to 32 and ",".
        SplitCase{"empty", "", V{}}, SplitCase{"blanks_only", " \t\r\n", V{}},
        SplitCase{"blank", "a b", V{"a", "b"}}, SplitCase{"two_tabs", "a\t\tb", V{"a", "b"}},
        SplitCase{"comma_then_blank", "a, b", V{"a", "b"}},
        SplitCase{"leading_and_trailing_blanks", "  a  ", V{"a"}},
        SplitCase{"blanks_around_two_tokens", " \t a b \r\n", V{"a", "b"}},
        // Empty tokens come only from commas.
        SplitCase{"empty_comma_between", "a,,b", V{"a", "", "b"}},
        SplitCase{"comma_blank_comma", "a , ,b", V{"a", "", "b"}},
        SplitCase{"comma_tab_blank_comma", "a, \t ,b", V{"a", "", "b"}},
        SplitCase{"trailing_comma", "a,", V{"a", ""}},
        SplitCase{"comma_then_trailing_blank", "a, ", V{"a"}},
        SplitCase{"leading_comma", ",a", V{"", "a"}}, SplitCase{"three_empty", ",,", V{"", "", ""}},
        // Quoted tokens.
        SplitCase{"quoted_keeps_comma_and_blank", "\"a, b\",c", V{"a, b", "c"}},
        SplitCase{"doubled_quote", "\"say \"\"hi\"\"\",x", V{"say \"hi\"", "x"}},
        SplitCase{"unterminated_quote", "\"abc", V{"abc"}},
        SplitCase{"unterminated_quote_after_a_token", "x,\"ab,c", V{"x", "ab,c"}},
        SplitCase{"text_after_quote", "\"ab\"cd,e", V{"ab", "cd", "e"}},
        // A NUL byte ends the text, inside a quoted token too.
        SplitCase{"nul_ends_text", std::string("a,b\0c,d", 7), V{"a", "b"}},
        SplitCase{"nul_ends_quoted_token", std::string("\"a\0b\"", 5), V{"a"}},
        // Double-byte characters are stepped over whole: 81 40 is the
        // full-width space, which is no separator; the trail bytes 40 "@",
        // 5C "\\" and 7C "|" of ァ ソ ポ 表 belong to their characters.
        SplitCase{"double_byte", "\x83\x41,\x81\x40x", V{"\x83\x41", "\x81\x40x"}},
        SplitCase{"double_byte_trail_bytes", "\x83\x40\x83\x5c,\x83\x7c\x95\x5c \x81\x81@",
                  V{"\x83\x40\x83\x5c", "\x83\x7c\x95\x5c", "\x81\x81@"}},
        SplitCase{"lead_byte_last", "a,\x81", V{"a", "\x81"}},
        // Texts the program splits.
        SplitCase{"product_list", "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB,Debian_GNU/Linux_12,0123abc",
                  V{"BBBBB-BBBBB-BBBBB-BBBBB-BBBBB", "Debian_GNU/Linux_12", "0123abc"}},
        SplitCase{
            "record_text_shape", "abcdefghijklmnopq,-,A,PCuser^1212312359,-,u,-,p,Zzz",
            V{"abcdefghijklmnopq", "-", "A", "PCuser^1212312359", "-", "u", "-", "p", "Zzz"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitFieldsRandomTest, AnyBytesEndAndNeverCrash) {
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        std::string s(rng() % 64, '\0');
        for (auto& c : s) c = "a,\" \t\x81\x40\xe0\0"[rng() % 9];
        const auto tokens = SplitFields(s);
        EXPECT_LE(tokens.size(), s.size() + 1);
    }
}

}  // namespace
}  // namespace bm::store
