/*
 * Tests a keyed text cipher in layers. detail::PackBytes and detail::UnpackText convert between
 * bytes and text over a 64-character alphabet, three bytes to four characters.
 * detail::ChainEncipher XORs each byte with a running key that the enciphered byte then updates.
 * EncipherText and DecipherText, whose output lengths follow the packing rule, are checked for
 * exact outputs, round trips over random bytes and Shift JIS text, and their tolerant handling of
 * foreign characters and odd lengths.
 */
#include "codec/keyed_cipher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "codec/keyed_cipher_detail.h"
#include "codec/test_bytes.h"

namespace bm {
namespace {

struct PackCase {
    const char* bytes;
    const char* text;
};

// Packing alone, least significant six bits first.
TEST(KeyedCipherPacking, PacksGroupsOfThreeBytesLowBitsFirst) {
    // Lengths 0 to 4 cover an empty input, each partial group and a second group; no padding
    // character is ever added.
    const PackCase cases[] = {
        {"", ""}, {"a", "hB"}, {"ab", "hJG"}, {"abc", "hJ2Y"}, {"abcd", "hJ2YkB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::PackBytes(c.bytes), c.text) << c.bytes;
        // Unpacking must invert packing exactly in every case, the empty one included.
        EXPECT_EQ(detail::UnpackText(c.text), c.bytes) << c.text;
    }
}

TEST(KeyedCipherPacking, UsesAllSixtyFourCharactersInAlphabetOrder) {
    // 40 20 0C holds the indices 0, 1, 2, 3; FF FF FF is all 63s.
    EXPECT_EQ(detail::PackBytes(std::string("\x40\x20\x0c", 3)), "ABCD");
    EXPECT_EQ(detail::PackBytes("\xff\xff\xff"), "////");
    // Bytes BF FF FB give the indices 63, 62, 63, 62, so "+" is index 62 and "/" is index 63.
    EXPECT_EQ(detail::PackBytes(std::string("\xbf\xff\xfb", 3)), "/+/+");
}

TEST(KeyedCipherPacking, UnpackingDropsBitsAboveTheLastByte) {
    // "hB" and "hR" differ only in bits 8-11 of the group, which no byte holds.
    EXPECT_EQ(detail::UnpackText("hR"), "a");
    // "hJ2" is the exact packing of "ab", so three characters give two bytes.
    EXPECT_EQ(detail::UnpackText("hJ2"), "ab");
}

TEST(KeyedCipherChain, FeedsTheEncipheredByteIntoTheRunningKey) {
    // With key word 41729 the first byte is XORed with 0xA3; the running key
    // then becomes ((41729 + 0xA3) * 83788 + 79426) mod 65536.
    EXPECT_EQ(EncipherText(std::string(2, '\0'), 41729), "jaE");
    EXPECT_EQ(DecipherText("jaE", 41729), std::string(2, '\0'));
}

TEST(KeyedCipherChain, AChangedByteChangesItsPositionAndNothingBefore) {
    std::mt19937 rng(7);
    const std::string plain = test::RandomBytes(rng, 64);
    const std::string base = detail::ChainEncipher(plain, kTextKeyWord);
    // Positions 0, 1, 31 and 63 cover the first, second, a middle and the last byte of the 64.
    for (std::size_t pos : {0u, 1u, 31u, 63u}) {
        std::string changed = plain;
        changed[pos] = static_cast<char>(changed[pos] ^ 0x5a);
        const std::string out = detail::ChainEncipher(changed, kTextKeyWord);
        // The running key at a position depends only on earlier bytes, so everything before the
        // change must match.
        EXPECT_EQ(out.substr(0, pos), base.substr(0, pos)) << pos;
        EXPECT_NE(out[pos], base[pos]) << pos;
        if (pos + 1 < plain.size()) {
            // From the changed byte on, the running key differs, so the rest changes too; the last
            // position has nothing after it.
            EXPECT_NE(out.substr(pos + 1), base.substr(pos + 1)) << pos;
        }
    }
}

TEST(KeyedCipher, EmptyTextStaysEmpty) {
    EXPECT_EQ(EncipherText("", kTextKeyWord), "");
    EXPECT_EQ(DecipherText("", kTextKeyWord), "");
}

TEST(KeyedCipher, CipherLengthFollowsThePackingRule) {
    // The length is ceil(4n/3): for example, 4 bytes give 5.33, rounded up to 6, and 7 bytes give
    // 10.
    const std::size_t expected[] = {0, 2, 3, 4, 6, 7, 8, 10};
    for (std::size_t n = 0; n < std::size(expected); ++n)
        EXPECT_EQ(EncipherText(std::string(n, 'x'), kTextKeyWord).size(), expected[n]) << n;
}

TEST(KeyedCipher, RoundTripsAnyBytes) {
    std::mt19937 rng(12345);
    for (std::size_t n = 0; n < 200; ++n) {
        const std::string plain = test::RandomBytes(rng, n);
        const auto key = static_cast<std::uint16_t>(rng());
        EXPECT_EQ(DecipherText(EncipherText(plain, key), key), plain) << "length " << n;
    }
    const std::string longest = test::RandomBytes(rng, 65535);
    EXPECT_EQ(DecipherText(EncipherText(longest, kTextKeyWord), kTextKeyWord), longest);
}

TEST(KeyedCipher, RoundTripsShiftJisText) {
    // "パスワード" and "ﾊﾟｽﾜｰﾄﾞ" in code page 932, with an ideographic space.
    const std::string sjis =
        "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x81\x40\xca\xdf\xbd\xdc\xb0\xc4\xde";
    const std::string cipher = EncipherText(sjis, kTextKeyWord);
    for (char c : cipher)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/');
    EXPECT_EQ(DecipherText(cipher, kTextKeyWord), sjis);
}

TEST(KeyedCipher, WrongKeyWordGivesOtherBytesWithoutFailing) {
    const std::string plain = "computer-login";
    // A key word one off still deciphers without error, giving the same number of bytes.
    const std::string out = DecipherText(EncipherText(plain, kTextKeyWord), kTextKeyWord + 1);
    EXPECT_EQ(out.size(), plain.size());
    EXPECT_NE(out, plain);
}

// Deciphering accepts any text: characters outside the alphabet count as
// "A", and a lone trailing character yields nothing.
TEST(KeyedCipherDecipher, ForeignCharactersCountAsA) {
    const std::string good = EncipherText("abcdef", kTextKeyWord);
    for (const char foreign : {'=', '-', '\0', '\x80', '\xff', ' '}) {
        std::string a = good, f = good;
        // "A" is index 0, so the reference copy has the value that a foreign character is said to
        // count as.
        a[1] = 'A';
        f[1] = foreign;
        EXPECT_EQ(DecipherText(f, kTextKeyWord), DecipherText(a, kTextKeyWord))
            << static_cast<int>(static_cast<unsigned char>(foreign));
    }
}

TEST(KeyedCipherDecipher, AnyLengthGivesBytesForWholeGroupsOnly) {
    std::mt19937 rng(99);
    // 0..9 characters give 0, 0, 1, 2, 3, 3, 4, 5, 6, 6 bytes.
    const std::size_t expected[] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 6};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        const std::string text = test::RandomBytes(rng, n);  // any bytes, not only the alphabet
        // The byte count is floor(3n/4): for example, 5 characters are one whole group of 4,
        // giving 3 bytes, plus a lone character that gives none.
        EXPECT_EQ(DecipherText(text, kTextKeyWord).size(), expected[n]) << n;
    }
    const std::string cipher = EncipherText("abcdef", kTextKeyWord);
    // Eight characters for the 6 bytes plus a lone "Q" as the ninth, which is dropped.
    EXPECT_EQ(DecipherText(cipher + "Q", kTextKeyWord), "abcdef");
}

}  // namespace
}  // namespace bm
