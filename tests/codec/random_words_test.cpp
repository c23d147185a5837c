/*
 * Tests the random word helpers. RandomAlphabet maps types 0-3 to fixed character sets.
 * MakeRandomWord draws one character fewer than its count from that set. MakeRandomText returns
 * letters in whole words of 29. The tests check the exact alphabets, lengths, out-of-range
 * arguments, that successive calls differ, and a chi-square test showing that every character is
 * drawn with equal chance.
 */
#include "codec/random_words.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace bm {
namespace {

TEST(RandomAlphabet, HoldsTheFourCharacterSetsInOrder) {
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", lower = "abcdefghijklmnopqrstuvwxyz",
                      digits = "0123456789";
    // 26 + 26 + 10 + 12 symbols gives the 74 checked below.
    EXPECT_EQ(RandomAlphabet(0), upper + lower + digits + "!#$%&@+-_*?=");
    EXPECT_EQ(RandomAlphabet(1), upper + lower);
    EXPECT_EQ(RandomAlphabet(2), digits);
    EXPECT_EQ(RandomAlphabet(3), upper + lower + digits);
    EXPECT_EQ(RandomAlphabet(0).size(), 74u);
    // Types outside 0-3 give an empty alphabet rather than failing.
    EXPECT_TRUE(RandomAlphabet(-1).empty());
    EXPECT_TRUE(RandomAlphabet(4).empty());
}

TEST(MakeRandomWord, GivesOneCharacterLessThanTheCountFromTheTypesAlphabet) {
    for (int type = 0; type < 4; ++type) {
        const std::string_view alphabet = RandomAlphabet(type);
        for (const int count : {1, 2, 18, 19, 101, 256}) {
            const std::string word = MakeRandomWord(count, type);
            // Count 1 gives an empty word; count 256 gives 255 characters.
            EXPECT_EQ(word.size(), static_cast<std::size_t>(count - 1)) << count;
            for (char c : word) EXPECT_NE(alphabet.find(c), std::string_view::npos) << c;
        }
    }
}

TEST(MakeRandomWord, OutOfRangeArgumentsGiveAnEmptyWord) {
    // Counts of zero or less and types outside 0-3 all give an empty word.
    EXPECT_EQ(MakeRandomWord(0, 0), "");
    EXPECT_EQ(MakeRandomWord(-5, 0), "");
    EXPECT_EQ(MakeRandomWord(10, -1), "");
    EXPECT_EQ(MakeRandomWord(10, 4), "");
}

TEST(MakeRandomWord, TwoCallsInARowDiffer) {
    // Equal words by chance: 74^-18 for type 0, 10^-100 for type 2.
    EXPECT_NE(MakeRandomWord(19, 0), MakeRandomWord(19, 0));
    EXPECT_NE(MakeRandomWord(101, 2), MakeRandomWord(101, 2));
    // Each call gives at least one word of 29 letters.
    EXPECT_NE(MakeRandomText(29), MakeRandomText(29));
}

// Every character of every alphabet is drawn, and with equal chance: a
// modulo-biased choice (e.g. byte % 10 over-weights "0"-"5" by 4 %) fails
// the chi-square bound. The bounds are the 1e-9 upper tail, so a correct
// generator essentially never fails.
TEST(MakeRandomWord, DrawsEveryCharacterUniformly) {
    const struct {
        int type;
        double bound;  // chi-square, alphabet size - 1 degrees of freedom
    } cases[] = {{0, 171.0}, {1, 137.5}, {2, 63.5}, {3, 153.0}};
    // Each 256-count word adds 255 characters, and the loop runs until the total reaches this.
    // That is about 6757 expected per character for type 0.
    constexpr std::size_t kDraws = 500000;
    for (const auto& c : cases) {
        const std::string_view alphabet = RandomAlphabet(c.type);
        std::map<char, std::size_t> seen;
        std::size_t total = 0;
        while (total < kDraws) {
            const std::string word = MakeRandomWord(256, c.type);
            for (char ch : word) ++seen[ch];
            total += word.size();
        }
        // Checked first so that every character was drawn at least once; seen[ch] below would
        // otherwise quietly insert zero counts.
        ASSERT_EQ(seen.size(), alphabet.size()) << "type " << c.type;
        const double expected = static_cast<double>(total) / static_cast<double>(alphabet.size());
        double chi2 = 0;
        for (char ch : alphabet) {
            const double d = static_cast<double>(seen[ch]) - expected;
            // Pearson's statistic: the sum of (observed - expected)^2 / expected.
            chi2 += d * d / expected;
        }
        EXPECT_LT(chi2, c.bound) << "type " << c.type;
    }
}

TEST(MakeRandomText, GivesLettersInWholeWordsOf29) {
    const struct {
        std::size_t minLength, length;
    } cases[] = {{0, 29}, {1, 29}, {29, 29}, {30, 58}, {58, 58}, {59, 87}, {300, 319}};
    const std::string_view letters = RandomAlphabet(1);
    for (const auto& c : cases) {
        const std::string text = MakeRandomText(c.minLength);
        EXPECT_EQ(text.size(), c.length) << c.minLength;
        for (char ch : text) EXPECT_NE(letters.find(ch), std::string_view::npos);
    }
}

}  // namespace
}  // namespace bm
