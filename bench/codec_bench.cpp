// The codec's costs beside the same operations done with reference
// libraries (Botan 2, Crypto++, OpenSSL) in the same run. The references
// are used at their best: objects made once, one key schedule per record.
#include <benchmark/benchmark.h>
#include <botan/base64.h>
#include <botan/block_cipher.h>
#include <botan/cfb.h>
#include <botan/hash.h>
#include <botan/twofish.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>
#include <openssl/sha.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "codec/keyed_cipher.h"
#include "codec/record_cipher.h"
#include "codec/sha1.h"
#include "codec/sha1_detail.h"
#include "codec/twofish.h"
#include "codec/twofish_core.h"
#include "ratio_report.h"

namespace {

using std::uint8_t;

// Fills n bytes from a Mersenne Twister with a fixed seed and keeps the low 8 bits of each 32-bit
// draw, so every run of the program measures the same bytes. The constants below use seeds 1 to 4,
// so their contents differ.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Gives a string's bytes as unsigned bytes for the library calls. The pointer stays valid only
// while s lives and is not resized.
const uint8_t* U8(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A record key (computer name + login name) and a 300-byte record text.
const std::string kKeyText = "DESKTOP-7Q2K9LMyamada.taro";
// These are made once during static initialisation, before any benchmark runs, so no timing
// includes making them.
const std::string kRecord = RandomBytes(300, 1);
const std::string kKey24 = RandomBytes(24, 2);
const std::string kIv = RandomBytes(16, 3);
// 1 << 20 is 1,048,576 bytes, the block hashed by the SHA-1 benchmarks.
const std::string kMiB = RandomBytes(1 << 20, 4);

// ---- Twofish-192 key schedule ----

void KeySchedule_Ours(benchmark::State& st) {
    // Built once outside the loop, so each pass times only the expansion into it.
    bm::twofish::KeySchedule ks;
    for (auto _ : st) {
        bm::twofish::ExpandKey(ks, U8(kKey24), 24);
        // Taking its address into DoNotOptimize and clobbering memory make the written schedule
        // count as read, so the expansion cannot be dropped as dead stores.
        benchmark::DoNotOptimize(&ks);
        benchmark::ClobberMemory();
    }
}
void KeySchedule_Botan(benchmark::State& st) {
    // One object is keyed again on every pass, as in one schedule per record; ClobberMemory keeps
    // the key writes from being removed.
    Botan::Twofish tf;
    for (auto _ : st) {
        tf.set_key(U8(kKey24), 24);
        benchmark::ClobberMemory();
    }
}
void KeySchedule_CryptoPP(benchmark::State& st) {
    CryptoPP::Twofish::Encryption tf;
    for (auto _ : st) {
        tf.SetKey(U8(kKey24), 24);
        benchmark::ClobberMemory();
    }
}

// ---- Chained blocks: each block enciphers the previous output, so the
// time is the latency of one block, as in 8-bit cipher feedback. ----

void ChainedBlock_Ours(benchmark::State& st) {
    // Keyed once; the loop feeds each output back in place as the next input, so no two block
    // encryptions can overlap.
    const bm::Twofish tf(U8(kKey24), 24);
    uint8_t b[16] = {};
    for (auto _ : st) tf.EncryptBlock(b, b);
    // Read only once after the loop, because the in-place chain already makes each pass depend on
    // the one before.
    benchmark::DoNotOptimize(b);
}
void ChainedBlock_Botan(benchmark::State& st) {
    Botan::Twofish tf;
    tf.set_key(U8(kKey24), 24);
    uint8_t b[16] = {};
    for (auto _ : st) tf.encrypt(b);
    benchmark::DoNotOptimize(b);
}
void ChainedBlock_CryptoPP(benchmark::State& st) {
    CryptoPP::Twofish::Encryption tf(U8(kKey24), 24);
    uint8_t b[16] = {};
    for (auto _ : st) tf.ProcessBlock(b);
    benchmark::DoNotOptimize(b);
}

// ---- CFB-8 over one 300-byte record, key already set ----

void Cfb8Encrypt300_Ours(benchmark::State& st) {
    const bm::Twofish tf(U8(kKey24), 24);
    std::string buf = kRecord;
    for (auto _ : st) {
        uint8_t reg[16];
        // The register is refilled from kIv on every pass, so each pass starts from the same state
        // that the references reach through start and SetCipherWithIV.
        std::memcpy(reg, kIv.data(), 16);
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        // buf is enciphered in place, so later passes work on earlier output; its length, 300
        // bytes, stays the same.
        tf.Cfb8Encrypt(reg, p, p, buf.size());
        benchmark::ClobberMemory();
    }
}
void Cfb8Encrypt300_Botan(benchmark::State& st) {
    auto* tf = new Botan::Twofish;
    // A feedback size of 8 bits gives CFB-8, one block encryption per byte, which is 300 for this
    // record.
    Botan::CFB_Encryption mode(tf, 8);
    mode.set_key(U8(kKey24), 24);
    std::string buf = kRecord;
    for (auto _ : st) {
        // start re-arms the mode with the IV on each pass and reuses the key schedule set above.
        mode.start(U8(kIv), 16);
        mode.process(reinterpret_cast<uint8_t*>(buf.data()), buf.size());
        benchmark::ClobberMemory();
    }
}
void Cfb8Encrypt300_CryptoPP(benchmark::State& st) {
    CryptoPP::Twofish::Encryption tf(U8(kKey24), 24);
    CryptoPP::CFB_Mode_ExternalCipher::Encryption mode;
    std::string buf = kRecord;
    for (auto _ : st) {
        // Here the feedback size is in bytes, so 1 is the same CFB-8 as Botan's 8 bits. The IV is
        // set again on each pass while the Twofish object keeps its schedule.
        mode.SetCipherWithIV(tf, U8(kIv), 1);
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        mode.ProcessData(p, p, buf.size());
        benchmark::ClobberMemory();
    }
}

void Cfb8Decrypt300_Ours(benchmark::State& st) {
    const bm::Twofish tf(U8(kKey24), 24);
    std::string buf = kRecord;
    for (auto _ : st) {
        uint8_t reg[16];
        std::memcpy(reg, kIv.data(), 16);
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        // The input is random bytes, not ciphertext; in CFB-8 that leaves the work at one block
        // encryption per byte.
        tf.Cfb8Decrypt(reg, p, p, buf.size());
        benchmark::ClobberMemory();
    }
}
void Cfb8Decrypt300_Botan(benchmark::State& st) {
    auto* tf = new Botan::Twofish;
    Botan::CFB_Decryption mode(tf, 8);
    mode.set_key(U8(kKey24), 24);
    std::string buf = kRecord;
    for (auto _ : st) {
        mode.start(U8(kIv), 16);
        mode.process(reinterpret_cast<uint8_t*>(buf.data()), buf.size());
        benchmark::ClobberMemory();
    }
}
void Cfb8Decrypt300_CryptoPP(benchmark::State& st) {
    CryptoPP::Twofish::Encryption tf(U8(kKey24), 24);  // CFB runs the cipher forward both ways
    CryptoPP::CFB_Mode_ExternalCipher::Decryption mode;
    std::string buf = kRecord;
    for (auto _ : st) {
        mode.SetCipherWithIV(tf, U8(kIv), 1);
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        mode.ProcessData(p, p, buf.size());
        benchmark::ClobberMemory();
    }
}

// ---- The whole per-record cost: SHA-1 of the key text, Twofish-192 key
// schedule, IV = E(0), 300 CFB-8 steps, Base64. ----

void RecordEncode_Ours(benchmark::State& st) {
    // The codec call gets only the key text and the record on each pass, so its timing covers the
    // whole chain that the references run inside their loops.
    for (auto _ : st) benchmark::DoNotOptimize(bm::EncodeText(kKeyText, kRecord));
}

// Holds the Botan objects made once for the record benchmarks; Start redoes the per-record work
// for either CFB direction.
struct BotanRecord {
    std::unique_ptr<Botan::HashFunction> sha1 = Botan::HashFunction::create_or_throw("SHA-1");
    Botan::Twofish* tf = new Botan::Twofish;  // owned by the mode
    // SHA-1 yields 20 bytes, so final fills only the first 20 of the 24 key bytes and the last
    // four keep their zero.
    uint8_t key[24] = {};
    uint8_t iv[16] = {};
    template <class Mode>
    void Start(Mode& mode) {
        sha1->update(U8(kKeyText), kKeyText.size());
        sha1->final(key);
        mode.set_key(key, 24);
        // encrypt overwrote iv on the previous record, so it is zeroed again here.
        std::memset(iv, 0, 16);
        // The mode has keyed the Twofish object it was built with, so this enciphers the zero
        // block under the hashed key, and the result becomes the IV. It must come after set_key.
        tf->encrypt(iv);
        mode.start(iv, 16);
    }
};

void RecordEncode_Botan(benchmark::State& st) {
    BotanRecord r;
    // r.tf is handed to the mode, so the mode and r share the one Twofish object that Start
    // encrypts with.
    Botan::CFB_Encryption mode(r.tf, 8);
    for (auto _ : st) {
        r.Start(mode);
        // A fresh copy on each pass, so every record enciphers the same plaintext.
        std::string buf = kRecord;
        mode.process(reinterpret_cast<uint8_t*>(buf.data()), buf.size());
        benchmark::DoNotOptimize(Botan::base64_encode(U8(buf), buf.size()));
    }
}

void RecordEncode_CryptoPP(benchmark::State& st) {
    CryptoPP::SHA1 sha1;
    CryptoPP::Twofish::Encryption tf;
    CryptoPP::CFB_Mode_ExternalCipher::Encryption mode;
    for (auto _ : st) {
        // Zeroed on every pass: the IV must start as the zero block, and the key's last four bytes
        // stay zero after the 20-byte digest.
        uint8_t key[24] = {}, iv[16] = {};
        sha1.CalculateDigest(key, U8(kKeyText), kKeyText.size());
        tf.SetKey(key, 24);
        // Enciphering the zero block in place under the new key gives the IV before the mode takes
        // the cipher.
        tf.ProcessBlock(iv);
        mode.SetCipherWithIV(tf, iv, 1);
        std::string buf = kRecord;
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        mode.ProcessData(p, p, buf.size());
        std::string out;
        // With true the source pumps all its input at construction; the false given to
        // Base64Encoder means no line breaks, so the text comes out as one line.
        CryptoPP::StringSource(buf, true,
                               new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
        benchmark::DoNotOptimize(out);
    }
}

// kKeyText and kRecord are defined earlier in this file, so they are already built when this
// static runs. The decode benchmarks then time decoding only.
const std::string kStored = bm::EncodeText(kKeyText, kRecord);

void RecordDecode_Ours(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(bm::DecodeText(kKeyText, kStored));
}

void RecordDecode_Botan(benchmark::State& st) {
    BotanRecord r;
    Botan::CFB_Decryption mode(r.tf, 8);
    for (auto _ : st) {
        r.Start(mode);
        // Decoding allocates a new buffer on each pass, and the decrypt runs in place on it.
        Botan::secure_vector<uint8_t> buf = Botan::base64_decode(kStored);
        mode.process(buf.data(), buf.size());
        benchmark::DoNotOptimize(buf);
    }
}

void RecordDecode_CryptoPP(benchmark::State& st) {
    CryptoPP::SHA1 sha1;
    CryptoPP::Twofish::Encryption tf;
    CryptoPP::CFB_Mode_ExternalCipher::Decryption mode;
    for (auto _ : st) {
        uint8_t key[24] = {}, iv[16] = {};
        sha1.CalculateDigest(key, U8(kKeyText), kKeyText.size());
        tf.SetKey(key, 24);
        tf.ProcessBlock(iv);
        mode.SetCipherWithIV(tf, iv, 1);
        std::string buf;
        CryptoPP::StringSource(kStored, true,
                               new CryptoPP::Base64Decoder(new CryptoPP::StringSink(buf)));
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        mode.ProcessData(p, p, buf.size());
        benchmark::DoNotOptimize(buf);
    }
}

// ---- SHA-1 over 1 MiB ----

void Sha1_1MiB_Ours(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(bm::Sha1(kMiB));
    // Bytes per pass times passes, for example 1000 passes report 1,048,576,000 bytes, lets the
    // library print throughput beside the time.
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * kMiB.size());
}
void Sha1_1MiB_OursPortable(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(bm::detail::Sha1With(&bm::detail::Sha1CompressPortable, kMiB));
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * kMiB.size());
}
void Sha1_1MiB_OpenSSL(benchmark::State& st) {
    unsigned char d[SHA_DIGEST_LENGTH];
    for (auto _ : st) {
        SHA1(U8(kMiB), kMiB.size(), d);
        benchmark::DoNotOptimize(d);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * kMiB.size());
}
void Sha1_1MiB_Botan(benchmark::State& st) {
    // Made once; final writes the digest and resets the object, so the next update starts a new
    // hash.
    auto h = Botan::HashFunction::create_or_throw("SHA-1");
    uint8_t d[20];
    for (auto _ : st) {
        h->update(U8(kMiB), kMiB.size());
        h->final(d);
        benchmark::DoNotOptimize(d);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * kMiB.size());
}

// ---- The keyed text cipher over 300 bytes (no reference library has it) ----

void EncipherText300_Ours(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(bm::EncipherText(kRecord, bm::kTextKeyWord));
}
void DecipherText400_Ours(benchmark::State& st) {
    // The enciphered text is made once outside the loop, so only deciphering is timed.
    const std::string cipher = bm::EncipherText(kRecord, bm::kTextKeyWord);
    for (auto _ : st) benchmark::DoNotOptimize(bm::DecipherText(cipher, bm::kTextKeyWord));
}

}  // namespace

// Each name is operation/impl, and "ours" is what the ratio table compares with every other
// implementation of the same operation.
BENCHMARK(KeySchedule_Ours)->Name("Twofish192KeySchedule/ours");
BENCHMARK(KeySchedule_Botan)->Name("Twofish192KeySchedule/botan");
BENCHMARK(KeySchedule_CryptoPP)->Name("Twofish192KeySchedule/cryptopp");
BENCHMARK(ChainedBlock_Ours)->Name("Twofish192ChainedBlock/ours");
BENCHMARK(ChainedBlock_Botan)->Name("Twofish192ChainedBlock/botan");
BENCHMARK(ChainedBlock_CryptoPP)->Name("Twofish192ChainedBlock/cryptopp");
BENCHMARK(Cfb8Encrypt300_Ours)->Name("Cfb8Encrypt300/ours");
BENCHMARK(Cfb8Encrypt300_Botan)->Name("Cfb8Encrypt300/botan");
BENCHMARK(Cfb8Encrypt300_CryptoPP)->Name("Cfb8Encrypt300/cryptopp");
BENCHMARK(Cfb8Decrypt300_Ours)->Name("Cfb8Decrypt300/ours");
BENCHMARK(Cfb8Decrypt300_Botan)->Name("Cfb8Decrypt300/botan");
BENCHMARK(Cfb8Decrypt300_CryptoPP)->Name("Cfb8Decrypt300/cryptopp");
BENCHMARK(RecordEncode_Ours)->Name("RecordEncode300/ours");
BENCHMARK(RecordEncode_Botan)->Name("RecordEncode300/botan");
BENCHMARK(RecordEncode_CryptoPP)->Name("RecordEncode300/cryptopp");
BENCHMARK(RecordDecode_Ours)->Name("RecordDecode300/ours");
BENCHMARK(RecordDecode_Botan)->Name("RecordDecode300/botan");
BENCHMARK(RecordDecode_CryptoPP)->Name("RecordDecode300/cryptopp");
BENCHMARK(Sha1_1MiB_Ours)->Name("Sha1_1MiB/ours");
BENCHMARK(Sha1_1MiB_OursPortable)->Name("Sha1_1MiB/portable");
BENCHMARK(Sha1_1MiB_OpenSSL)->Name("Sha1_1MiB/openssl");
BENCHMARK(Sha1_1MiB_Botan)->Name("Sha1_1MiB/botan");
BENCHMARK(EncipherText300_Ours)->Name("EncipherText300/ours");
BENCHMARK(DecipherText400_Ours)->Name("DecipherText400/ours");

int main(int argc, char** argv) {
    // An empty reference means the fastest one; RecordDecode300 is met when ours takes at most 0.7
    // of Botan's median, for example 70 ns against 100 ns. Operations without a goal still appear
    // in the table.
    return bm::bench::RunBenchmarksWithRatios(argc, argv,
                                              {
                                                  {"Twofish192ChainedBlock", "", 1.0},
                                                  {"RecordEncode300", "", 1.0},
                                                  {"RecordDecode300", "botan", 0.7},
                                                  {"Sha1_1MiB", "openssl", 1.5},
                                              });
}
