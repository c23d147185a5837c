// Which line of the input list find as you type selects.
#include "input/find_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm {
namespace {

// A display line of the given site name (other fields fixed).
std::string Line(const std::string& siteName) {
    return "---\t" + siteName + "\thttp://x.example/\tid\t---\tpassword1";
}

TEST(FindRules, SiteNameContainsIgnoresLetterCase) {
    struct Case {
        const char* name;
        const char* typed;
        bool want;
    };
    const Case cases[] = {
        {"BetaBank", "bank", true},
        {"BetaBank", "TAB", true},
        {"BetaBank", "betabank", true},
        {"BetaBank", "betabankx", false},
        {"BetaBank", "", false},
        // Full-width Latin: "ＡＢＣ銀行" found by "ａｂｃ" and by "Ｂｃ".
        {"\x82\x60\x82\x61\x82\x62\x8b\xe2\x8d\x73", "\x82\x81\x82\x82\x82\x83", true},
        {"\x82\x60\x82\x61\x82\x62\x8b\xe2\x8d\x73", "\x82\x61\x82\x83", true},
        {"\x82\x60\x82\x61\x82\x62\x8b\xe2\x8d\x73", "\x8b\xe2\x8d\x73", true},  // 銀行
        // Full-width letters are not their ASCII counterparts.
        {"\x82\x60\x82\x61\x82\x62\x8b\xe2\x8d\x73", "abc", false},
        // "ー" is 81 5B: its second byte is "[", which must not match.
        {"\x81\x5b", "[", false},
        // "ソ" (83 5C) ends in "\", which must not match either.
        {"\x83\x5c", "\\", false},
        {"a\x83\x5c"
         "b",
         "\x83\x5c"
         "B",
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SiteNameContains(c.name, c.typed), c.want) << c.name << " / " << c.typed;
}

TEST(FindRules, FindsTheFirstMatchFromTheStartLineGoingRound) {
    const std::vector<std::string> lines = {Line("AlphaShop"), Line("BetaBank"), Line("GammaMail"),
                                            Line("DeltaBank")};
    struct Case {
        const char* typed;
        int from;
        int want;
    };
    const Case cases[] = {
        {"a", 0, 0},
        {"a", 1, 1},
        {"ai", 0, 2},
        {"bank", 2, 3},
        {"bank", 0, 1},
        {"alpha", 1, 0},
        {"zz", 0, -1},
        {"", 0, -1},
        {"bank", 99, 1},  // past the end: from
                          // the top
        {"id", 0, -1},    // other fields are not searched
        {"password", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSiteLine(lines, c.typed, c.from), c.want) << c.typed << " from " << c.from;
    EXPECT_EQ(FindSiteLine({}, "a", 0), -1);
}

}  // namespace
}  // namespace bm
