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

namespace {

// The capitals of code page 932 that have a small letter in it, as runs of
// consecutive second bytes under one lead byte, and where their small
// letters begin. Roman numerals have two codes each (NEC 87 54-5D, IBM
// FA 4A-53) and their small forms two as well (EE EF-F8, FA 40-49); every
// one of them folds to FA 40-49, the code that text typed here gets.
struct FoldRun {
    unsigned char lead, first, last;  // capitals: lead, first..last
    unsigned char toLead, toFirst;    // small letter of `first`
};
constexpr FoldRun kFoldRuns[] = {
    {0x82, 0x60, 0x79, 0x82, 0x81},  // Ａ-Ｚ -> ａ-ｚ
    {0x83, 0x9F, 0xB6, 0x83, 0xBF},  // Α-Ω -> α-ω
    {0x84, 0x40, 0x4E, 0x84, 0x70},  // А-Н -> а-н
    {0x84, 0x4F, 0x60, 0x84, 0x80},  // О-Я -> о-я (84 7F is no character)
    {0x87, 0x54, 0x5D, 0xFA, 0x40},  // Ⅰ-Ⅹ (NEC) -> ⅰ-ⅹ
    {0xFA, 0x4A, 0x53, 0xFA, 0x40},  // Ⅰ-Ⅹ (IBM) -> ⅰ-ⅹ
    {0xEE, 0xEF, 0xF8, 0xFA, 0x40},  // ⅰ-ⅹ (NEC-selected IBM) -> the same letters' IBM code
};

}  // namespace

std::string LowerCp932(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (cp932::IsLeadByte(b) && i + 1 < out.size()) {
            const auto t = static_cast<unsigned char>(out[i + 1]);
            for (const FoldRun& run : kFoldRuns) {
                if (b != run.lead || t < run.first || t > run.last) continue;
                out[i] = static_cast<char>(run.toLead);
                out[i + 1] = static_cast<char>(run.toFirst + (t - run.first));
                break;
            }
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
