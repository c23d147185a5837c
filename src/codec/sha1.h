// SHA-1 (FIPS 180-1). Working state is wiped when the digest is taken.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bm {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest Sha1(std::string_view data);

class Sha1Hasher {
  public:
    Sha1Hasher();
    ~Sha1Hasher();
    void Update(const void* data, std::size_t len);
    Sha1Digest Final();  // the hasher is wiped and must not be reused

  private:
    std::uint32_t h_[5];
    std::uint8_t buf_[64];
    std::size_t bufLen_;
    std::uint64_t totalLen_;
};

}  // namespace bm
