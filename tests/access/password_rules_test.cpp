// Cleaning, lower-casing and checking of the logon and take-out passwords.
#include "access/password_rules.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/cp932.h"
#include "sites/sjis.h"

namespace bm::access {
namespace {

using test::Sj;

struct Case {
    std::string in;
    std::string out;
};

TEST(CleanLogonEntry, TrimsAndDropsEveryAsciiSpace) {
    const Case cases[] = {
        {"secret", "secret"},
        {"  secret  ", "secret"},
        {"s e c r e t", "secret"},
        {" s  e\tc ", "se\tc"},  // an interior tab stays
        {"\t\r\nsecret\r\n", "secret"},
        {"", ""},
        {"     ", ""},
        {"\x01\x1F", ""},
        // Full-width spaces are characters of the password, not blanks.
        {Sj("あ　い"), Sj("あ　い")},
        {Sj("ア b ソ"), Sj("アbソ")},  // 83 41, 83 5C: trail bytes that look like ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(CleanLogonEntry(c.in), c.out) << c.in;
}

TEST(LowerCp932, LowersEveryLetterWithASmallForm) {
    const Case cases[] = {
        {"ABCxyz019", "abcxyz019"},
        {"@[`{", "@[`{"},  // neighbours of the letter ranges
        {Sj("ＡＢＣ"), Sj("ａｂｃ")},
        {Sj("Ｚ"), Sj("ｚ")},  // 82 79 -> 82 9A, the end of the range
        {Sj("ａｚ"), Sj("ａｚ")},
        {Sj("０９＠"), Sj("０９＠")},  // 82 4F, 82 58, 81 97: not letters
        {Sj("ΑΩ"), Sj("αω")},          // Greek: 83 9F, 83 B6 -> 83 BF, 83 D6
        {Sj("αω"), Sj("αω")},
        {Sj("АБНОЯЁ"), Sj("абнояё")},  // Cyrillic: 84 41 -> 84 71; 84 4F -> 84 80 (over 84 7F)
        {Sj("ⅠⅩ"), Sj("ⅰⅹ")},          // 87 54, 87 5D -> FA 40, FA 49
        {std::string("\xFA\x4A\xEE\xEF"), std::string("\xFA\x40\xFA\x40")},  // Ⅰ, ⅰ other codes
        // Å (81 F0): its small letter is not in the code page.
        {"\x81\xF0" + Sj("ΑΒ"), "\x81\xF0" + Sj("αβ")},
        {Sj("アΣЩ"), Sj("アσщ")},
        {Sj("ｱｲ"), Sj("ｱｲ")},  // half-width katakana
        // Trail bytes 41 ("A") and 5A ("Z") inside double-byte characters.
        {Sj("アセ"), Sj("アセ")},
        {Sj("アA"), Sj("アa")},
        {std::string("A\x82"), std::string("a\x82")},  // a lead byte cut off at the end
    };
    for (const auto& c : cases) EXPECT_EQ(LowerCp932(c.in), c.out) << c.in;
}

// The whole code page against Unicode's own lower case (Qt's tables): a
// character with a small form in the code page becomes that small form,
// every other one stays the same character.
TEST(LowerCp932, AgreesWithUnicodeOverTheWholeCodePage) {
    int folded = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
            const QString u = QString::fromUtf8(cp932::ToUtf8(ch));
            if (u.size() != 1 || u[0] == QChar(0xFFFD)) continue;  // no character here
            const QString lower = u.toLower();
            const bool hasSmall = lower != u && cp932::FromUtf8(lower.toStdString()).ok;
            const std::string got = LowerCp932(ch);
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(QString::fromUtf8(cp932::ToUtf8(got)), hasSmall ? lower : u)
                << std::hex << lead << " " << trail;
            folded += hasSmall;
        }
    }
    // Full-width Latin 26, Greek 24, Cyrillic 33, Roman numerals 10 twice.
    EXPECT_EQ(folded, 26 + 24 + 33 + 20);
}

TEST(LogonEntryMatches, ExactUnlessLowerCaseIsAsked) {
    struct M {
        std::string stored, entered;
        bool lowercase, match;
    };
    const M cases[] = {
        {"Secret1", "Secret1", false, true},
        {"Secret1", "secret1", false, false},
        {"Secret1", "SECRET1", true, true},
        {"Secret1", "Secret2", true, false},
        {Sj("ＰａｓｓＷｏｒｄ"), Sj("ｐａｓｓｗｏｒｄ"), true, true},
        {Sj("ＰａｓｓＷｏｒｄ"), Sj("ｐａｓｓｗｏｒｄ"), false, false},
        {Sj("ΑΒΓ-Борис"), Sj("αβγ-БОРИС"), true, true},
        {Sj("ΑΒΓ-Борис"), Sj("αβγ-БОРИС"), false, false},
        {Sj("ПарольⅣ"), Sj("парольⅳ"), true, true},
        // Trail bytes are no letters: ア (83 41) must not become ヂ (83 61).
        {Sj("ア"), Sj("ヂ"), true, false},
        {Sj("セ"), Sj("ホ"), true, false},  // 83 5A and 83 7A
        {"", "", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogonEntryMatches(c.stored, c.entered, c.lowercase), c.match)
            << c.stored << " / " << c.entered << " lowercase=" << c.lowercase;
}

TEST(CheckNewPassword, ChecksInOrder) {
    const std::string marker = "#~^~#";
    const std::string longest(kMaxPasswordBytes, 'x');
    struct N {
        std::string first, second;
        NewPasswordCheck expected;
    };
    const N cases[] = {
        {"", "", NewPasswordCheck::FirstEmpty},
        {"", "abcde", NewPasswordCheck::FirstEmpty},
        {"abcde", "", NewPasswordCheck::SecondEmpty},
        {"abcd", "abce", NewPasswordCheck::Mismatch},  // mismatch before length
        {"abcde", "abcdE", NewPasswordCheck::Mismatch},
        {"abcd", "abcd", NewPasswordCheck::TooShort},
        {"abcde", "abcde", NewPasswordCheck::Ok},
        {Sj("あい"), Sj("あい"), NewPasswordCheck::TooShort},  // 4 bytes
        {Sj("あいう"), Sj("あいう"), NewPasswordCheck::Ok},    // 6 bytes
        {longest, longest, NewPasswordCheck::Ok},
        {longest + "x", longest + "x", NewPasswordCheck::TooLong},
        {marker, marker, NewPasswordCheck::Reserved},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNewPassword(c.first, c.second, marker), c.expected)
            << c.first << " / " << c.second;
}

TEST(TakeOutAnswer, TrimmedAtBothEndsAndCountedInBytes) {
    const Case trims[] = {
        {"  abcde  ", "abcde"},
        {"\tab cde\r\n", "ab cde"},  // interior blanks stay
        {"   ", ""},
        {Sj("　abc　"), Sj("　abc　")},  // full-width spaces are not trimmed
    };
    for (const auto& c : trims) EXPECT_EQ(TrimControlAndBlanks(c.in), c.out) << c.in;

    EXPECT_FALSE(LongEnoughAnswer("abcd"));
    EXPECT_TRUE(LongEnoughAnswer("abcde"));
    // Every password that can be set (5 bytes or more) can be typed at the prompt.
    EXPECT_TRUE(LongEnoughAnswer(Sj("あいう")));
    EXPECT_EQ(CheckNewPassword(Sj("あいう"), Sj("あいう"), "#"), NewPasswordCheck::Ok);
}

}  // namespace
}  // namespace bm::access
