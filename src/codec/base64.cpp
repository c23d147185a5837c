// Base64: the standard encoder, and a lenient decoder that refuses only a
// length that is not a multiple of 4.
#include "codec/base64.h"

#include <array>
#include <cstdint>

namespace bm {
namespace {

// The standard Base64 alphabet: an index from 0 to 63 gives its character.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Letters, digits and "+" have their standard values; every other byte,
// "/" included (whose standard value it is anyway), counts as 63.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> t{};
    // Every entry is first set to 63, then the first 63 alphabet characters are overwritten; "/"
    // is never written, so it keeps 63 along with every foreign byte, "=" included.
    for (auto& v : t) v = 63;
    for (int i = 0; i < 63; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}
constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// The value is at most 63, so the shifts in TryBase64Decode never carry into a neighbouring
// six-bit field.
inline std::uint32_t Value(char c) {
    return kDecode[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    const std::size_t n = bytes.size();
    // The output is made at full length and filled with "=", so a short final group writes only
    // its data characters and the padding is already in place.
    std::string out((n + 2) / 3 * 4, '=');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, o += 4) {
        const std::uint32_t v =
            (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        // For "A" (0x41), v = 0x410000 gives indices 16 and 16, so the output is "QQ==".
        const std::uint32_t v = std::uint32_t{p[i]} << 16;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
    } else if (n - i == 2) {
        const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> TryBase64Decode(std::string_view text) {
    const std::size_t n = text.size();
    if (n % 4 != 0) return std::nullopt;
    if (n == 0) return std::string();
    // The last group decides the length: "xx=?" gives 1 byte, "xxx=" 2.
    const std::size_t lastBytes = text[n - 2] == '=' ? 1 : (text[n - 1] == '=' ? 2 : 3);
    // For "QUJDQQ==", n = 8 gives 8/4*3 - 3 + 1 = 4 bytes: "ABC" and then "A".
    std::string out(n / 4 * 3 - 3 + lastBytes, '\0');
    char* o = out.data();
    for (std::size_t i = 0; i < n; i += 4) {
        const std::uint32_t v = (Value(text[i]) << 18) | (Value(text[i + 1]) << 12) |
                                (Value(text[i + 2]) << 6) | Value(text[i + 3]);
        // Only the last group is cut short; an "=" inside an earlier group is decoded as the value
        // 63.
        const std::size_t take = i + 4 < n ? 3 : lastBytes;
        o[0] = static_cast<char>(v >> 16);
        if (take > 1) o[1] = static_cast<char>((v >> 8) & 0xff);
        if (take > 2) o[2] = static_cast<char>(v & 0xff);
        o += take;
    }
    return out;
}

std::string Base64Decode(std::string_view text) {
    auto out = TryBase64Decode(text);
    // Turns the nullopt for a bad length into the exception.
    if (!out) throw Base64FormatError();
    return std::move(*out);
}

}  // namespace bm
