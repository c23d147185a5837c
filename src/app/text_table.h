// The program's texts, held enciphered in the program and deciphered by role.
#pragma once

#include <QString>
#include <array>
#include <string>

#include "app/text_table_data.h"

namespace bm {

class TextTable {
public:
    // Deciphers the four default captions (each behind `captionPrefix`).
    void TextInitialize(const std::string& captionPrefix);
    // Deciphers the other entries that are read at start.
    void DecodedTextInitialize();

    // An entry deciphered at start (empty before it).
    const std::string& Bytes(TextId id) const { return bytes_[static_cast<std::size_t>(id)]; }
    QString Text(TextId id) const;

    // Deciphers an entry now; for the texts used only where they are needed
    // (section names, the backup lead, the example entry).
    static std::string DecipherNow(TextId id);

private:
    std::array<std::string, static_cast<std::size_t>(TextId::Count)> bytes_;
};

}  // namespace bm
