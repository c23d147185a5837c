// The keyed text cipher. Enciphering runs the chain step, then packs the
// bytes into characters; deciphering unpacks, then runs the chain step.
#include "codec/keyed_cipher.h"

#include <array>

#include "codec/keyed_cipher_detail.h"

namespace bm {
namespace {

// The same 64 characters as Base64, but PackBytes takes the six-bit groups from the least
// significant end.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte that is not an alphabet character decodes to 0, like "A".
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> t{};
    // Unlike the Base64 table, the entries left unset stay 0 from the value-initialised array.
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}
constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// k = ((k + c) * 83788 + 79426) mod 65536, with c the enciphered byte.
inline std::uint16_t NextKey(std::uint16_t k, std::uint8_t c) {
    // Computed in 32 bits and then cut to 16. Unsigned wrap-around modulo 2^32 leaves the low 16
    // bits the same as exact arithmetic modulo 65536. For example, k = 0 and c = 0 give 79426 -
    // 65536 = 13890.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(k) + c) * 83788u + 79426u);
}

}  // namespace

namespace detail {

std::string ChainEncipher(std::string_view plain, std::uint16_t keyWord) {
    std::string out(plain.size(), '\0');
    std::uint16_t k = keyWord;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Only the high byte of the running key masks each byte.
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) ^ (k >> 8));
        out[i] = static_cast<char>(c);
        // The key advances on the enciphered byte c. ChainDecipher reads that same byte as its
        // input, so the two keys stay in step.
        k = NextKey(k, c);
    }
    return out;
}

std::string ChainDecipher(std::string_view chained, std::uint16_t keyWord) {
    std::string out(chained.size(), '\0');
    std::uint16_t k = keyWord;
    for (std::size_t i = 0; i < chained.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(chained[i]);
        out[i] = static_cast<char>(c ^ (k >> 8));
        k = NextKey(k, c);
    }
    return out;
}

std::string PackBytes(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::string out;
    out.reserve(n / 3 * 4 + 3);
    for (std::size_t i = 0; i < n; i += 3) {
        // len is 3 for every group except possibly the last one, which has 1 or 2 bytes.
        const std::size_t len = n - i < 3 ? n - i : 3;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < len; ++j)
            v |= std::uint32_t{static_cast<std::uint8_t>(bytes[i + j])} << (8 * j);
        // 1 byte -> 2 characters, 2 -> 3, 3 -> 4.
        for (std::size_t j = 0; j <= len; ++j) out.push_back(kAlphabet[(v >> (6 * j)) & 63]);
    }
    return out;
}

std::string UnpackText(std::string_view text) {
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n / 4 * 3 + 2);
    for (std::size_t i = 0; i < n; i += 4) {
        // len is 4 for every group except possibly the last one.
        const std::size_t len = n - i < 4 ? n - i : 4;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < len; ++j)
            v |= std::uint32_t{kDecode[static_cast<std::uint8_t>(text[i + j])]} << (6 * j);
        // 4 characters -> 3 bytes, 3 -> 2, 2 -> 1, a lone character -> none.
        for (std::size_t j = 0; j + 1 < len; ++j)
            out.push_back(static_cast<char>((v >> (8 * j)) & 0xff));
    }
    return out;
}

}  // namespace detail

std::string EncipherText(std::string_view plain, std::uint16_t keyWord) {
    // Chains first, then packs; DecipherText undoes the two steps in reverse order.
    return detail::PackBytes(detail::ChainEncipher(plain, keyWord));
}

std::string DecipherText(std::string_view cipher, std::uint16_t keyWord) {
    return detail::ChainDecipher(detail::UnpackText(cipher), keyWord);
}

}  // namespace bm
