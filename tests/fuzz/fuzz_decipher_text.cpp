// DecipherText on arbitrary cipher text under an arbitrary key word, and the
// round trip through EncipherText.
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/keyed_cipher.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    if (size < 2) return 0;
    const auto keyWord = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::string plain = DecipherText(bytes, keyWord);
    FUZZ_CHECK(plain.size() <= bytes.size());
    (void)DecipherText(bytes, kTextKeyWord);

    const std::string cipher = EncipherText(bytes, keyWord);
    FUZZ_CHECK(DecipherText(cipher, keyWord) == bytes);
    return 0;
}
