// Expiry warnings of the site lists: which lines carry a password expiry
// date that has passed or is near. Texts are code page 932 bytes.
#pragma once

#include <optional>
#include <string_view>

namespace bm {

struct CivilDate {
    int year = 2000;  // four digits
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    bool operator==(const CivilDate&) const = default;
};

// Lines that expire within this many days (today included) are marked.
inline constexpr int kExpirySoonDays = 30;

// The date of an expiration field written "yy/mm/dd" (two digits each,
// read as 20yy); nullopt for anything else, and for a day the calendar
// does not have (25/02/29).
std::optional<CivilDate> ParseExpiryDate(std::string_view field);

// Days from `from` to `to` (negative when `to` is earlier).
int DaysBetween(const CivilDate& from, const CivilDate& to);

enum class ExpiryKind { kNone, kSoon, kExpired };
struct ExpiryState {
    ExpiryKind kind = ExpiryKind::kNone;
    int daysLeft = 0;  // for kSoon: 0 (expires today) to kExpirySoonDays
    bool operator==(const ExpiryState&) const = default;
};

// What the expiration field of a line says on `today`. "99/12/31" (never),
// the empty-field marker and anything that is not a date are kNone.
ExpiryState ClassifyExpiry(std::string_view field, std::string_view emptyFieldMark,
                           const CivilDate& today);

}  // namespace bm
