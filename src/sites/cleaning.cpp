#include "sites/cleaning.h"

#include <vector>

#include "platform/cp932.h"

namespace bm {
namespace {

bool IsControlOrSpace(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::size_t CharLength(std::string_view s, std::size_t i) {
    return (cp932::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

bool IsBlankChar(std::string_view ch) {
    return ch == " " || ch == cp932::kIdeographicSpace;
}

// Keeps the characters of `text` for which `drop` is false.
template <typename Drop>
std::string RemoveChars(std::string_view text, Drop drop) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = CharLength(text, i);
        const std::string_view ch = text.substr(i, len);
        if (!drop(ch)) out.append(ch);
        i += len;
    }
    return out;
}

}  // namespace

std::string Trim(std::string_view text) {
    // A trail byte is never below 0x40, so the ends can be cut byte by byte.
    std::size_t b = 0, e = text.size();
    while (b < e && IsControlOrSpace(text[b])) ++b;
    while (e > b && IsControlOrSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string TrimBlanks(std::string_view text) {
    const std::string t = Trim(text);
    const std::string_view s(t);
    // Character starts, so that trailing blanks are found without guessing
    // whether a 0x40 byte is a trail byte.
    std::vector<std::size_t> starts;
    starts.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) starts.push_back(i);
    auto charAt = [&](std::size_t k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : s.size();
        return s.substr(starts[k], end - starts[k]);
    };
    std::size_t first = 0, last = starts.size();
    while (first < last && IsBlankChar(charAt(first))) ++first;
    while (last > first && IsBlankChar(charAt(last - 1))) --last;
    if (first == last) return {};
    const std::size_t end = last < starts.size() ? starts[last] : s.size();
    return std::string(s.substr(starts[first], end - starts[first]));
}

std::string StripFieldBlanks(std::string_view text) {
    const std::string t = TrimBlanks(Trim(text));
    if (t.empty()) return {};
    return Trim(RemoveChars(TrimBlanks(t), IsBlankChar));
}

std::string StripFieldSeparators(std::string_view text) {
    const std::string t = TrimBlanks(Trim(text));
    if (t.empty()) return {};
    return Trim(RemoveChars(TrimBlanks(t), [](std::string_view ch) {
        return ch == "\t" || ch == " " || ch == "," || ch == "<" || ch == ">";
    }));
}

}  // namespace bm
