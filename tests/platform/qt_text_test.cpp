/*
 * Converts mixed Japanese text to CP932 and back unchanged, and checks that text holding an emoji
 * is refused with that character reported.
 */
#include "platform/qt_text.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(QtText, RoundTripAndRefusal) {
    const QString jp = QStringLiteral("楽市楽座ショッピング ﾊﾟｽﾜｰﾄﾞ　x");
    const auto bytes = toCp932(jp);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(fromCp932(*bytes), jp);

    QString bad;
    EXPECT_FALSE(toCp932(QStringLiteral("pass😀word"), &bad).has_value());
    EXPECT_EQ(bad, QStringLiteral("😀"));
}

}  // namespace
}  // namespace bm
