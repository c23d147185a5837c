#include "store/machine_identity.h"

#include <array>

namespace bm::store {
namespace {

constexpr std::string_view kKeyAlphabet = "BCDFGHJKMPQRTVWXY2346789";
constexpr std::size_t kKeyOffset = 52;
constexpr std::size_t kKeyBytes = 15;
constexpr std::size_t kKeyLength = 29;

bool IsSeparatorByte(unsigned char c) {
    return c <= 32 || c == ',';
}

// Keeps a product value one item of the comma list inside "<" and ">".
std::string MendProductValue(std::string s) {
    for (auto& ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsSeparatorByte(c) || ch == '"' || ch == '<' || ch == '>') ch = '_';
    }
    return s;
}

}  // namespace

std::string DecodeProductKey(const std::vector<std::uint8_t>& digitalProductId) {
    if (digitalProductId.size() < kKeyOffset + kKeyBytes) return {};
    std::array<std::uint8_t, kKeyBytes> n{};
    for (std::size_t i = 0; i < kKeyBytes; ++i) n[i] = digitalProductId[kKeyOffset + i];

    std::string key(kKeyLength, '-');
    for (std::size_t p = kKeyLength; p-- > 0;) {
        if ((p + 1) % 6 == 0) continue;  // positions 5, 11, 17, 23 hold "-"
        // N = N div 24, from the most significant byte down, carrying the remainder.
        unsigned rem = 0;
        for (std::size_t i = kKeyBytes; i-- > 0;) {
            const unsigned cur = (rem << 8) | n[i];
            n[i] = static_cast<std::uint8_t>(cur / 24);
            rem = cur % 24;
        }
        key[p] = kKeyAlphabet[rem];
    }
    return key;
}

MachineIdentity ReadMachineIdentity(IdentitySource& source) {
    MachineIdentity id;
    id.loginName = source.LoginName();
    id.computerName = source.ComputerName();
    if (auto product = source.ReadProductValues()) {
        id.productName = MendProductValue(std::move(product->name));
        id.productId = MendProductValue(std::move(product->id));
        id.productKey = MendProductValue(DecodeProductKey(product->digitalProductId));
    }
    return id;
}

std::string MakeRecordKey(std::string_view computerName, std::string_view loginName) {
    std::string key;
    key.reserve(computerName.size() + loginName.size());
    key.append(computerName).append(loginName);
    for (auto& ch : key) {
        if (IsSeparatorByte(static_cast<unsigned char>(ch)) || ch == '^') ch = '_';
    }
    // Token 3 of the record text begins with the key; a quote there would
    // open a quoted token.
    if (!key.empty() && key.front() == '"') key.front() = '_';
    return key;
}

std::string IdentityReport(const MachineIdentity& current, const StoredBinding& stored) {
    std::string r = "@@00 ->>\r\n\r\nDPK>>";
    r += current.productKey;
    r += "     IniDPK>>";
    r += stored.productKey;
    r += "\r\n\r\nPN>>";
    r += current.productName;
    r += "    IniPN>>";
    r += stored.productName;
    r += "\r\n\r\nPID>>";
    r += current.productId;
    r += "     IniPID>>";
    r += stored.productId;
    return r;
}

IdentityCheck CheckIdentity(const MachineIdentity& current, const StoredBinding& stored) {
    IdentityCheck check;
    if (current.loginName != stored.loginName && current.computerName == stored.computerName) {
        check.otherLogin = true;
        return check;
    }
    if (current.loginName != stored.loginName || current.productKey != stored.productKey ||
        current.productName != stored.productName || current.productId != stored.productId) {
        check.showReport = true;
        check.report = IdentityReport(current, stored);
    }
    return check;
}

}  // namespace bm::store
