// The Twofish block cipher (128-bit blocks; 128-, 192- and 256-bit keys).
// Keys and blocks are in Twofish's own little-endian byte order. The key
// schedule and tables are wiped on destruction.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bm {

class Twofish {
  public:
    // keyLen in bytes, at most 32 (a longer key is a caller error and
    // aborts); shorter keys are padded with zero bytes to the next of 16, 24
    // or 32 (so a 20-byte key is Twofish-192).
    Twofish(const std::uint8_t* key, std::size_t keyLen);
    ~Twofish();
    Twofish(const Twofish&) = delete;
    Twofish& operator=(const Twofish&) = delete;

    void EncryptBlock(const std::uint8_t in[16], std::uint8_t out[16]) const;
    void DecryptBlock(const std::uint8_t in[16], std::uint8_t out[16]) const;

    // 8-bit cipher feedback over n bytes: each byte is XORed with the first
    // byte of E(reg), and reg shifts left by one byte taking the enciphered
    // byte at its end. reg is advanced, so a stream may be processed in
    // pieces; in and out may be the same buffer.
    void Cfb8Encrypt(std::uint8_t reg[16], const std::uint8_t* in, std::uint8_t* out,
                     std::size_t n) const;
    void Cfb8Decrypt(std::uint8_t reg[16], const std::uint8_t* in, std::uint8_t* out,
                     std::size_t n) const;

  private:
    struct State;
    State* s_;  // heap so the 4 KiB tables can be wiped and freed
};

}  // namespace bm
