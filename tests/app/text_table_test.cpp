#include "app/text_table.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "codec/keyed_cipher.h"
#include "platform/qt_text.h"
#include "sites/split_fields.h"

namespace bm {
namespace {

TEST(TextTable, CaptionsCarryThePrefixAndMarksAreSingleCharacters) {
    TextTable t;
    t.TextInitialize(" ");
    t.DecodedTextInitialize();
    for (TextId id : {TextId::CaptionUserNameDefault, TextId::CaptionPasswordDefault, TextId::CaptionAuxDefault,
                      TextId::CaptionUrlDefault}) {
        ASSERT_GT(t.Bytes(id).size(), 1u);
        EXPECT_EQ(t.Bytes(id)[0], ' ');
        EXPECT_NE(t.Bytes(id)[1], ' ');
    }
    EXPECT_EQ(t.Bytes(TextId::FieldOpenMark1), "<");
    EXPECT_EQ(t.Bytes(TextId::FieldCloseMark1), ">");
    EXPECT_EQ(t.Bytes(TextId::FieldOpenMark2), "{");
    EXPECT_EQ(t.Bytes(TextId::FieldCloseMark2), "}");
    EXPECT_EQ(t.Text(TextId::NoPasswordMarker).size(), 5);
    EXPECT_EQ(t.Bytes(TextId::CsvHeaderText).find("Password"), 0u);
    EXPECT_EQ(t.Text(TextId::MsgListSaved), QStringLiteral("登録サイト一覧を保存しました。"));
}

TEST(TextTable, EmptyFieldMarkAndExampleKeepTheFieldInvariant) {
    TextTable t;
    t.DecodedTextInitialize();
    // A stored field never holds a separator and never begins with a quote;
    // each of these texts must stay one token.
    const std::string texts[] = {
        t.Bytes(TextId::EmptyFieldMark),          TextTable::DecipherNow(TextId::ExampleSiteName),
        TextTable::DecipherNow(TextId::ExampleUrl), TextTable::DecipherNow(TextId::ExampleId),
        TextTable::DecipherNow(TextId::ExampleAux), TextTable::DecipherNow(TextId::ExamplePassword),
        TextTable::DecipherNow(TextId::ExampleExpiration)};
    for (const auto& s : texts) {
        ASSERT_FALSE(s.empty());
        EXPECT_NE(s[0], '"');
        EXPECT_EQ(SplitFields(s).size(), 1u) << s;
    }
    EXPECT_EQ(TextTable::DecipherNow(TextId::SectionNameFirst), "Site");
    EXPECT_EQ(TextTable::DecipherNow(TextId::SectionNameSecond), "LK");
}

TEST(TextTable, TextsAreHeldEnciphered) {
    // No text of the table appears readable in the program's data.
    for (std::size_t i = 0; i < static_cast<std::size_t>(TextId::Count); ++i) {
        const std::string plain = TextTable::DecipherNow(static_cast<TextId>(i));
        EXPECT_EQ(EncipherText(plain, kTextKeyWord), kEncipheredTexts[i]) << kTextNames[i];
        if (plain.size() > 3) {
            EXPECT_EQ(std::string(kEncipheredTexts[i]).find(plain), std::string::npos);
        }
    }
}

TEST(TextTable, AMessageWritesAllItsDigitsInOneWidth) {
    // Numbers filled in (%1, %2) are half-width: a text that has one writes
    // no full-width digit of its own, and full-width digits go only with
    // other full-width digits.
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    const QRegularExpression fullWidth(QStringLiteral("[０-９]"));
    const QRegularExpression halfWidth(QStringLiteral("[0-9]"));
    for (std::size_t i = 0; i < static_cast<std::size_t>(TextId::Count); ++i) {
        QString text = fromCp932(TextTable::DecipherNow(static_cast<TextId>(i)));
        if (!text.contains(fullWidth)) continue;
        EXPECT_FALSE(text.contains(placeholder)) << kTextNames[i];
        EXPECT_FALSE(text.contains(halfWidth)) << kTextNames[i];
    }
}

}  // namespace
}  // namespace bm
