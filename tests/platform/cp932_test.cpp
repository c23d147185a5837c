#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace bm::cp932 {
namespace {

struct Case {
    const char* utf8;
    const char* cp932;
};

TEST(Cp932, JapaneseTextConvertsBothWays) {
    const Case cases[] = {
        {"abc", "abc"},
        {"漢字", "\x8A\xBF\x8E\x9A"},
        {"ひらがな", "\x82\xD0\x82\xE7\x82\xAA\x82\xC8"},
        {"カタカナ", "\x83\x4A\x83\x5E\x83\x4A\x83\x69"},
        {"ﾊﾟｽﾜｰﾄﾞ", "\xCA\xDF\xBD\xDC\xB0\xC4\xDE"},
        {"\u3000", "\x81\x40"},  // ideographic space
        {"表示", "\x95\x5C\x8E\xA6"},  // trail byte 5C ("\") inside a character
        {"－", "\x81\x7C"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Encoded e = FromUtf8(c.utf8);
        ASSERT_TRUE(e.ok) << e.error;
        EXPECT_EQ(e.bytes, c.cp932);
        EXPECT_EQ(ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Cp932, CharacterOutsideTheCodePageIsRefusedNotReplaced) {
    const Encoded e = FromUtf8("ab😀c");
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.badChar, U'\U0001F600');
    EXPECT_EQ(e.badIndex, 2u);
    EXPECT_TRUE(e.bytes.empty());
    EXPECT_NE(e.error.find("U+1F600"), std::string::npos);

    // A character of another script that Shift-JIS lacks.
    EXPECT_FALSE(FromUtf8("한").ok);
    // Malformed UTF-8 is refused as well.
    EXPECT_FALSE(FromUtf8("\xE3\x81").ok);
}

TEST(Cp932, LeadBytes) {
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(b)), lead) << b;
    }
    EXPECT_EQ(CharCount("a\x8A\xBF" "b\xCA"), 4u);
    EXPECT_EQ(CharCount("\x81"), 1u);  // a lone lead byte at the end counts once
}

TEST(Cp932, WholeCharBytesNeverEndsInsideACharacter) {
    // "a", "漢" (8A BF), "b", "ｶ" (CA, one byte)
    const std::string text =
        "a\x8A\xBF"
        "b\xCA";
    const std::size_t expected[] = {0, 1, 1, 3, 4, 5, 5};
    for (std::size_t max = 0; max < std::size(expected); ++max)
        EXPECT_EQ(WholeCharBytes(text, max), expected[max]) << max;
    EXPECT_EQ(WholeCharBytes("ab\x81", 3), 3u);  // a lone lead byte at the end is one character
    EXPECT_EQ(WholeCharBytes("", 4), 0u);
}

TEST(Cp932, AnyBytesDecodeToSomeText) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = ToUtf8(all);
    EXPECT_FALSE(utf8.empty());
    EXPECT_EQ(ToUtf8("\x81"), "\xEF\xBF\xBD");  // cut double-byte character
}

}  // namespace
}  // namespace bm::cp932
