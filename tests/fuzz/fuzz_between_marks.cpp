// The text-between-marks reader on arbitrary text and marks. What it finds
// lies in the text between the marks, and a mark never starts on the
// trail byte of a double-byte character.
// Input: open mark, 0xFF, close mark, 0xFF, text.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/cp932.h"
#include "sites/entry_rules.h"
#include "store/data_file.h"

namespace {

// True when byte `pos` of `text` begins a character of code page 932.
bool StartsCharacter(std::string_view text, std::size_t pos) {
    std::size_t i = 0;
    while (i < pos) {
        i += (bm::cp932::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
                 ? 2
                 : 1;
    }
    return i == pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    fuzz::Parts parts{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::string_view open = parts.Next();
    const std::string_view close = parts.Next();
    const std::string_view text = parts.data;

    const store::MarkedText m = store::FindBetweenMarks(text, open, close);
    const std::string between = store::TextBetweenMarks(text, open, close);
    if (!m.found) {
        FUZZ_CHECK(m.text.empty());
        FUZZ_CHECK(between.empty());
        return 0;
    }
    FUZZ_CHECK(between == m.text);
    FUZZ_CHECK(m.end <= text.size());
    FUZZ_CHECK(m.end >= open.size() + m.text.size() + close.size());
    const std::size_t closeAt = m.end - close.size();
    const std::size_t textAt = closeAt - m.text.size();
    const std::size_t openAt = textAt - open.size();
    FUZZ_CHECK(text.substr(openAt, open.size()) == open);
    FUZZ_CHECK(text.substr(textAt, m.text.size()) == m.text);
    FUZZ_CHECK(text.substr(closeAt, close.size()) == close);
    FUZZ_CHECK(StartsCharacter(text, openAt));
    // Marks made of whole characters (as every mark of the program is) end
    // on a character boundary, so the closing mark is aligned too. A mark
    // that ends in a lone lead byte swallows half of the next character.
    if (IsCodePageText(open)) FUZZ_CHECK(StartsCharacter(text, closeAt));

    // Searching on from where the first hit ended stays inside the text.
    const store::MarkedText next = store::FindBetweenMarks(text, open, close, m.end);
    if (next.found) FUZZ_CHECK(next.end > m.end && next.end <= text.size());
    return 0;
}
