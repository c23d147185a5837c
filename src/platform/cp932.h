// Text in code page 932 (Shift-JIS as Windows extends it).
//
// Inside the program every text is a byte string in code page 932, because
// every length, cut and limit counts bytes and the data file must read the
// same everywhere. These helpers convert at the edges and hold the few
// double-byte aware primitives the rules need.
#pragma once

#include <string>
#include <string_view>

namespace bm::cp932 {

// True for the first byte of a double-byte character (81-9F, E0-FC).
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Result of a conversion into code page 932.
struct Encoded {
    bool ok = false;
    std::string bytes;         // the converted text when ok
    char32_t badChar = 0;      // the first character code page 932 cannot hold
    std::size_t badIndex = 0;  // its index in characters (code points) of the input
    std::string error;         // a short English description when !ok

    explicit operator bool() const { return ok; }
};

// UTF-8 -> code page 932. Fails (never substitutes "?") on a character that
// the code page cannot hold and on malformed UTF-8.
Encoded FromUtf8(std::string_view utf8);

// Code page 932 -> UTF-8. Bytes that do not form a character become U+FFFD,
// so any byte string (a garbled decipherment, say) can still be shown.
std::string ToUtf8(std::string_view cp932);

// Length in characters: a lead byte and the byte after it count as one.
std::size_t CharCount(std::string_view cp932);

// Bytes in the longest beginning of `cp932` that is made of whole characters
// and holds at most `maxBytes` bytes: a cut there never splits a double-byte
// character.
std::size_t WholeCharBytes(std::string_view cp932, std::size_t maxBytes);

// The ideographic (full-width) space, 81 40.
inline constexpr std::string_view kIdeographicSpace = "\x81\x40";

}  // namespace bm::cp932
