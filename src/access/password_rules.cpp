#include "access/password_rules.h"

#include "platform/cp932.h"

namespace bm::access {

namespace {
bool IsTrimmed(unsigned char b) {
    return b <= 0x20;
}
}  // namespace

std::string TrimControlAndBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmed(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsTrimmed(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string CleanLogonEntry(std::string_view entry) {
    // A space (20) is never the second byte of a double-byte character, so
    // removing it byte-wise cannot split a character.
    const std::string trimmed = TrimControlAndBlanks(entry);
    std::string out;
    out.reserve(trimmed.size());
    for (char c : trimmed)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string LowerCp932(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (cp932::IsLeadByte(b) && i + 1 < out.size()) {
            const auto t = static_cast<unsigned char>(out[i + 1]);
            if (b == 0x82 && t >= 0x60 && t <= 0x79) out[i + 1] = static_cast<char>(t + 0x21);
            i += 2;
            continue;
        }
        if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + ('a' - 'A'));
        ++i;
    }
    return out;
}

bool LogonEntryMatches(std::string_view stored, std::string_view entered, bool lowercase) {
    if (!lowercase) return stored == entered;
    return LowerCp932(stored) == LowerCp932(entered);
}

NewPasswordCheck CheckNewPassword(std::string_view first, std::string_view second,
                                  std::string_view noPasswordMarker) {
    if (first.empty()) return NewPasswordCheck::FirstEmpty;
    if (second.empty()) return NewPasswordCheck::SecondEmpty;
    if (first != second) return NewPasswordCheck::Mismatch;
    if (first.size() < kMinPasswordBytes) return NewPasswordCheck::TooShort;
    if (first.size() > kMaxPasswordBytes) return NewPasswordCheck::TooLong;
    // Stored, it would read back as "no password".
    if (!noPasswordMarker.empty() && first == noPasswordMarker) return NewPasswordCheck::Reserved;
    return NewPasswordCheck::Ok;
}

}  // namespace bm::access
