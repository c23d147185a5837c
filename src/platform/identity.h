// Where the machine identity comes from: the login, the computer, and the
// operating system's product values. The store reads these through this
// interface so tests can play another computer or another login.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bm {

// The operating system's product values: a product name, a product ID and
// a DigitalProductId-shaped byte array (the product key is decoded from
// bytes 52 to 66 of it).
struct ProductValues {
    std::string name;
    std::string id;
    std::vector<std::uint8_t> digitalProductId;
};

class IdentitySource {
public:
    virtual ~IdentitySource() = default;
    virtual std::string LoginName() = 0;     // empty when it cannot be read
    virtual std::string ComputerName() = 0;  // at most 15 bytes; empty when unknown
    virtual std::string HostAddress() = 0;   // dotted decimal; empty when unresolved
    virtual std::optional<ProductValues> ReadProductValues() = 0;
};

}  // namespace bm
