// Internals of the keyed text cipher, visible to the tests: the two halves
// (chain step and packing) can be checked on their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bm::detail {

// Chain step. In both directions the enciphered byte feeds the running key:
// the output byte when enciphering, the input byte when deciphering.
std::string ChainEncipher(std::string_view plain, std::uint16_t keyWord);
std::string ChainDecipher(std::string_view chained, std::uint16_t keyWord);

// Packing: 3 bytes -> 4 characters, least significant six bits first; a final
// group of 1 or 2 bytes gives 2 or 3 characters.
std::string PackBytes(std::string_view bytes);
// Unpacking: 4 characters -> 3 bytes, 3 -> 2, 2 -> 1. A lone trailing
// character cannot carry a whole byte and yields nothing. Characters outside
// the alphabet count as 0, like "A".
std::string UnpackText(std::string_view text);

}  // namespace bm::detail
