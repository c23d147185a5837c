// Random words from four alphabets, drawn from the operating system's
// cryptographic random source with uniform selection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bm {

// Type 0: A-Z a-z 0-9 and "!#$%&@+-_*?=" (74); 1: A-Z a-z (52);
// 2: 0-9 (10); 3: A-Z a-z 0-9 (62). Any other type: empty alphabet.
std::string_view RandomAlphabet(int type);

// A word of count - 1 characters of the type's alphabet (count 1..256);
// empty for a count below 2 or a type without an alphabet.
std::string MakeRandomWord(int count, int type);

// Letters (type 1): the smallest multiple of 29 that is >= minLength, at least 29.
std::string MakeRandomText(std::size_t minLength);

}  // namespace bm
