/*
 * Checks SHA-1 against the published example digests on each compression path: the dispatched one,
 * the portable one, and the SHA-extension one where the CPU has it. detail::Sha1With runs the hash
 * with a chosen compression function, so each path is tested alone. It also checks that piecewise
 * Sha1Hasher updates equal the one-shot digest, and that empty or null inputs give the
 * empty-message digest.
 */
#include "codec/sha1.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codec/sha1_detail.h"
#include "codec/test_bytes.h"

namespace bm {
namespace {

// The digest is in uppercase hex, the form Hex produces.
struct Vector {
    std::string message;
    const char* digest;
};

// FIPS 180-1 / FIPS 180-2 example messages.
std::vector<Vector> Vectors() {
    // The million-"a" message runs through many thousands of blocks.
    return {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "A49B2446A02C645BF419F995B67091253A04A259"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
}

std::string Hex(const Sha1Digest& d) {
    return test::ToHex(d.data(), d.size());
}

// Each compression path is checked on its own against the standard's values.
enum class Path { Dispatched, Portable, ShaExtensions };

class Sha1Vectors : public ::testing::TestWithParam<Path> {};

TEST_P(Sha1Vectors, GiveThePublishedDigests) {
    detail::Sha1CompressFn fn = nullptr;
    switch (GetParam()) {
        case Path::Dispatched:
            // Sha1Compressor returns whichever function the dispatcher picked for this CPU.
            fn = detail::Sha1Compressor();
            break;
        case Path::Portable:
            fn = &detail::Sha1CompressPortable;
            break;
        case Path::ShaExtensions:
            // This is skipped rather than failed, so machines without the instructions still pass.
            if (!detail::CpuHasShaExtensions()) GTEST_SKIP() << "CPU has no SHA extensions";
            fn = &detail::Sha1CompressShaExt;
            break;
    }
    for (const auto& v : Vectors()) {
        EXPECT_EQ(Hex(detail::Sha1With(fn, v.message)), v.digest) << v.message.size() << " bytes";
    }
}

// The name generator gives readable test names instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(Paths, Sha1Vectors,
                         ::testing::Values(Path::Dispatched, Path::Portable, Path::ShaExtensions),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Path::Dispatched:
                                     return std::string("Dispatched");
                                 case Path::Portable:
                                     return std::string("Portable");
                                 default:
                                     return std::string("ShaExtensions");
                             }
                         });

TEST(Sha1, OneShotUsesTheDispatchedPath) {
    for (const auto& v : Vectors()) EXPECT_EQ(Hex(Sha1(v.message)), v.digest);
}

TEST(Sha1, BothPathsAgreeAcrossPaddingBoundaries) {
    if (!detail::CpuHasShaExtensions()) GTEST_SKIP() << "CPU has no SHA extensions";
    std::mt19937 rng(1);
    // Lengths 0 to 300 put the message end at every offset in a block, over several blocks.
    for (std::size_t n = 0; n <= 300; ++n) {
        const std::string m = test::RandomBytes(rng, n);
        EXPECT_EQ(detail::Sha1With(&detail::Sha1CompressPortable, m),
                  detail::Sha1With(&detail::Sha1CompressShaExt, m))
            << n;
    }
}

TEST(Sha1Hasher, PiecewiseUpdatesEqualTheOneShotDigest) {
    std::mt19937 rng(2);
    // Totals around 55, 56, 64 and 120 sit where the padding needs one more block or fits in the
    // same one.
    for (const std::size_t total : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        const std::string m = test::RandomBytes(rng, total);
        for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
            Sha1Hasher h;
            // The last piece is shorter when piece does not divide total.
            for (std::size_t i = 0; i < m.size(); i += piece)
                h.Update(m.data() + i, std::min(piece, m.size() - i));
            EXPECT_EQ(h.Final(), Sha1(m)) << total << " bytes in pieces of " << piece;
        }
    }
}

TEST(Sha1, EmptyViewWithoutDataIsTheEmptyMessage) {
    // A default string_view has a null pointer and length 0; it must still hash as the empty
    // message.
    EXPECT_EQ(Hex(Sha1(std::string_view())), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(Hex(detail::Sha1With(&detail::Sha1CompressPortable, std::string_view())),
              "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

TEST(Sha1Hasher, EmptyUpdatesChangeNothing) {
    Sha1Hasher h;
    // A null pointer with length 0 must leave the state untouched.
    h.Update(nullptr, 0);
    h.Update("ab", 2);
    h.Update(nullptr, 0);
    h.Update("c", 1);
    EXPECT_EQ(Hex(h.Final()), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
}  // namespace bm
