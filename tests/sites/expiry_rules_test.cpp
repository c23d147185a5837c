// Which lines the site lists mark as expired or expiring.
#include "sites/expiry_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

// The empty-field marker handed to ClassifyExpiry; a field equal to it is treated as having no
// date.
constexpr std::string_view kMark = "---";

TEST(ExpiryRules, ClassifiesTheExpirationField) {
    // Every case is judged against this fixed day, so the expected day counts do not depend on
    // when the test runs.
    const CivilDate today{2026, 12, 12};
    struct Case {
        const char* field;
        ExpiryState want;
    };
    // Fields are YY/MM/DD with exactly two ASCII digits in each part; any other shape, or an
    // impossible date such as month 13 or 31 November, gives the default state. A past date is
    // expired with a count of 0, today up to 30 days ahead is soon with the days left, and 31 days
    // or more is not marked.
    const Case cases[] = {
        {"26/12/11", {ExpiryKind::kExpired, 0}},  // yesterday
        {"01/01/01", {ExpiryKind::kExpired, 0}},
        {"26/12/12", {ExpiryKind::kSoon, 0}},  // today: not yet past
        {"26/12/13", {ExpiryKind::kSoon, 1}},
        {"27/01/11", {ExpiryKind::kSoon, 30}},  // across the year's end
        {"27/01/12", {}},                       // 31 days
        {"99/12/31", {}},                       // never expires
        {"---", {}},                            // the empty-field marker
        {"", {}},
        {"garbage", {}},
        {"26/13/01", {}},
        {"26/00/10", {}},
        {"26/11/31", {}},
        {"2026/12/01", {}},
        {"26-12-01", {}},
        {"6/12/01", {}},
        {"26/1/01", {}},
        {" 26/12/01", {}},
        {"26/12/0a", {}},
        {"\x82\x51\x82\x55/12/01", {}},  // full-width digits
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyExpiry(c.field, kMark, today), c.want) << c.field;
}

TEST(ExpiryRules, LeapDays) {
    // Two-digit years fall in the 2000s: 28 becomes 2028 and 00 becomes 2000, so a leap day is
    // valid only in years the Gregorian rules make leap years.
    EXPECT_EQ(ParseExpiryDate("28/02/29"), (CivilDate{2028, 2, 29}));
    EXPECT_EQ(ParseExpiryDate("00/02/29"), (CivilDate{2000, 2, 29}));  // 2000 is a leap year
    EXPECT_FALSE(ParseExpiryDate("27/02/29"));
    // On 2028-02-01 the leap day is 28 days away; on 2028-03-01 it has passed.
    EXPECT_EQ(ClassifyExpiry("28/02/29", kMark, {2028, 2, 1}),
              (ExpiryState{ExpiryKind::kSoon, 28}));
    // The day after the leap day has passed it, so only the kind is checked, not the count.
    EXPECT_EQ(ClassifyExpiry("28/02/29", kMark, {2028, 3, 1}).kind, ExpiryKind::kExpired);
    // 28 February to 1 March is 2 days in 2028 because of the 29th, and 1 day in 2027, which has
    // none.
    EXPECT_EQ(ClassifyExpiry("28/03/01", kMark, {2028, 2, 28}),
              (ExpiryState{ExpiryKind::kSoon, 2}));
    EXPECT_EQ(ClassifyExpiry("27/03/01", kMark, {2027, 2, 28}),
              (ExpiryState{ExpiryKind::kSoon, 1}));
}

TEST(ExpiryRules, DaysBetweenDates) {
    // DaysBetween counts from the first date to the second, so it is negative when the second is
    // earlier. 2000 has 366 days as a leap year, and 2000-01-01 to 2099-12-31 spans 100 years with
    // 25 leap days, 36525 days, less the final day: 36524.
    EXPECT_EQ(DaysBetween({2026, 12, 12}, {2026, 12, 12}), 0);
    EXPECT_EQ(DaysBetween({2026, 12, 31}, {2027, 1, 1}), 1);
    EXPECT_EQ(DaysBetween({2027, 1, 1}, {2026, 12, 31}), -1);
    EXPECT_EQ(DaysBetween({2000, 1, 1}, {2001, 1, 1}), 366);
    EXPECT_EQ(DaysBetween({2001, 1, 1}, {2002, 1, 1}), 365);
    EXPECT_EQ(DaysBetween({2000, 1, 1}, {2099, 12, 31}), 36524);
}

}  // namespace
}  // namespace bm
