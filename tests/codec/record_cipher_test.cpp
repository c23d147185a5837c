#include "codec/record_cipher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "codec/base64.h"
#include "codec/test_bytes.h"

namespace bm {
namespace {

using namespace std::string_literals;

// Stored values must read the same on every installation with the same
// record key. These were produced with reference libraries (SHA-1 of the
// key text, Twofish-192 with IV = E(0), CFB-8, Base64).
TEST(RecordCipher, KnownStoredValues) {
    struct Case {
        std::string key, record, stored;
    };
    const Case cases[] = {
        {"DESKTOP-01yamada", "https://example.jp/,yamada,p@ss",
         "MxbKkUTScjAn4WCbEPhLhiHsifG59pky1tPAKIFyJA=="},
        {"", "a", "og=="},
        {"\x83\x70\x83\x58", "\x00\x80\xff\x01"s, "mKgpEQ=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeText(c.key, c.record), c.stored);
        EXPECT_EQ(DecodeText(c.key, c.stored), c.record);
    }
}

TEST(RecordCipher, EmptyTextGivesEmptyValueBothWays) {
    EXPECT_EQ(EncodeText("key", ""), "");
    EXPECT_EQ(DecodeText("key", ""), "");
    // Views without data at all (null pointer, length 0).
    EXPECT_EQ(EncodeText(std::string_view(), std::string_view()), "");
    EXPECT_EQ(DecodeText(std::string_view(), std::string_view()), "");
    EXPECT_EQ(EncodeText(std::string_view(), "a"), EncodeText("", "a"));
}

TEST(RecordCipher, RoundTripsAnyBytesUnderAnyKeyText) {
    std::mt19937 rng(12);
    for (std::size_t n = 0; n < 80; ++n) {
        const std::string key = test::RandomBytes(rng, n % 23);
        const std::string record = test::RandomBytes(rng, n * 5);
        const std::string stored = EncodeText(key, record);
        EXPECT_EQ(stored.size(), (record.size() + 2) / 3 * 4);
        EXPECT_EQ(DecodeText(key, stored), record) << n;
    }
}

TEST(RecordCipher, ShortTextsGiveFourCharactersWithPadding) {
    const struct {
        const char* record;
        const char* tail;  // after the characters that carry data
    } cases[] = {{"1", "=="}, {"12", "="}, {"123", ""}};
    for (const auto& c : cases) {
        const std::string stored = EncodeText("k", c.record);
        const std::string tail = c.tail;
        ASSERT_EQ(stored.size(), 4u);
        EXPECT_EQ(stored.substr(4 - tail.size()), tail) << stored;
        // No "=" among the data characters.
        EXPECT_EQ(stored.find('='), tail.empty() ? std::string::npos : 4 - tail.size()) << stored;
    }
}

// The IV depends only on the key, so equal texts give equal values and a
// shared beginning gives enciphered bytes that begin alike.
TEST(RecordCipher, SameKeyAndTextGiveTheSameValue) {
    const std::string record(300, 'r');
    EXPECT_EQ(EncodeText("key", record), EncodeText("key", record));
    const std::string a = EncryptRecordText("key", "common-prefix,A");
    const std::string b = EncryptRecordText("key", "common-prefix,B");
    EXPECT_EQ(a.substr(0, 14), b.substr(0, 14));
    EXPECT_NE(a[14], b[14]);
}

TEST(RecordCipher, AnotherKeyTextYieldsOtherBytesWithoutError) {
    const std::string record = "site,https://a.example/,id,pw,-,-,PCuser";
    const std::string stored = EncodeText("PCuser", record);
    EXPECT_NE(EncodeText("PCuser2", record), stored);
    const std::string wrong = DecodeText("OTHERuser", stored);
    EXPECT_EQ(wrong.size(), record.size());
    EXPECT_NE(wrong, record);
}

TEST(RecordCipher, ValueOfBadLengthIsAFormatError) {
    EXPECT_THROW(DecodeText("key", "ABCDE"), Base64FormatError);
    EXPECT_FALSE(TryDecodeText("key", "ABCDE").has_value());
    const auto ok = TryDecodeText("key", EncodeText("key", "text"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(*ok, "text");
}

TEST(RecordCipher, AListDecodesAsEachValueAlone) {
    // One key schedule for the list: every value still starts from the IV,
    // so a value's text does not depend on the values before it.
    const std::string key = "PCuser";
    std::vector<std::string> stored = {
        EncodeText(key, "site,https://a.example/,id,pw,-,-,PCuser"),
        "ABCDE",  // not Base64
        "",       // empty
        EncodeText(key, "x"),
        EncodeText("OTHERuser", "written under another key"),
        EncodeText(key, std::string(1000, '\x81')),
        EncodeText(key, "site,https://a.example/,id,pw,-,-,PCuser"),  // the first again
    };
    const std::vector<std::optional<std::string>> texts = TryDecodeTexts(key, stored);
    ASSERT_EQ(texts.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(texts[i], TryDecodeText(key, stored[i])) << i;
    EXPECT_EQ(texts[0], texts[6]);
    EXPECT_EQ(*texts[3], "x");
    EXPECT_FALSE(texts[1].has_value());
    EXPECT_TRUE(TryDecodeTexts(key, {}).empty());
}

}  // namespace
}  // namespace bm
