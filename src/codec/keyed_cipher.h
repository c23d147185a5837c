// The keyed text cipher: a byte string to printable text under a 16-bit key
// word and back. Used for the binding entries of the data file and for the
// program's own texts held enciphered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

// Every caller in the program passes this key word.
inline constexpr std::uint16_t kTextKeyWord = 41729;

std::string EncipherText(std::string_view plain, std::uint16_t keyWord);
// Never fails: any input yields some bytes. Characters outside the alphabet
// count as "A"; a lone character left over at the end (which EncipherText
// never produces) yields no byte.
std::string DecipherText(std::string_view cipher, std::uint16_t keyWord);

}  // namespace bm
