// The record cipher for stored site entries: SHA-1 of the key text as a
// Twofish-192 key, 8-bit cipher feedback from IV = E(0), Base64 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/sha1.h"

namespace bm {

Sha1Digest HashKeyText(std::string_view keyText);
std::string EncryptRecordText(std::string_view keyText, std::string_view plain);
std::string DecryptRecordText(std::string_view keyText, std::string_view cipher);

std::string EncodeText(std::string_view keyText, std::string_view recordText);
// Throws Base64FormatError for a stored value whose length is not a multiple of 4.
std::string DecodeText(std::string_view keyText, std::string_view storedValue);
// The same without the exception: nullopt for a value that is not Base64.
std::optional<std::string> TryDecodeText(std::string_view keyText, std::string_view storedValue);
// TryDecodeText for each stored value, in order, all under one key: the key
// schedule is made once for the lot, and each value is a message of its own
// (the feedback register starts from the IV for each).
std::vector<std::optional<std::string>> TryDecodeTexts(std::string_view keyText,
                                                       const std::vector<std::string>& storedValues);

}  // namespace bm
