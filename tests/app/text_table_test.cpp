#include "app/text_table.h"

#include <gtest/gtest.h>

#include "codec/keyed_cipher.h"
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

}  // namespace
}  // namespace bm
