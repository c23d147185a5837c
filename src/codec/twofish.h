// The Twofish block cipher (128-bit blocks; 128-, 192- and 256-bit keys).
// Keys and blocks are in Twofish's own little-endian byte order. The key
// schedule and tables are wiped on destruction.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bm {

class Twofish {
public:
    // keyLen in bytes, at most 32; shorter keys are padded with zero bytes
    // to the next of 16, 24 or 32 (so a 20-byte key is Twofish-192).
    Twofish(const std::uint8_t* key, std::size_t keyLen);
    ~Twofish();
    Twofish(const Twofish&) = delete;
    Twofish& operator=(const Twofish&) = delete;

    void EncryptBlock(const std::uint8_t in[16], std::uint8_t out[16]) const;
    void DecryptBlock(const std::uint8_t in[16], std::uint8_t out[16]) const;

private:
    struct State;
    State* s_;  // heap so the 4 KiB tables can be wiped and freed
};

}  // namespace bm
