// Overwrites secrets with zeros in a way the optimizer cannot drop.
#pragma once

#include <cstddef>
#include <cstring>

namespace bm {

// A plain memset of memory that is never read again may be removed as a dead
// store. The empty asm statement takes the pointer and clobbers memory, so
// the compiler must assume the zeros are read and keep the memset (which
// stays a fast block fill, unlike a volatile byte loop).
inline void SecureWipe(void* p, std::size_t n) {
    if (n == 0) return;
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
}

}  // namespace bm
