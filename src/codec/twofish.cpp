// Twofish with full keying: the key schedule builds four 256-entry tables
// that hold the key-dependent S-boxes followed by the MDS matrix, so each
// round is eight table lookups. Rounds are unrolled.
#include "codec/twofish.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "codec/twofish_core.h"
#include "codec/wipe.h"

#define BM_INLINE inline __attribute__((always_inline))

namespace bm {
namespace twofish {
namespace {

// ---- Fixed tables, computed at compile time from their definitions ----

// The 4-bit tables t0..t3 that build the permutations q0 and q1.
constexpr std::uint8_t kQ0Nibbles[4][16] = {
    {0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
    {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
    {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
    {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}};
constexpr std::uint8_t kQ1Nibbles[4][16] = {
    {0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
    {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
    {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
    {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}};

constexpr unsigned Ror4(unsigned x) {
    return ((x >> 1) | (x << 3)) & 0xF;
}

constexpr std::array<std::uint8_t, 256> MakeQ(const std::uint8_t (&t)[4][16]) {
    std::array<std::uint8_t, 256> q{};
    for (unsigned x = 0; x < 256; ++x) {
        const unsigned a0 = x >> 4, b0 = x & 0xF;
        const unsigned a1 = a0 ^ b0, b1 = (a0 ^ Ror4(b0) ^ (8 * a0)) & 0xF;
        const unsigned a2 = t[0][a1], b2 = t[1][b1];
        const unsigned a3 = a2 ^ b2, b3 = (a2 ^ Ror4(b2) ^ (8 * a2)) & 0xF;
        const unsigned a4 = t[2][a3], b4 = t[3][b3];
        q[x] = static_cast<std::uint8_t>(16 * b4 + a4);
    }
    return q;
}

constexpr std::array<std::uint8_t, 256> kQ0 = MakeQ(kQ0Nibbles);
constexpr std::array<std::uint8_t, 256> kQ1 = MakeQ(kQ1Nibbles);

constexpr std::uint8_t GfMul(unsigned a, unsigned b, unsigned poly) {
    unsigned r = 0;
    while (b != 0) {
        if (b & 1) r ^= a;
        a <<= 1;
        if (a & 0x100) a ^= poly;
        b >>= 1;
    }
    return static_cast<std::uint8_t>(r);
}

// MDS matrix over GF(2^8) mod x^8+x^6+x^5+x^3+1.
constexpr unsigned kMdsPoly = 0x169;
constexpr std::uint8_t kMds[4][4] = {{0x01, 0xEF, 0x5B, 0x5B},
                                     {0x5B, 0xEF, 0xEF, 0x01},
                                     {0xEF, 0x5B, 0x01, 0xEF},
                                     {0xEF, 0x01, 0xEF, 0x5B}};

// Reed-Solomon matrix over GF(2^8) mod x^8+x^6+x^3+x^2+1.
constexpr unsigned kRsPoly = 0x14D;
constexpr std::uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

// kMdsQ[j][x] = MDS column j times the last permutation of byte lane j
// (q1, q0, q1, q0 for lanes 0..3), as a little-endian word.
constexpr std::array<std::array<std::uint32_t, 256>, 4> MakeMdsQ() {
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (int j = 0; j < 4; ++j) {
        for (unsigned x = 0; x < 256; ++x) {
            const unsigned y = (j % 2 == 0) ? kQ1[x] : kQ0[x];
            std::uint32_t w = 0;
            for (int i = 0; i < 4; ++i)
                w |= std::uint32_t{GfMul(y, kMds[i][j], kMdsPoly)} << (8 * i);
            t[j][x] = w;
        }
    }
    return t;
}
constexpr auto kMdsQ = MakeMdsQ();

// kRsCol[j][x] = RS column j times x, as a little-endian word.
constexpr std::array<std::array<std::uint32_t, 256>, 8> MakeRsCols() {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (int j = 0; j < 8; ++j) {
        for (unsigned x = 0; x < 256; ++x) {
            std::uint32_t w = 0;
            for (int i = 0; i < 4; ++i) w |= std::uint32_t{GfMul(x, kRs[i][j], kRsPoly)} << (8 * i);
            t[j][x] = w;
        }
    }
    return t;
}
constexpr auto kRsCol = MakeRsCols();

// ---- Small helpers ----

BM_INLINE std::uint32_t Rol(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
BM_INLINE std::uint32_t Ror(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

BM_INLINE std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

BM_INLINE void Store32(std::uint8_t* p, std::uint32_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    std::memcpy(p, &v, 4);
}

// Stores the four words one by one. Left alone, the compiler gathers them
// into one vector store, which lengthens the path from the last round to
// memory by several cycles (and a caller that chains blocks pays them on
// every block).
BM_INLINE void StoreBlock(std::uint8_t* p, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                          std::uint32_t w3) {
    Store32(p, w0);
    __asm__("" ::: "memory");
    Store32(p + 4, w1);
    __asm__("" ::: "memory");
    Store32(p + 8, w2);
    __asm__("" ::: "memory");
    Store32(p + 12, w3);
}

BM_INLINE std::uint8_t Byte(std::uint32_t x, int i) {
    return static_cast<std::uint8_t>(x >> (8 * i));
}

// ---- Key schedule ----

// The key bytes one h function uses: l[m][j] is byte j of list word L_m.
template <int K>
struct HKey {
    std::uint8_t l[K][4];
};

template <int K>
BM_INLINE HKey<K> MakeHKey(const std::uint32_t* words) {
    HKey<K> h{};
    for (int m = 0; m < K; ++m)
        for (int j = 0; j < 4; ++j) h.l[m][j] = Byte(words[m], j);
    return h;
}

// The permutation chain of the h function for K key words, without its
// last permutation (that one is folded into kMdsQ). L_{K-1} is applied
// first.
template <int K>
BM_INLINE void HChain(unsigned& y0, unsigned& y1, unsigned& y2, unsigned& y3, const HKey<K>& k) {
    if constexpr (K == 4) {
        y0 = kQ1[y0] ^ k.l[3][0];
        y1 = kQ0[y1] ^ k.l[3][1];
        y2 = kQ0[y2] ^ k.l[3][2];
        y3 = kQ1[y3] ^ k.l[3][3];
    }
    if constexpr (K >= 3) {
        y0 = kQ1[y0] ^ k.l[2][0];
        y1 = kQ1[y1] ^ k.l[2][1];
        y2 = kQ0[y2] ^ k.l[2][2];
        y3 = kQ0[y3] ^ k.l[2][3];
    }
    y0 = kQ0[y0] ^ k.l[1][0];
    y1 = kQ1[y1] ^ k.l[1][1];
    y2 = kQ0[y2] ^ k.l[1][2];
    y3 = kQ1[y3] ^ k.l[1][3];
    y0 = kQ0[y0] ^ k.l[0][0];
    y1 = kQ0[y1] ^ k.l[0][1];
    y2 = kQ1[y2] ^ k.l[0][2];
    y3 = kQ1[y3] ^ k.l[0][3];
}

// h(x * 0x01010101, L).
template <int K>
BM_INLINE std::uint32_t H(unsigned x, const HKey<K>& k) {
    unsigned y0 = x, y1 = x, y2 = x, y3 = x;
    HChain<K>(y0, y1, y2, y3, k);
    return kMdsQ[0][y0] ^ kMdsQ[1][y1] ^ kMdsQ[2][y2] ^ kMdsQ[3][y3];
}

template <int K>
void ExpandKeyK(KeySchedule& ks, const std::uint8_t* key) {
    std::uint32_t me[4], mo[4], sl[4];
    for (int i = 0; i < K; ++i) {
        me[i] = Load32(key + 8 * i);
        mo[i] = Load32(key + 8 * i + 4);
        // S_i = RS . (m_8i .. m_8i+7); the S-box list is (S_{K-1}, ..., S_0).
        std::uint32_t s = 0;
        for (int j = 0; j < 8; ++j) s ^= kRsCol[j][key[8 * i + j]];
        sl[K - 1 - i] = s;
    }
    HKey<K> even = MakeHKey<K>(me), odd = MakeHKey<K>(mo), sbox = MakeHKey<K>(sl);
    SecureWipe(me, sizeof me);
    SecureWipe(mo, sizeof mo);
    SecureWipe(sl, sizeof sl);

    for (int i = 0; i < 20; ++i) {
        const std::uint32_t a = H<K>(2 * i, even);
        const std::uint32_t b = Rol(H<K>(2 * i + 1, odd), 8);
        ks.subkey[2 * i] = a + b;
        ks.subkey[2 * i + 1] = Rol(a + 2 * b, 9);
    }

    std::uint32_t* const t0 = ks.sbox[0];
    std::uint32_t* const t1 = ks.sbox[1];
    std::uint32_t* const t2 = ks.sbox[2];
    std::uint32_t* const t3 = ks.sbox[3];
    for (unsigned x = 0; x < 256; ++x) {
        // Table lookups do not vectorize well (the vectorizer emulates the
        // gathers one lane at a time); the empty asm keeps this loop scalar.
        unsigned y = x;
        __asm__("" : "+r"(y));
        unsigned y0 = y, y1 = y, y2 = y, y3 = y;
        HChain<K>(y0, y1, y2, y3, sbox);
        t0[x] = kMdsQ[0][y0];
        t1[x] = kMdsQ[1][y1];
        t2[x] = kMdsQ[2][y2];
        t3[x] = kMdsQ[3][y3];
    }
    SecureWipe(&even, sizeof even);
    SecureWipe(&odd, sizeof odd);
    SecureWipe(&sbox, sizeof sbox);
}

// ---- Rounds ----

// g(x) and g(rol(x, 8)) through the full-keying tables S0..S3. Each table
// has its own pointer so the byte index goes straight into the address.
#define BM_TF_B0(x) (static_cast<std::size_t>(x) & 0xff)
#define BM_TF_B1(x) ((static_cast<std::size_t>(x) >> 8) & 0xff)
#define BM_TF_B2(x) ((static_cast<std::size_t>(x) >> 16) & 0xff)
#define BM_TF_B3(x) (static_cast<std::size_t>(x) >> 24)
#define BM_TF_G0(x) (S0[BM_TF_B0(x)] ^ S1[BM_TF_B1(x)] ^ S2[BM_TF_B2(x)] ^ S3[BM_TF_B3(x)])
#define BM_TF_G1(x) (S0[BM_TF_B3(x)] ^ S1[BM_TF_B0(x)] ^ S2[BM_TF_B1(x)] ^ S3[BM_TF_B2(x)])

// Hides a value's origin from the optimizer so that it keeps the order of
// additions written here instead of re-associating them.
#define BM_TF_PIN(x) __asm__("" : "+r"(x))

// One round: (a, b) feed the F function, (c, d) take its output. In the
// chain of rounds b is ready a little before a (the rotate-left path is one
// step shorter), so the round keys are added to the t1 terms first and t0
// comes last: one addition less on the critical path.
#define BM_TF_ENC_ROUND(n, a, b, c, d)               \
    do {                                             \
        const std::uint32_t t1_ = BM_TF_G1(b);       \
        const std::uint32_t t0_ = BM_TF_G0(a);       \
        std::uint32_t u_ = t1_ + K[2 * (n) + 8];     \
        std::uint32_t v_ = 2 * t1_ + K[2 * (n) + 9]; \
        BM_TF_PIN(u_);                               \
        BM_TF_PIN(v_);                               \
        c = Ror(c ^ (t0_ + u_), 1);                  \
        d = Rol(d, 1) ^ (t0_ + v_);                  \
    } while (0)

#define BM_TF_DEC_ROUND(n, a, b, c, d)               \
    do {                                             \
        const std::uint32_t t1_ = BM_TF_G1(b);       \
        const std::uint32_t t0_ = BM_TF_G0(a);       \
        std::uint32_t u_ = t1_ + K[2 * (n) + 8];     \
        std::uint32_t v_ = 2 * t1_ + K[2 * (n) + 9]; \
        BM_TF_PIN(u_);                               \
        BM_TF_PIN(v_);                               \
        c = Rol(c, 1) ^ (t0_ + u_);                  \
        d = Ror(d ^ (t0_ + v_), 1);                  \
    } while (0)

// Rounds 0 to 13, shared by the full block and the first-byte encryption
// (both finish the last rounds their own way). Unrolled for speed.
#define BM_TF_ENC_ROUNDS_0_TO_13(a, b, c, d) \
    BM_TF_ENC_ROUND(0, a, b, c, d);          \
    BM_TF_ENC_ROUND(1, c, d, a, b);          \
    BM_TF_ENC_ROUND(2, a, b, c, d);          \
    BM_TF_ENC_ROUND(3, c, d, a, b);          \
    BM_TF_ENC_ROUND(4, a, b, c, d);          \
    BM_TF_ENC_ROUND(5, c, d, a, b);          \
    BM_TF_ENC_ROUND(6, a, b, c, d);          \
    BM_TF_ENC_ROUND(7, c, d, a, b);          \
    BM_TF_ENC_ROUND(8, a, b, c, d);          \
    BM_TF_ENC_ROUND(9, c, d, a, b);          \
    BM_TF_ENC_ROUND(10, a, b, c, d);         \
    BM_TF_ENC_ROUND(11, c, d, a, b);         \
    BM_TF_ENC_ROUND(12, a, b, c, d);         \
    BM_TF_ENC_ROUND(13, c, d, a, b)

#define BM_TF_TABLES(ks)                          \
    const std::uint32_t* const S0 = (ks).sbox[0]; \
    const std::uint32_t* const S1 = (ks).sbox[1]; \
    const std::uint32_t* const S2 = (ks).sbox[2]; \
    const std::uint32_t* const S3 = (ks).sbox[3]; \
    const std::uint32_t* const K = (ks).subkey

BM_INLINE void EncryptWords(const KeySchedule& ks, std::uint32_t& w0, std::uint32_t& w1,
                            std::uint32_t& w2, std::uint32_t& w3) {
    BM_TF_TABLES(ks);
    std::uint32_t a = w0 ^ K[0], b = w1 ^ K[1], c = w2 ^ K[2], d = w3 ^ K[3];
    BM_TF_ENC_ROUNDS_0_TO_13(a, b, c, d);
    BM_TF_ENC_ROUND(14, a, b, c, d);
    // The output whitening of the words the last round changes is applied
    // before that round (through its rotates), so that nothing follows it.
    a ^= Rol(K[6], 1);
    b ^= Ror(K[7], 1);
    BM_TF_PIN(a);
    BM_TF_PIN(b);
    BM_TF_ENC_ROUND(15, c, d, a, b);
    w0 = c ^ K[4];
    w1 = d ^ K[5];
    w2 = a;
    w3 = b;
}

BM_INLINE void DecryptWords(const KeySchedule& ks, std::uint32_t& w0, std::uint32_t& w1,
                            std::uint32_t& w2, std::uint32_t& w3) {
    BM_TF_TABLES(ks);
    std::uint32_t c = w0 ^ K[4], d = w1 ^ K[5], a = w2 ^ K[6], b = w3 ^ K[7];
    BM_TF_DEC_ROUND(15, c, d, a, b);
    BM_TF_DEC_ROUND(14, a, b, c, d);
    BM_TF_DEC_ROUND(13, c, d, a, b);
    BM_TF_DEC_ROUND(12, a, b, c, d);
    BM_TF_DEC_ROUND(11, c, d, a, b);
    BM_TF_DEC_ROUND(10, a, b, c, d);
    BM_TF_DEC_ROUND(9, c, d, a, b);
    BM_TF_DEC_ROUND(8, a, b, c, d);
    BM_TF_DEC_ROUND(7, c, d, a, b);
    BM_TF_DEC_ROUND(6, a, b, c, d);
    BM_TF_DEC_ROUND(5, c, d, a, b);
    BM_TF_DEC_ROUND(4, a, b, c, d);
    BM_TF_DEC_ROUND(3, c, d, a, b);
    BM_TF_DEC_ROUND(2, a, b, c, d);
    BM_TF_DEC_ROUND(1, c, d, a, b);
    BM_TF_DEC_ROUND(0, a, b, c, d);
    w0 = a ^ K[0];
    w1 = b ^ K[1];
    w2 = c ^ K[2];
    w3 = d ^ K[3];
}

// The first byte of E(block): output word 0 is fixed after the fifteenth
// round (the sixteenth only changes words 2 and 3), and of the fifteenth
// round only the half that feeds word 0 is needed.
BM_INLINE std::uint8_t EncryptFirstByte(const KeySchedule& ks, std::uint32_t w0, std::uint32_t w1,
                                        std::uint32_t w2, std::uint32_t w3) {
    BM_TF_TABLES(ks);
    std::uint32_t a = w0 ^ K[0], b = w1 ^ K[1], c = w2 ^ K[2], d = w3 ^ K[3];
    BM_TF_ENC_ROUNDS_0_TO_13(a, b, c, d);
    std::uint32_t u = BM_TF_G1(b) + K[36];
    BM_TF_PIN(u);
    const std::uint32_t f = BM_TF_G0(a) + u;
    return static_cast<std::uint8_t>(Ror(c ^ f, 1) ^ K[4]);
}

// Runs f(0) .. f(N-1) with compile-time lane numbers, so that arrays
// indexed by lane stay in registers.
template <int N, class F>
BM_INLINE void ForLanes(F&& f) {
    [&]<int... J>(std::integer_sequence<int, J...>) {
        (f(std::integral_constant<int, J>{}), ...);
    }
    (std::make_integer_sequence<int, N>{});
}

// EncryptFirstByte for N independent blocks at once, round by round, so
// their dependency chains overlap. Block j is the 16 bytes at blocks + j
// (consecutive blocks of the cipher feedback overlap by 15 bytes).
template <int N>
BM_INLINE void EncryptFirstBytes(const KeySchedule& ks, const std::uint8_t* blocks,
                                 std::uint8_t* first) {
    BM_TF_TABLES(ks);
    std::uint32_t a[N], b[N], c[N], d[N];
    ForLanes<N>([&](auto j) {
        a[j] = Load32(blocks + j) ^ K[0];
        b[j] = Load32(blocks + j + 4) ^ K[1];
        c[j] = Load32(blocks + j + 8) ^ K[2];
        d[j] = Load32(blocks + j + 12) ^ K[3];
    });
#define BM_TF_LANES_ROUND(n, a, b, c, d) \
    ForLanes<N>([&](auto j) { BM_TF_ENC_ROUND(n, a[j], b[j], c[j], d[j]); })
    BM_TF_LANES_ROUND(0, a, b, c, d);
    BM_TF_LANES_ROUND(1, c, d, a, b);
    BM_TF_LANES_ROUND(2, a, b, c, d);
    BM_TF_LANES_ROUND(3, c, d, a, b);
    BM_TF_LANES_ROUND(4, a, b, c, d);
    BM_TF_LANES_ROUND(5, c, d, a, b);
    BM_TF_LANES_ROUND(6, a, b, c, d);
    BM_TF_LANES_ROUND(7, c, d, a, b);
    BM_TF_LANES_ROUND(8, a, b, c, d);
    BM_TF_LANES_ROUND(9, c, d, a, b);
    BM_TF_LANES_ROUND(10, a, b, c, d);
    BM_TF_LANES_ROUND(11, c, d, a, b);
    BM_TF_LANES_ROUND(12, a, b, c, d);
    BM_TF_LANES_ROUND(13, c, d, a, b);
#undef BM_TF_LANES_ROUND
    ForLanes<N>([&](auto j) {
        std::uint32_t u = BM_TF_G1(b[j]) + K[36];
        BM_TF_PIN(u);
        const std::uint32_t f = BM_TF_G0(a[j]) + u;
        first[j] = static_cast<std::uint8_t>(Ror(c[j] ^ f, 1) ^ K[4]);
    });
}

}  // namespace

std::uint8_t Q0(std::uint8_t x) {
    return kQ0[x];
}
std::uint8_t Q1(std::uint8_t x) {
    return kQ1[x];
}

void ExpandKey(KeySchedule& ks, const std::uint8_t* key, std::size_t keyLen) {
    if (keyLen > 32) std::abort();  // a caller error, never a data condition
    std::uint8_t padded[32] = {};
    if (keyLen > 0) std::memcpy(padded, key, keyLen);
    if (keyLen <= 16) {
        ExpandKeyK<2>(ks, padded);
    } else if (keyLen <= 24) {
        ExpandKeyK<3>(ks, padded);
    } else {
        ExpandKeyK<4>(ks, padded);
    }
    SecureWipe(padded, sizeof padded);
}

void EncryptBlock(const KeySchedule& ks, const std::uint8_t in[16], std::uint8_t out[16]) {
    std::uint32_t w0 = Load32(in), w1 = Load32(in + 4), w2 = Load32(in + 8), w3 = Load32(in + 12);
    EncryptWords(ks, w0, w1, w2, w3);
    StoreBlock(out, w0, w1, w2, w3);
}

void DecryptBlock(const KeySchedule& ks, const std::uint8_t in[16], std::uint8_t out[16]) {
    std::uint32_t w0 = Load32(in), w1 = Load32(in + 4), w2 = Load32(in + 8), w3 = Load32(in + 12);
    DecryptWords(ks, w0, w1, w2, w3);
    StoreBlock(out, w0, w1, w2, w3);
}

void Cfb8Encrypt(const KeySchedule& ks, std::uint8_t reg[16], const std::uint8_t* in,
                 std::uint8_t* out, std::size_t n) {
    // Each byte waits for the previous one, so this is a chain of block
    // encryptions and its length is what counts. Only the first output
    // byte is needed, which is fixed after fifteen rounds. The feedback
    // register lives in four words; shifting it by one byte is a funnel
    // shift of the words, so nothing goes through memory, and round 0 of
    // the next block (which reads words 0 and 1, known a block ahead)
    // overlaps the current block.
    std::uint32_t w0 = Load32(reg), w1 = Load32(reg + 4), w2 = Load32(reg + 8),
                  w3 = Load32(reg + 12);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = in[i] ^ EncryptFirstByte(ks, w0, w1, w2, w3);
        out[i] = static_cast<std::uint8_t>(c);
        w0 = (w0 >> 8) | (w1 << 24);
        w1 = (w1 >> 8) | (w2 << 24);
        w2 = (w2 >> 8) | (w3 << 24);
        w3 = (w3 >> 8) | (c << 24);
    }
    Store32(reg, w0);
    Store32(reg + 4, w1);
    Store32(reg + 8, w2);
    Store32(reg + 12, w3);
}

void Cfb8Decrypt(const KeySchedule& ks, std::uint8_t reg[16], const std::uint8_t* in,
                 std::uint8_t* out, std::size_t n) {
    // Every block input is known from the cipher text up front: the block
    // for byte i is the 16 bytes before it in (register || cipher text).
    // The blocks are independent, so several are computed side by side.
    // Three blocks at a time fill the machine best here; with four, the
    // sixteen state words no longer fit in registers.
    constexpr std::size_t kLanes = 3;
    constexpr std::size_t kChunk = kLanes * 128;  // a whole record in one piece
    std::uint8_t buf[16 + kChunk];
    std::memcpy(buf, reg, 16);
    while (n > 0) {
        const std::size_t m = n < kChunk ? n : kChunk;
        std::memcpy(buf + 16, in, m);
        std::size_t i = 0;
        for (; i + kLanes <= m; i += kLanes) {
            // An opaque base for tables and keys keeps the compiler from
            // holding one register per table; the lanes need them all.
            const KeySchedule* kp = &ks;
            __asm__("" : "+r"(kp));
            std::uint8_t o[kLanes];
            EncryptFirstBytes<kLanes>(*kp, buf + i, o);
            for (std::size_t j = 0; j < kLanes; ++j)
                out[i + j] = static_cast<std::uint8_t>(buf[16 + i + j] ^ o[j]);
        }
        for (; i < m; ++i) {
            const std::uint8_t* p = buf + i;
            out[i] = static_cast<std::uint8_t>(
                buf[16 + i] ^
                EncryptFirstByte(ks, Load32(p), Load32(p + 4), Load32(p + 8), Load32(p + 12)));
        }
        std::memmove(buf, buf + m, 16);
        in += m;
        out += m;
        n -= m;
    }
    std::memcpy(reg, buf, 16);
    SecureWipe(buf, sizeof buf);
}

}  // namespace twofish

struct Twofish::State : twofish::KeySchedule {};

Twofish::Twofish(const std::uint8_t* key, std::size_t keyLen) : s_(new State) {
    twofish::ExpandKey(*s_, key, keyLen);
}

Twofish::~Twofish() {
    SecureWipe(s_, sizeof *s_);
    delete s_;
}

void Twofish::EncryptBlock(const std::uint8_t in[16], std::uint8_t out[16]) const {
    twofish::EncryptBlock(*s_, in, out);
}

void Twofish::DecryptBlock(const std::uint8_t in[16], std::uint8_t out[16]) const {
    twofish::DecryptBlock(*s_, in, out);
}

void Twofish::Cfb8Encrypt(std::uint8_t reg[16], const std::uint8_t* in, std::uint8_t* out,
                          std::size_t n) const {
    twofish::Cfb8Encrypt(*s_, reg, in, out, n);
}

void Twofish::Cfb8Decrypt(std::uint8_t reg[16], const std::uint8_t* in, std::uint8_t* out,
                          std::size_t n) const {
    twofish::Cfb8Decrypt(*s_, reg, in, out, n);
}

}  // namespace bm
