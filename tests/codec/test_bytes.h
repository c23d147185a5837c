// Small helpers shared by the codec tests: hex text and random bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bm::test {

// Reads pairs of hex digits of either case into bytes; an odd trailing digit is ignored.
inline std::string FromHex(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        // Anything that is not 0-9 or a-f is taken as an uppercase A-F digit.
        return c - 'A' + 10;
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return out;
}

// Two uppercase digits per byte, matching the uppercase digests and tables in the tests.
inline std::string ToHex(const void* data, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

inline std::string ToHex(std::string_view s) {
    return ToHex(s.data(), s.size());
}

inline std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Random bytes of every value, 0 and 128-255 included.
inline std::string RandomBytes(std::mt19937& rng, std::size_t n) {
    // The distribution is over int because uniform_int_distribution is not defined for char types;
    // each value from 0 to 255 is cast to char.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(byte(rng));
    return out;
}

}  // namespace bm::test
