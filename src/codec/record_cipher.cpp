// The record cipher: key = SHA-1 of the key text (Twofish-192, the 20-byte
// digest padded with four zero bytes), IV = E(zero block), 8-bit cipher
// feedback with no padding, Base64 for the stored text. The key schedule is
// made afresh on every call (once for a list decoded together) and wiped
// when the call ends.
#include "codec/record_cipher.h"

#include <cstdint>
#include <cstring>

#include "codec/base64.h"
#include "codec/twofish_core.h"
#include "codec/wipe.h"

namespace bm {
namespace {

class RecordCipher {
  public:
    explicit RecordCipher(std::string_view keyText) {
        Sha1Digest key = Sha1(keyText);
        twofish::ExpandKey(ks_, key.data(), key.size());
        SecureWipe(key.data(), key.size());
        const std::uint8_t zero[16] = {};
        twofish::EncryptBlock(ks_, zero, reg_);
        std::memcpy(iv_, reg_, sizeof iv_);
    }
    ~RecordCipher() {
        SecureWipe(&ks_, sizeof ks_);
        SecureWipe(reg_, sizeof reg_);
        SecureWipe(iv_, sizeof iv_);
    }
    RecordCipher(const RecordCipher&) = delete;
    RecordCipher& operator=(const RecordCipher&) = delete;

    std::string Encrypt(std::string_view plain) {
        std::string out(plain.size(), '\0');
        twofish::Cfb8Encrypt(ks_, reg_, reinterpret_cast<const std::uint8_t*>(plain.data()),
                             reinterpret_cast<std::uint8_t*>(out.data()), plain.size());
        return out;
    }
    std::string Decrypt(std::string_view cipher) {
        std::string out(cipher.size(), '\0');
        twofish::Cfb8Decrypt(ks_, reg_, reinterpret_cast<const std::uint8_t*>(cipher.data()),
                             reinterpret_cast<std::uint8_t*>(out.data()), cipher.size());
        return out;
    }
    // A message of its own: the feedback register starts again from the IV,
    // and the cipher is left as it was for the next message.
    std::string DecryptMessage(std::string_view cipher) const {
        std::uint8_t reg[16];
        std::memcpy(reg, iv_, sizeof reg);
        std::string out(cipher.size(), '\0');
        twofish::Cfb8Decrypt(ks_, reg, reinterpret_cast<const std::uint8_t*>(cipher.data()),
                             reinterpret_cast<std::uint8_t*>(out.data()), cipher.size());
        SecureWipe(reg, sizeof reg);
        return out;
    }

  private:
    twofish::KeySchedule ks_;
    std::uint8_t reg_[16];
    std::uint8_t iv_[16];
};

}  // namespace

Sha1Digest HashKeyText(std::string_view keyText) {
    return Sha1(keyText);
}

std::string EncryptRecordText(std::string_view keyText, std::string_view plain) {
    return RecordCipher(keyText).Encrypt(plain);
}

std::string DecryptRecordText(std::string_view keyText, std::string_view cipher) {
    return RecordCipher(keyText).Decrypt(cipher);
}

std::string EncodeText(std::string_view keyText, std::string_view recordText) {
    return Base64Encode(EncryptRecordText(keyText, recordText));
}

std::string DecodeText(std::string_view keyText, std::string_view storedValue) {
    return DecryptRecordText(keyText, Base64Decode(storedValue));
}

std::optional<std::string> TryDecodeText(std::string_view keyText, std::string_view storedValue) {
    const auto cipher = TryBase64Decode(storedValue);
    if (!cipher) return std::nullopt;
    return DecryptRecordText(keyText, *cipher);
}

std::vector<std::optional<std::string>> TryDecodeTexts(std::string_view keyText,
                                                       const std::vector<std::string>& storedValues) {
    std::vector<std::optional<std::string>> out;
    out.reserve(storedValues.size());
    if (storedValues.empty()) return out;
    const RecordCipher cipher(keyText);
    for (const std::string& value : storedValues) {
        if (const auto bytes = TryBase64Decode(value))
            out.emplace_back(cipher.DecryptMessage(*bytes));
        else
            out.emplace_back(std::nullopt);
    }
    return out;
}

}  // namespace bm
