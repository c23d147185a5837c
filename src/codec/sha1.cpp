// SHA-1 (FIPS 180-1). The compression function uses the CPU's SHA
// instructions when they are present and a portable version otherwise; the
// choice is made once at run time.
#include "codec/sha1.h"

#include <cstring>

#include "codec/sha1_detail.h"
#include "codec/wipe.h"

#if defined(__x86_64__) || defined(__i386__)
// Defined only on x86 builds; it selects the intrinsic compressor and the CPUID check below.
#define BM_SHA1_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace bm {
namespace detail {
namespace {

// SHA-1's standard initial hash values; both Sha1With and Sha1Hasher start from them.
constexpr std::uint32_t kInit[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                    0xC3D2E1F0u};

inline std::uint32_t Rol(std::uint32_t x, int n) {
    // n must be from 1 to 31, because shifting a 32-bit value by 32 is undefined; the callers here
    // use 1, 5 and 30.
    return (x << n) | (x >> (32 - n));
}

// Reads four bytes as one big-endian word, which is how SHA-1 defines its message words.
inline std::uint32_t LoadBe32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

inline void StoreBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Pads the tail (fewer than 64 bytes) with the 0x80 marker and the 64-bit
// bit length, compresses, and writes the digest. Wipes its own buffer.
void FinishDigest(Sha1CompressFn compress, std::uint32_t state[5], const std::uint8_t* tail,
                  std::size_t tailLen, std::uint64_t totalLen, Sha1Digest& out) {
    std::uint8_t block[128];
    if (tailLen > 0) std::memcpy(block, tail, tailLen);  // tail may be null when empty
    // The marker goes straight after the data; the 128-byte block has room because tailLen is at
    // most 63.
    block[tailLen] = 0x80;
    // The marker and the 8-byte length must fit after the tail. tailLen 55 needs 55 + 1 + 8 = 64
    // bytes, one block; tailLen 56 spills into a second block.
    const std::size_t padded = tailLen < 56 ? 64 : 128;
    std::memset(block + tailLen + 1, 0, padded - tailLen - 1);
    const std::uint64_t bits = totalLen * 8;
    // The bit count is stored big-endian in the last eight bytes, with its low byte last.
    for (int i = 0; i < 8; ++i) block[padded - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    // The state is updated in place, so afterwards it holds the final hash words that are written
    // out.
    compress(state, block, padded / 64);
    for (int i = 0; i < 5; ++i) StoreBe32(out.data() + 4 * i, state[i]);
    SecureWipe(block, sizeof block);
}

#ifdef BM_SHA1_X86
bool DetectShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c & (1u << 9)) != 0;
    const bool sse41 = (c & (1u << 19)) != 0;
    // Leaf 7, whose EBX bit 29 is the SHA flag, is queried only when the highest supported leaf is
    // at least 7.
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    const bool sha = (b & (1u << 29)) != 0;
    // All three are required because the intrinsic compressor is compiled for sha, sse4.1 and
    // ssse3 together.
    return ssse3 && sse41 && sha;
}
#endif

}  // namespace

void Sha1CompressPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t nblocks) {
    std::uint32_t w[16];
    // The working variables carry over from block to block. Each block adds its starting values
    // back, so after the loop they equal the new state.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (; nblocks > 0; --nblocks, blocks += 64) {
        const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;
        for (int i = 0; i < 16; ++i) w[i] = LoadBe32(blocks + 4 * i);
        // The schedule is kept in a 16-word ring.
        auto wAt = [&w](int t) -> std::uint32_t {
            // Rounds 0 to 15 read the message words directly.
            if (t < 16) return w[t];
            const std::uint32_t v =
                Rol(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
            w[t & 15] = v;
            return v;
        };
// One round: the new a mixes the rotated a, the round function, e, the constant and the schedule
// word. The other words shift down, with b rotated by 30 into c. The macro uses the t of the
// enclosing loop.
#define BM_SHA1_STEP(f, k)                                            \
    do {                                                              \
        const std::uint32_t tmp = Rol(a, 5) + (f) + e + (k) + wAt(t); \
        e = d;                                                        \
        d = c;                                                        \
        c = Rol(b, 30);                                               \
        b = a;                                                        \
        a = tmp;                                                      \
    } while (0)
        // Four stages of 20 rounds each, using the choose, parity, majority and parity functions
        // with the standard round constants.
        for (int t = 0; t < 20; ++t) BM_SHA1_STEP((b & c) | (~b & d), 0x5A827999u);
        for (int t = 20; t < 40; ++t) BM_SHA1_STEP(b ^ c ^ d, 0x6ED9EBA1u);
        for (int t = 40; t < 60; ++t) BM_SHA1_STEP((b & c) | (b & d) | (c & d), 0x8F1BBCDCu);
        for (int t = 60; t < 80; ++t) BM_SHA1_STEP(b ^ c ^ d, 0xCA62C1D6u);
#undef BM_SHA1_STEP
        // Feed-forward: adds this block's starting values.
        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
    state[4] = e;
    // Wipes the schedule, which holds message words.
    SecureWipe(w, sizeof w);
}

#ifdef BM_SHA1_X86

bool CpuHasShaExtensions() {
    // Detected once; function-local static initialisation happens only once, even across threads.
    static const bool has = DetectShaExtensions();
    return has;
}

// Four rounds per sha1rnds4; the message schedule runs four words at a time
// with sha1msg1/sha1msg2. The function selector must be an immediate, hence
// the macros.
__attribute__((target("sha,sse4.1,ssse3"))) void Sha1CompressShaExt(std::uint32_t state[5],
                                                                    const std::uint8_t* blocks,
                                                                    std::size_t nblocks) {
    // Reverses the 16 bytes of a load. This turns four big-endian message words into host words in
    // reversed lane order, which is the order the SHA instructions take.
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // Shuffle 0x1B reverses the four words so that a sits in the highest lane, as sha1rnds4
    // expects.
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    // E lives in the highest lane of its own register, with the other lanes zero.
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (; nblocks > 0; --nblocks, blocks += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        __m128i m0 =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks)), byteSwap);
        __m128i m1 = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16)), byteSwap);
        __m128i m2 = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 32)), byteSwap);
        __m128i m3 = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 48)), byteSwap);
        __m128i prev = abcd;
        // The first four rounds take E added directly to the message words. Later groups get E
        // from sha1nexte, which rotates the a from four rounds back by 30 and adds the next
        // message words.
        __m128i e = _mm_add_epi32(e0, m0);
        abcd = _mm_sha1rnds4_epu32(abcd, e, 0);

// prev keeps the state from before the latest four rounds, from which sha1nexte derives the next
// E.
#define BM_SHA1_GROUP(f, msg)           \
    e = _mm_sha1nexte_epu32(prev, msg); \
    prev = abcd;                        \
    abcd = _mm_sha1rnds4_epu32(abcd, e, f)
// Derives the next four schedule words into w0 from the previous sixteen, held in w0 to w3.
#define BM_SHA1_SCHED(w0, w1, w2, w3) \
    w0 = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w0, w1), w2), w3)

        BM_SHA1_GROUP(0, m1);
        BM_SHA1_GROUP(0, m2);
        BM_SHA1_GROUP(0, m3);
        // From here on the schedule is extended, because rounds 16 and later need words beyond the
        // block's first sixteen.
        BM_SHA1_SCHED(m0, m1, m2, m3);
        BM_SHA1_GROUP(0, m0);  // rounds 16-19
        BM_SHA1_SCHED(m1, m2, m3, m0);
        BM_SHA1_GROUP(1, m1);
        BM_SHA1_SCHED(m2, m3, m0, m1);
        BM_SHA1_GROUP(1, m2);
        BM_SHA1_SCHED(m3, m0, m1, m2);
        BM_SHA1_GROUP(1, m3);
        BM_SHA1_SCHED(m0, m1, m2, m3);
        BM_SHA1_GROUP(1, m0);
        BM_SHA1_SCHED(m1, m2, m3, m0);
        BM_SHA1_GROUP(1, m1);  // rounds 36-39
        BM_SHA1_SCHED(m2, m3, m0, m1);
        BM_SHA1_GROUP(2, m2);
        BM_SHA1_SCHED(m3, m0, m1, m2);
        BM_SHA1_GROUP(2, m3);
        BM_SHA1_SCHED(m0, m1, m2, m3);
        BM_SHA1_GROUP(2, m0);
        BM_SHA1_SCHED(m1, m2, m3, m0);
        BM_SHA1_GROUP(2, m1);
        BM_SHA1_SCHED(m2, m3, m0, m1);
        BM_SHA1_GROUP(2, m2);  // rounds 56-59
        BM_SHA1_SCHED(m3, m0, m1, m2);
        BM_SHA1_GROUP(3, m3);
        BM_SHA1_SCHED(m0, m1, m2, m3);
        BM_SHA1_GROUP(3, m0);
        BM_SHA1_SCHED(m1, m2, m3, m0);
        BM_SHA1_GROUP(3, m1);
        BM_SHA1_SCHED(m2, m3, m0, m1);
        BM_SHA1_GROUP(3, m2);
        BM_SHA1_SCHED(m3, m0, m1, m2);
        BM_SHA1_GROUP(3, m3);  // rounds 76-79
#undef BM_SHA1_GROUP
#undef BM_SHA1_SCHED

        // One sha1nexte derives the final E from the last prev and adds the block's saved E to it.
        e0 = _mm_sha1nexte_epu32(prev, eSaved);
        // Feed-forward for a to d.
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    // Undoes the lane reversal so that a to d are stored back in order.
    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    // E is read back from the highest lane.
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

#else  // not x86

bool CpuHasShaExtensions() {
    return false;
}

// Never chosen, because CpuHasShaExtensions is false here; it forwards to the portable version.
void Sha1CompressShaExt(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t nblocks) {
    Sha1CompressPortable(state, blocks, nblocks);
}

#endif

Sha1CompressFn Sha1Compressor() {
    // Chosen once for the whole process; every Sha1 and Sha1Hasher call then uses the same
    // compressor.
    static const Sha1CompressFn fn =
        CpuHasShaExtensions() ? &Sha1CompressShaExt : &Sha1CompressPortable;
    return fn;
}

Sha1Digest Sha1With(Sha1CompressFn compress, std::string_view data) {
    std::uint32_t state[5];
    std::memcpy(state, kInit, sizeof state);
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    // Whole 64-byte blocks are compressed straight from the input, and only the remainder goes to
    // FinishDigest. For example, 130 bytes give 2 blocks and a 2-byte tail.
    const std::size_t full = data.size() / 64;
    if (full > 0) compress(state, p, full);
    Sha1Digest out;
    // For empty data p may be null; FinishDigest copies nothing when the tail is empty.
    FinishDigest(compress, state, p + full * 64, data.size() - full * 64, data.size(), out);
    SecureWipe(state, sizeof state);
    return out;
}

}  // namespace detail

Sha1Digest Sha1(std::string_view data) {
    return detail::Sha1With(detail::Sha1Compressor(), data);
}

Sha1Hasher::Sha1Hasher() : h_{}, buf_{}, bufLen_(0), totalLen_(0) {
    std::memcpy(h_, detail::kInit, sizeof h_);
}

Sha1Hasher::~Sha1Hasher() {
    // Wipes the whole object, including the buffered input and the total length.
    SecureWipe(this, sizeof *this);
}

void Sha1Hasher::Update(const void* data, std::size_t len) {
    if (len == 0) return;  // data may then be null, which memcpy must not see
    const auto compress = detail::Sha1Compressor();
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The total counts every byte passed in and is the basis of the bit length that Final appends.
    totalLen_ += len;
    if (bufLen_ > 0) {
        // First tops up a partly filled buffer. For example, bufLen_ 60 and len 10 take 4 bytes,
        // compress the full buffer, and leave 6 bytes for the steps below.
        const std::size_t take = len < 64 - bufLen_ ? len : 64 - bufLen_;
        std::memcpy(buf_ + bufLen_, p, take);
        bufLen_ += take;
        p += take;
        len -= take;
        // Not enough input yet to complete a block, so all of it stays in the buffer.
        if (bufLen_ < 64) return;
        compress(h_, buf_, 1);
        bufLen_ = 0;
    }
    const std::size_t full = len / 64;
    // Whole blocks are then compressed straight from the caller's data, without copying.
    if (full > 0) compress(h_, p, full);
    p += full * 64;
    len -= full * 64;
    // The rest, fewer than 64 bytes, waits in the buffer for the next Update or for Final.
    if (len > 0) std::memcpy(buf_, p, len);
    bufLen_ = len;
}

Sha1Digest Sha1Hasher::Final() {
    Sha1Digest out;
    // Pads the buffered tail and compresses it into h_.
    detail::FinishDigest(detail::Sha1Compressor(), h_, buf_, bufLen_, totalLen_, out);
    // The state is zeroed, not reset to the initial values, so Final ends the object's use as a
    // hasher.
    SecureWipe(h_, sizeof h_);
    SecureWipe(buf_, sizeof buf_);
    bufLen_ = 0;
    totalLen_ = 0;
    return out;
}

}  // namespace bm
