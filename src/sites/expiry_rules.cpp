/*
 * Reads the "yy/mm/dd" expiration field and tells how far its date lies from today.
 * ParseExpiryDate checks the shape and the calendar, DaysBetween turns both dates into day counts
 * and subtracts them, and ClassifyExpiry chooses the state from that difference.
 */
#include "sites/expiry_rules.h"

namespace bm {
namespace {

constexpr std::string_view kNeverExpires = "99/12/31";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int TwoDigitsAt(std::string_view s, std::size_t i) {
    return (s[i] - '0') * 10 + (s[i + 1] - '0');
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; ParseExpiryDate tests that before it calls here.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(const CivilDate& d) {
    // Counting years from March puts the leap day last; for 1970-01-01 the steps give y 1969, era
    // 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (d.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long>(era) * 146097 + doe - 719468;
}

}  // namespace

std::optional<CivilDate> ParseExpiryDate(std::string_view field) {
    if (field.size() != 8 || field[2] != '/' || field[5] != '/') return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        if (!IsDigit(field[i])) return std::nullopt;
    CivilDate d{2000 + TwoDigitsAt(field, 0), TwoDigitsAt(field, 3), TwoDigitsAt(field, 6)};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

int DaysBetween(const CivilDate& from, const CivilDate& to) {
    return static_cast<int>(DaysFromCivil(to) - DaysFromCivil(from));
}

ExpiryState ClassifyExpiry(std::string_view field, std::string_view emptyFieldMark,
                           const CivilDate& today) {
    if (field == kNeverExpires || field == emptyFieldMark) return {};
    const std::optional<CivilDate> date = ParseExpiryDate(field);
    if (!date) return {};
    const int days = DaysBetween(today, *date);
    // With today 2025-01-01, "24/12/31" gives -1 days and kExpired; "25/01/01" is kSoon with 0
    // days; "25/01/31" (30 days) is still kSoon; "25/02/01" (31 days) is kNone.
    if (days < 0) return {ExpiryKind::kExpired, 0};
    if (days <= kExpirySoonDays) return {ExpiryKind::kSoon, days};
    return {};
}

}  // namespace bm
