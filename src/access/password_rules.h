// Rules of the program's own two passwords (logon and take-out), without a
// window: how a typed entry is cleaned and compared, and which new passwords
// are accepted. Every text is code page 932 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bm::access {

// A new password must hold at least this many bytes.
inline constexpr std::size_t kMinPasswordBytes = 5;
// ... and at most this many: a binding entry keeps only its first 300 bytes,
// and the marks after the password (and the file stamp after the take-out
// password) must stay inside them, or the password would be lost on reading.
inline constexpr std::size_t kMaxPasswordBytes = 200;

// The logon entry as it is compared: bytes 0-32 trimmed at both ends, then
// every ASCII space removed wherever it stands. Interior control characters
// and full-width spaces stay.
std::string CleanLogonEntry(std::string_view entry);

// Lower case of code page 932 text: every letter of the code page that has
// a small letter in it becomes that small letter: ASCII A-Z, the full-width
// Latin, Greek and Cyrillic capitals and the Roman numerals (whose small
// forms, held twice in the code page, all become FA 40-49). Every other
// character, double-byte or not, is left as it is; the second byte of a
// double-byte character is never taken for an ASCII letter.
std::string LowerCp932(std::string_view text);

// True when the entry opens the list: byte-for-byte equal, or, with
// `lowercase`, equal after LowerCp932 of both sides.
bool LogonEntryMatches(std::string_view stored, std::string_view entered, bool lowercase);

// Outcome of the checks on a new password typed twice (both already
// cleaned), in the order they are made.
enum class NewPasswordCheck {
    FirstEmpty,   // silent stop
    SecondEmpty,  // silent stop
    Mismatch,
    TooShort,
    TooLong,
    Reserved,  // the text the data file holds for "no password"
    Ok,
};
NewPasswordCheck CheckNewPassword(std::string_view first, std::string_view second,
                                  std::string_view noPasswordMarker);

// The answer to the take-out prompt as it is compared: bytes 0-32 trimmed
// at both ends (interior blanks stay).
std::string TrimControlAndBlanks(std::string_view text);

// True when a trimmed answer to the take-out prompt is long enough. Counts
// bytes, like CheckNewPassword, so every password that can be set can also
// be typed at the prompt.
inline bool LongEnoughAnswer(std::string_view trimmed) {
    return trimmed.size() >= kMinPasswordBytes;
}

}  // namespace bm::access
