/*
 * Fills a table of byte strings, indexed by TextId, by deciphering the enciphered entries under
 * kTextKeyWord. TextInitialize fills the four captions, each behind a prefix.
 * DecodedTextInitialize fills two ranges of the enum. Every other entry stays empty, so Bytes
 * returns an empty string for it and for any entry read before its initializer ran; DecipherNow
 * reads such entries on demand.
 */
#include "app/text_table.h"

#include "codec/keyed_cipher.h"
#include "platform/qt_text.h"

namespace bm {

namespace {
// The captions are stored at their own enum positions, so their order in this list does not
// matter.
constexpr TextId kCaptions[] = {TextId::CaptionUserNameDefault, TextId::CaptionPasswordDefault,
                                TextId::CaptionAuxDefault, TextId::CaptionUrlDefault};
// Entries deciphered at start after the captions.
constexpr TextId kFirstDecoded = TextId::EmptyFieldMark;
// The bounds are inclusive: every TextId between these two is deciphered at start.
constexpr TextId kLastDecoded = TextId::FieldCloseMark2;
}  // namespace

std::string TextTable::DecipherNow(TextId id) {
    // Each entry is found by the enum's numeric value, so kEncipheredTexts must list the texts in
    // TextId order.
    return DecipherText(kEncipheredTexts[static_cast<std::size_t>(id)], kTextKeyWord);
}

void TextTable::TextInitialize(const std::string& captionPrefix) {
    for (TextId id : kCaptions) bytes_[static_cast<std::size_t>(id)] = captionPrefix + DecipherNow(id);
}

void TextTable::DecodedTextInitialize() {
    for (auto i = static_cast<std::size_t>(kFirstDecoded); i <= static_cast<std::size_t>(kLastDecoded); ++i)
        bytes_[i] = DecipherNow(static_cast<TextId>(i));
    // Texts of this program's own checks are deciphered at start too.
    for (auto i = static_cast<std::size_t>(TextId::MsgFieldHasSeparator);
         i < static_cast<std::size_t>(TextId::Count); ++i)
        bytes_[i] = DecipherNow(static_cast<TextId>(i));
}

QString TextTable::Text(TextId id) const {
    return fromCp932(Bytes(id));
}

}  // namespace bm
