// Differential tests against reference libraries: Botan 2 for Twofish and
// its CFB mode with 8-bit feedback, OpenSSL for SHA-1. Random keys, IVs
// and inputs must give identical bytes.
#include <botan/base64.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <string>
#include <vector>

#include "codec/record_cipher.h"
#include "codec/sha1.h"
#include "codec/sha1_detail.h"
#include "codec/test_bytes.h"
#include "codec/twofish.h"

namespace bm {
namespace {

// Cases per test; the ASSERTs stop a test at the first mismatch, printing its length or index.
constexpr int kCases = 1000;

// Views a string's bytes as uint8_t for the OpenSSL, Botan and Twofish calls; the non-const
// overload lets them write into the string's own buffer.
const std::uint8_t* U8(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}
std::uint8_t* U8(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

// One-shot SHA-1 of m, returned as its 20 raw bytes.
std::string OpenSslSha1(const std::string& m) {
    unsigned char d[SHA_DIGEST_LENGTH];
    SHA1(U8(m), m.size(), d);
    return std::string(reinterpret_cast<char*>(d), sizeof d);
}

// Raw digest bytes as a string, so they compare directly with OpenSslSha1.
std::string AsString(const Sha1Digest& d) {
    return std::string(d.begin(), d.end());
}

// Runs Botan's Twofish in CFB mode with 8-bit feedback over the whole input in one finish call, in
// either direction, starting from the given IV.
std::string BotanCfb8(const std::string& key, const std::string& iv, const std::string& in,
                      Botan::Cipher_Dir dir) {
    auto mode = Botan::Cipher_Mode::create_or_throw("Twofish/CFB(8)", dir);
    mode->set_key(U8(key), key.size());
    mode->start(U8(iv), iv.size());
    Botan::secure_vector<std::uint8_t> buf(in.begin(), in.end());
    mode->finish(buf);
    return std::string(buf.begin(), buf.end());
}

class Reference : public ::testing::Test {
  protected:
    // A fixed seed makes every run use the same cases, so a failure can be reproduced.
    std::mt19937 rng{20240601};
    // Both bounds are inclusive.
    std::size_t Pick(std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
    }
};

TEST_F(Reference, Sha1MatchesOpenSslOnBothPaths) {
    // The SHA-extension path is only run where the CPU reports support.
    const bool shaExt = detail::CpuHasShaExtensions();
    for (int i = 0; i < kCases; ++i) {
        // Every length up to 300 (all padding cases), then longer ones.
        const std::size_t n = i <= 300 ? static_cast<std::size_t>(i) : Pick(0, 5000);
        const std::string m = test::RandomBytes(rng, n);
        const std::string expected = OpenSslSha1(m);
        ASSERT_EQ(AsString(Sha1(m)), expected) << n;
        // Sha1With forces one compression function, so each path is compared alone, not only the
        // dispatched one.
        ASSERT_EQ(AsString(detail::Sha1With(&detail::Sha1CompressPortable, m)), expected) << n;
        if (shaExt) {
            ASSERT_EQ(AsString(detail::Sha1With(&detail::Sha1CompressShaExt, m)), expected) << n;
        }
    }
}

TEST_F(Reference, TwofishBlocksMatchBotanForEveryKeySize) {
    auto botan = Botan::BlockCipher::create_or_throw("Twofish");
    const std::size_t sizes[] = {16, 24, 32};
    for (int i = 0; i < kCases; ++i) {
        // i % 3 cycles through 128-, 192- and 256-bit keys.
        const std::string key = test::RandomBytes(rng, sizes[i % 3]);
        const std::string block = test::RandomBytes(rng, 16);
        botan->set_key(U8(key), key.size());
        std::string ours(16, '\0'), theirs(16, '\0');

        const Twofish tf(U8(key), key.size());
        tf.EncryptBlock(U8(block), U8(ours));
        botan->encrypt(U8(block), U8(theirs));
        ASSERT_EQ(test::ToHex(ours), test::ToHex(theirs)) << "key " << test::ToHex(key);

        // Decryption is applied to the same random block, so the decrypt direction is checked on
        // its own rather than only as an inverse.
        tf.DecryptBlock(U8(block), U8(ours));
        botan->decrypt(U8(block), U8(theirs));
        ASSERT_EQ(test::ToHex(ours), test::ToHex(theirs)) << "key " << test::ToHex(key);
    }
}

TEST_F(Reference, TwofishCfb8MatchesBotan) {
    const std::size_t sizes[] = {16, 24, 32};
    for (int i = 0; i < kCases; ++i) {
        const std::string key = test::RandomBytes(rng, sizes[i % 3]);
        const std::string iv = test::RandomBytes(rng, 16);
        const std::string plain = test::RandomBytes(rng, Pick(0, 700));
        const Twofish tf(U8(key), key.size());

        // reg is the 16-byte register that Cfb8Encrypt advances, so it is reset to the IV before
        // decrypting.
        std::string reg = iv, cipher(plain.size(), '\0');
        tf.Cfb8Encrypt(U8(reg), U8(plain), U8(cipher), plain.size());
        ASSERT_EQ(cipher, BotanCfb8(key, iv, plain, Botan::ENCRYPTION)) << i;

        reg = iv;
        std::string back(cipher.size(), '\0');
        tf.Cfb8Decrypt(U8(reg), U8(cipher), U8(back), cipher.size());
        ASSERT_EQ(back, BotanCfb8(key, iv, cipher, Botan::DECRYPTION)) << i;
        ASSERT_EQ(back, plain) << i;
    }
}

// The whole record cipher rebuilt from the reference libraries: OpenSSL
// SHA-1 of the key text as a 24-byte key, IV = Botan's E(0), Botan's
// Twofish/CFB(8) and Base64.
TEST_F(Reference, RecordCipherMatchesReferenceComposition) {
    auto botan = Botan::BlockCipher::create_or_throw("Twofish");
    for (int i = 0; i < kCases; ++i) {
        const std::string keyText = test::RandomBytes(rng, Pick(0, 40));
        // Every fourth case uses 300 bytes; the others are random lengths up to 400.
        const std::string record = test::RandomBytes(rng, i % 4 == 0 ? 300 : Pick(0, 400));

        // A 20-byte digest plus 4 zero bytes makes a 24-byte (192-bit) Twofish key.
        std::string key = OpenSslSha1(keyText) + std::string(4, '\0');
        botan->set_key(U8(key), key.size());
        std::string iv(16, '\0');
        // The IV is the zero block enciphered in place under that same key.
        botan->encrypt(U8(iv), U8(iv));
        const std::string cipher = BotanCfb8(key, iv, record, Botan::ENCRYPTION);
        const std::string stored = Botan::base64_encode(U8(cipher), cipher.size());

        ASSERT_EQ(EncodeText(keyText, record), stored) << i;
        ASSERT_EQ(DecodeText(keyText, stored), record) << i;
    }
}

// The iterated known-answer tables, all 49 rows of each, with Botan as the
// oracle for the rows between those held in the Twofish tests.
TEST_F(Reference, IteratedTablesMatchBotanOnEveryRow) {
    auto botan = Botan::BlockCipher::create_or_throw("Twofish");
    for (const std::size_t keyLen : {16u, 24u, 32u}) {
        std::string key(keyLen, '\0'), plain(16, '\0');
        for (int row = 1; row <= 49; ++row) {
            const Twofish tf(U8(key), key.size());
            std::string ours(16, '\0'), theirs(16, '\0');
            tf.EncryptBlock(U8(plain), U8(ours));
            botan->set_key(U8(key), key.size());
            botan->encrypt(U8(plain), U8(theirs));
            ASSERT_EQ(ours, theirs) << keyLen * 8 << "-bit row " << row;
            // The next key is the first keyLen bytes of plain || key; with 16-byte keys this is
            // simply the previous plain text.
            key = (plain + key).substr(0, keyLen);
            // The cipher text becomes the next row's plain text.
            plain = ours;
        }
    }
}

}  // namespace
}  // namespace bm
