// Internals of the Twofish implementation, shared by the Twofish class, the
// record cipher and the tests. Not part of the public codec interface.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bm::twofish {

// "Full keying": the key-dependent S-boxes with the MDS matrix folded in, so
// that g(x) is four table lookups and three XORs.
struct KeySchedule {
    std::uint32_t sbox[4][256];
    std::uint32_t subkey[40];  // 0-3 input whitening, 4-7 output whitening, 8-39 rounds
};

// keyLen at most 32; shorter keys are padded with zero bytes to 16, 24 or 32.
void ExpandKey(KeySchedule& ks, const std::uint8_t* key, std::size_t keyLen);

void EncryptBlock(const KeySchedule& ks, const std::uint8_t in[16], std::uint8_t out[16]);
void DecryptBlock(const KeySchedule& ks, const std::uint8_t in[16], std::uint8_t out[16]);

// 8-bit cipher feedback over n bytes. reg is the 16-byte feedback register;
// it is advanced, so a stream may be processed in pieces. in and out may be
// the same buffer.
void Cfb8Encrypt(const KeySchedule& ks, std::uint8_t reg[16], const std::uint8_t* in,
                 std::uint8_t* out, std::size_t n);
void Cfb8Decrypt(const KeySchedule& ks, std::uint8_t reg[16], const std::uint8_t* in,
                 std::uint8_t* out, std::size_t n);

// The fixed permutations q0 and q1, for tests.
std::uint8_t Q0(std::uint8_t x);
std::uint8_t Q1(std::uint8_t x);

}  // namespace bm::twofish
