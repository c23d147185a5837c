#include "codec/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

using namespace std::string_literals;

struct Case {
    std::string bytes;
    std::string text;
};

// The RFC 4648 examples.
TEST(Base64, EncodesAndDecodesTheStandardExamples) {
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        const std::string part = all.substr(all.size() - n);
        const std::string text = Base64Encode(part);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), part);
    }
    EXPECT_EQ(Base64Encode("\xff\xff\xff"), "////");
    EXPECT_EQ(Base64Encode(std::string("\xfb\xef\xbe", 3)), "++++");
}

TEST(Base64, LengthNotAMultipleOfFourIsAFormatError) {
    for (const char* text : {"A", "AB", "ABC", "Zm9vY", "Zm9vYm", "Zm9vYmE"}) {
        try {
            Base64Decode(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const Base64FormatError& e) {
            EXPECT_STREQ(e.what(), "Base64: Incorrect string format");
        }
        EXPECT_FALSE(TryBase64Decode(text).has_value()) << text;
    }
}

// The decoder refuses nothing else: the last group's third and fourth
// characters decide its length, and any character outside letters, digits
// and "+" counts as 63, like "/".
TEST(Base64, LenientDecodingRules) {
    const Case cases[] = {
        {"f", "Zg=A"},  // third "=" ends the data, whatever follows
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"\x66\x0f\xff\x66", "Zg==Zg=="},  // "=" inside the text counts as 63
        {"\xff\xff\xff", "////"},
        {"\xff\xff\xff", "*-_."},  // foreign characters count as 63
        {"\xff\xff\xff", "\x80\xff \x01"},
        {"\x67", "Z/=/"},           // 1 byte from "Z/"
        {"\x03\xf0\x00"s, "A=AA"},  // "=" second counts as 63
        {"\xff\xff\xff\x00\x00\x00"s, "====AAAA"},
    };
    for (const auto& c : cases) {
        const auto out = TryBase64Decode(c.text);
        ASSERT_TRUE(out.has_value()) << c.text;
        EXPECT_EQ(*out, c.bytes) << c.text;
    }
}

}  // namespace
}  // namespace bm
