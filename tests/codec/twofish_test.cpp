/*
 * Tests the Twofish block cipher: its q0/q1 permutations, published known-answer vectors, and
 * iterated tables for 128-, 192- and 256-bit keys. It also checks zero padding of short keys,
 * refusal of keys over 32 bytes, and the CFB-8 functions against a byte-by-byte definition built
 * from EncryptBlock. Encrypt and Decrypt key a fresh Twofish on each call. The CFB functions
 * advance a caller's 16-byte register, which lets a stream be split across calls.
 */
#include "codec/twofish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codec/test_bytes.h"
#include "codec/twofish_core.h"

namespace bm {
namespace {

using test::FromHex;
using test::ToHex;

// The key is scheduled anew from its bytes, and exactly one 16-byte block is enciphered, so block
// must hold at least 16 bytes.
std::string Encrypt(std::string_view key, std::string_view block) {
    Twofish tf(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    std::uint8_t out[16];
    tf.EncryptBlock(reinterpret_cast<const std::uint8_t*>(block.data()), out);
    return std::string(reinterpret_cast<char*>(out), 16);
}

std::string Decrypt(std::string_view key, std::string_view block) {
    Twofish tf(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    std::uint8_t out[16];
    tf.DecryptBlock(reinterpret_cast<const std::uint8_t*>(block.data()), out);
    return std::string(reinterpret_cast<char*>(out), 16);
}

TEST(TwofishTables, PermutationsMatchThePublishedValues) {
    // First and last entries of q0 and q1 as printed with the algorithm.
    EXPECT_EQ(twofish::Q0(0x00), 0xA9);
    EXPECT_EQ(twofish::Q0(0x01), 0x67);
    EXPECT_EQ(twofish::Q0(0xFF), 0xE0);
    EXPECT_EQ(twofish::Q1(0x00), 0x75);
    EXPECT_EQ(twofish::Q1(0x01), 0xF3);
    EXPECT_EQ(twofish::Q1(0xFF), 0x91);
    // Every output 0-255 must be reached, showing that both tables are permutations.
    bool seen0[256] = {}, seen1[256] = {};
    for (int x = 0; x < 256; ++x) {
        seen0[twofish::Q0(static_cast<std::uint8_t>(x))] = true;
        seen1[twofish::Q1(static_cast<std::uint8_t>(x))] = true;
    }
    for (int y = 0; y < 256; ++y) EXPECT_TRUE(seen0[y] && seen1[y]) << y;
}

struct Kat {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Known-answer values of the algorithm's published tests (the intermediate
// value file and the first rows of the tables).
TEST(Twofish, KnownAnswerVectors) {
    // The first vector is the zero 128-bit key and block, followed by ascending 192- and 256-bit
    // keys and the all-zero 192- and 256-bit keys.
    const Kat kats[] = {
        {"00000000000000000000000000000000", "00000000000000000000000000000000",
         "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"0123456789ABCDEFFEDCBA98765432100011223344556677", "00000000000000000000000000000000",
         "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF",
         "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"},
        {"000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
         "EFA71F788965BD4453F860178FC19101"},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
    };
    for (const auto& k : kats) {
        const std::string key = FromHex(k.key), plain = FromHex(k.plain);
        EXPECT_EQ(ToHex(Encrypt(key, plain)), k.cipher) << k.key;
        // Deciphering the published cipher text must give the plain text back.
        EXPECT_EQ(ToHex(Decrypt(key, FromHex(k.cipher))), k.plain) << k.key;
    }
}

struct TableRow {
    int index;
    const char* key;
    const char* plain;
    const char* cipher;
};

// The iterated tables: row 1 is the zero key and block; row i+1 enciphers
// row i's cipher text under (row i's plain text || row i's key), cut to the
// key size. Rows 1, 2, 3 and 49 of each table are checked.
class TwofishTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TwofishTable, RowsMatchThePublishedTable) {
    // The parameter is the key length in bytes: 16, 24 or 32.
    const std::size_t keyLen = GetParam();
    std::vector<TableRow> rows;
    if (keyLen == 16) {
        rows = {{1, "00000000000000000000000000000000", "00000000000000000000000000000000",
                 "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
                {2, "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A",
                 "D491DB16E7B1C39E86CB086B789F5419"},
                {3, "9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419",
                 "019F9809DE1711858FAAC3A3BA20FBC3"},
                {49, "BCA724A54533C6987E14AA827952F921", "6B459286F3FFD28D49F15B1581B08E42",
                 "5D9D4EEFFA9151575524F115815A12E0"}};
    } else if (keyLen == 24) {
        rows = {{1, "000000000000000000000000000000000000000000000000",
                 "00000000000000000000000000000000", "EFA71F788965BD4453F860178FC19101"},
                {2, "000000000000000000000000000000000000000000000000",
                 "EFA71F788965BD4453F860178FC19101", "88B2B2706B105E36B446BB6D731A1E88"},
                {3, "EFA71F788965BD4453F860178FC191010000000000000000",
                 "88B2B2706B105E36B446BB6D731A1E88", "39DA69D6BA4997D585B6DC073CA341B2"},
                {49, "FB66522C332FCC4C042ABE32FA9E902FDEA4F3DA75EC7A8E",
                 "F0AB73301125FA21EF70BE5385FB76B6", "E75449212BEEF9F4A390BD860A640941"}};
    } else {
        rows = {{1, "0000000000000000000000000000000000000000000000000000000000000000",
                 "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
                {2, "0000000000000000000000000000000000000000000000000000000000000000",
                 "57FF739D4DC92C1BD7FC01700CC8216F", "D43BB7556EA32E46F2A282B7D45B4E0D"},
                {3, "57FF739D4DC92C1BD7FC01700CC8216F00000000000000000000000000000000",
                 "D43BB7556EA32E46F2A282B7D45B4E0D", "90AFE91BB288544F2C32DC239B2635E6"},
                {49, "248A7F3528B168ACFDD1386E3F51E30C2E2158BC3E5FC714C1EEECA0EA696D48",
                 "431058F4DBC7F734DA4F02F04CC4F459", "37FE26FF1CF66175F5DDF4C33B97A205"}};
    }
    // Row 1 starts from the all-zero key and block.
    std::string key(keyLen, '\0'), plain(16, '\0');
    std::size_t next = 0;
    for (int i = 1; i <= 49; ++i) {
        const std::string cipher = Encrypt(key, plain);
        EXPECT_EQ(Decrypt(key, cipher), plain) << "row " << i;
        // Rows are listed in ascending index order, so next only advances when the current row is
        // the listed one.
        if (next < rows.size() && rows[next].index == i) {
            EXPECT_EQ(ToHex(key), rows[next].key) << "row " << i;
            EXPECT_EQ(ToHex(plain), rows[next].plain) << "row " << i;
            EXPECT_EQ(ToHex(cipher), rows[next].cipher) << "row " << i;
            ++next;
        }
        // For 24-byte keys, row 3's key is row 2's 16-byte plain text followed by the first 8
        // bytes of row 2's zero key.
        key = (plain + key).substr(0, keyLen);
        plain = cipher;
    }
    // Every listed row must have been reached and checked.
    EXPECT_EQ(next, rows.size());
}

INSTANTIATE_TEST_SUITE_P(KeySizes, TwofishTable, ::testing::Values(16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param * 8) + "bit"; });

TEST(Twofish, ShortKeysArePaddedWithZerosToTheNextSize) {
    std::mt19937 rng(3);
    const std::string block = test::RandomBytes(rng, 16);
    for (std::size_t len = 0; len <= 32; ++len) {
        const std::string key = test::RandomBytes(rng, len);
        // Lengths 0-16 pad to 16, 17-24 to 24 and 25-32 to 32; for example, a 20-byte key gets 4
        // zero bytes.
        const std::size_t full = len <= 16 ? 16 : (len <= 24 ? 24 : 32);
        EXPECT_EQ(Encrypt(key, block), Encrypt(key + std::string(full - len, '\0'), block)) << len;
    }
}

TEST(Twofish, DecryptionInvertsEncryption) {
    std::mt19937 rng(4);
    for (int i = 0; i < 300; ++i) {
        const std::string key = test::RandomBytes(rng, 16 + 8 * (i % 3));
        const std::string block = test::RandomBytes(rng, 16);
        EXPECT_EQ(Decrypt(key, Encrypt(key, block)), block);
        // Both directions are permutations of the block, so each also inverts the other.
        EXPECT_EQ(Encrypt(key, Decrypt(key, block)), block);
    }
}

TEST(TwofishDeathTest, KeysLongerThan32BytesAreRefused) {
    const std::string key(33, 'k');
    // The constructor must end the process for a 33-byte key; the empty pattern accepts any
    // message.
    EXPECT_DEATH(Twofish(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()), "");
}

// CFB-8 written out from its definition with whole-block encryptions, to
// check the fast paths (the shortened first-byte encryption and the batched
// decryption).
std::string Cfb8ByDefinition(const Twofish& tf, std::string reg, std::string_view in,
                             bool decrypt) {
    // For each byte, encipher the whole register, XOR the byte with the first output byte, then
    // shift the register left by one.
    std::string out;
    for (char ch : in) {
        std::uint8_t o[16];
        tf.EncryptBlock(reinterpret_cast<const std::uint8_t*>(reg.data()), o);
        const char x = static_cast<char>(ch ^ o[0]);
        out.push_back(x);
        // The byte shifted in is always the cipher text byte: the input when deciphering, the
        // output when enciphering.
        reg = reg.substr(1) + (decrypt ? ch : x);
    }
    return out;
}

class TwofishCfb8 : public ::testing::Test {
  protected:
    std::mt19937 rng{5};
};

TEST_F(TwofishCfb8, MatchesTheDefinitionForEveryKeySize) {
    // A 20-byte key also runs through the zero-padding path.
    for (const std::size_t keyLen : {16u, 20u, 24u, 32u}) {
        const std::string key = test::RandomBytes(rng, keyLen);
        const Twofish tf(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
        for (const std::size_t n :
             {0u, 1u, 2u, 3u, 4u, 15u, 16u, 17u, 255u, 256u, 257u, 300u, 385u, 1000u}) {
            const std::string iv = test::RandomBytes(rng, 16);
            const std::string plain = test::RandomBytes(rng, n);
            std::string reg = iv;
            std::string cipher(n, '\0');
            tf.Cfb8Encrypt(reinterpret_cast<std::uint8_t*>(reg.data()),
                           reinterpret_cast<const std::uint8_t*>(plain.data()),
                           reinterpret_cast<std::uint8_t*>(cipher.data()), n);
            EXPECT_EQ(cipher, Cfb8ByDefinition(tf, iv, plain, false)) << keyLen << "/" << n;
            // After n bytes the register holds the last 16 bytes of iv || cipher; below 16 bytes,
            // part of the IV remains.
            EXPECT_EQ(reg, (iv + cipher).substr(n)) << "register after " << n << " bytes";

            reg = iv;
            std::string back(n, '\0');
            tf.Cfb8Decrypt(reinterpret_cast<std::uint8_t*>(reg.data()),
                           reinterpret_cast<const std::uint8_t*>(cipher.data()),
                           reinterpret_cast<std::uint8_t*>(back.data()), n);
            EXPECT_EQ(back, plain) << keyLen << "/" << n;
            // Deciphering feeds back the same cipher text bytes, so it leaves the register in the
            // same state.
            EXPECT_EQ(reg, (iv + cipher).substr(n)) << "register after " << n << " bytes";
        }
    }
}

TEST_F(TwofishCfb8, StreamsInPiecesAndInPlace) {
    const std::string key = test::RandomBytes(rng, 24);
    const Twofish tf(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    const std::string iv = test::RandomBytes(rng, 16);
    const std::string plain = test::RandomBytes(rng, 700);
    const std::string expected = Cfb8ByDefinition(tf, iv, plain, false);

    for (const std::size_t piece : {1u, 7u, 256u, 299u}) {
        // Each call enciphers in place, with the input and output pointers the same.
        std::string reg = iv, buf = plain;
        for (std::size_t i = 0; i < buf.size(); i += piece) {
            const std::size_t m = std::min(piece, buf.size() - i);
            auto* p = reinterpret_cast<std::uint8_t*>(buf.data() + i);
            // The register carries over between calls, so any split must equal the single-pass
            // result.
            tf.Cfb8Encrypt(reinterpret_cast<std::uint8_t*>(reg.data()), p, p, m);
        }
        EXPECT_EQ(buf, expected) << "encrypt in pieces of " << piece;

        // The register is reset to the IV so that the pieces decipher from the start.
        reg = iv;
        for (std::size_t i = 0; i < buf.size(); i += piece) {
            const std::size_t m = std::min(piece, buf.size() - i);
            auto* p = reinterpret_cast<std::uint8_t*>(buf.data() + i);
            tf.Cfb8Decrypt(reinterpret_cast<std::uint8_t*>(reg.data()), p, p, m);
        }
        EXPECT_EQ(buf, plain) << "decrypt in pieces of " << piece;
    }
}

}  // namespace
}  // namespace bm
