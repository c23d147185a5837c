// The program's one rule for splitting comma texts into fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bm::store {

// Splits a text into tokens:
// - bytes 1 to 32 before the first token are skipped;
// - a token beginning with a double quote runs to the next double quote
//   that is not doubled ("" inside stands for one "); an unterminated
//   quoted token runs to the end of the text;
// - any other token runs to the next byte 0 to 32 or ","; double-byte
//   characters of code page 932 are stepped over whole;
// - after a token, bytes 1 to 32 are skipped; a "," is then skipped with the
//   bytes 1 to 32 after it, and a "," that is the last byte of the text
//   adds one empty token.
// So "a,,b" gives a, "", b; "a, b" and "a b" give a, b; "a," gives a, "".
// A NUL byte ends the text, as it ends a C string.
std::vector<std::string> SplitFields(std::string_view text);

}  // namespace bm::store
