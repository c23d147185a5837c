// Field cleaning of the register and input tabs.
//
// Texts are code page 932 bytes. Blanks are the ASCII space and the
// ideographic space (81 40); the cleaning works character by character, so
// a double-byte character whose trail byte happens to be 0x40 ("@") or
// 0x5C ("\") is never taken apart.
#pragma once

#include <string>
#include <string_view>

namespace bm {

// Removes the bytes of code 0 to 32 at both ends.
std::string Trim(std::string_view text);

// Trim, then removes every leading and trailing ASCII or ideographic space.
// Interior blanks stay; a text of blanks only becomes empty.
std::string TrimBlanks(std::string_view text);

// Cleaning of add: TrimBlanks, then every ASCII and ideographic space
// anywhere is removed, then Trim.
std::string StripFieldBlanks(std::string_view text);

// Cleaning of change: TrimBlanks, then every tab, ASCII space, ",", "<" and
// ">" anywhere is removed, then Trim. Ideographic spaces inside stay.
std::string StripFieldSeparators(std::string_view text);

}  // namespace bm
