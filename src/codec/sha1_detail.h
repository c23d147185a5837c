// Internals of SHA-1, visible to the tests so that both compression paths
// (portable and the CPU's SHA instructions) can be checked on any machine
// that has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codec/sha1.h"

namespace bm::detail {

// Runs the compression function over nblocks consecutive 64-byte blocks.
using Sha1CompressFn = void (*)(std::uint32_t state[5], const std::uint8_t* blocks,
                                std::size_t nblocks);

void Sha1CompressPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t nblocks);

// True when the CPU has the SHA extensions (and SSSE3/SSE4.1 they need here).
bool CpuHasShaExtensions();

// Only to be called when CpuHasShaExtensions() is true.
void Sha1CompressShaExt(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t nblocks);

// The compression function chosen for this CPU, decided once.
Sha1CompressFn Sha1Compressor();

// One-shot digest through the given compression function.
Sha1Digest Sha1With(Sha1CompressFn compress, std::string_view data);

}  // namespace bm::detail
