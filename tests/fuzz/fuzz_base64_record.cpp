// Base64Decode and the record cipher's DecodeText on arbitrary stored
// values, and both round trips.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/base64.h"
#include "codec/record_cipher.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    // Input is split at the byte 0xFF: first the stored value, then the key.
    fuzz::Parts parts{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::string_view value = parts.Next();
    // If the input has no 0xFF, or the 0xFF is its last byte, nothing is left for a key, so the
    // fixed record key is used.
    const std::string_view keyText = parts.data.empty() ? fuzz::kRecordKey : parts.Next();

    std::optional<std::string> decoded;
    try {
        decoded = Base64Decode(value);
        // A successful decode needs a length that is a multiple of 4 and gives at most 3 bytes per
        // 4 characters; for example, 8 characters give at most 6 bytes.
        FUZZ_CHECK(value.size() % 4 == 0);
        FUZZ_CHECK(decoded->size() <= value.size() / 4 * 3);
    } catch (const Base64FormatError&) {
        // A format error is allowed only for a bad length, so bad characters in a well-sized value
        // must not throw.
        FUZZ_CHECK(value.size() % 4 != 0);
    }
    FUZZ_CHECK(TryBase64Decode(value) == decoded);

    std::optional<std::string> plain;
    try {
        plain = DecodeText(keyText, value);
    } catch (const Base64FormatError&) {
    }
    FUZZ_CHECK(TryDecodeText(keyText, value) == plain);
    // A deciphered record keeps its Base64 length, so DecodeText can succeed only where
    // Base64Decode did.
    if (plain) FUZZ_CHECK(decoded && plain->size() == decoded->size());

    FUZZ_CHECK(Base64Decode(Base64Encode(value)) == value);
    FUZZ_CHECK(DecodeText(keyText, EncodeText(keyText, value)) == value);
    return 0;
}
