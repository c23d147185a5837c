#include "store/split_fields.h"

#include "platform/cp932.h"

namespace bm::store {
namespace {

bool IsSpaceOrControl(unsigned char c) {
    return c >= 1 && c <= 32;
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);

    std::vector<std::string> tokens;
    const std::size_t n = text.size();
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto skipBlanks = [&](std::size_t& i) {
        while (i < n && IsSpaceOrControl(at(i))) ++i;
    };
    // One character forward: a lead byte takes its trail byte along.
    auto step = [&](std::size_t i) {
        return (cp932::IsLeadByte(at(i)) && i + 1 < n) ? i + 2 : i + 1;
    };

    std::size_t i = 0;
    skipBlanks(i);
    while (i < n) {
        std::string token;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        token += '"';
                        i += 2;
                        continue;
                    }
                    ++i;  // the closing quote
                    break;
                }
                const std::size_t next = step(i);
                token.append(text.substr(i, next - i));
                i = next;
            }
        } else {
            const std::size_t start = i;
            while (i < n && at(i) > 32 && text[i] != ',') i = step(i);
            token.assign(text.substr(start, i - start));
        }
        tokens.push_back(std::move(token));
        skipBlanks(i);
        if (i < n && text[i] == ',') {
            if (i + 1 == n) tokens.emplace_back();
            ++i;
            skipBlanks(i);
        }
    }
    return tokens;
}

}  // namespace bm::store
