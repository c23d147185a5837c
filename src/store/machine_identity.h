// The machine identity: reading it, the product key, the record key, and the
// check made at start against the identity stored in the data file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/identity.h"
#include "store/data_file.h"

namespace bm::store {

// Decodes the 29-character product key from bytes 52 to 66 of a
// DigitalProductId-shaped array (little-endian, base 24 over
// "BCDFGHJKMPQRTVWXY2346789", "-" every five characters). All zero gives
// "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB". An array shorter than 67 bytes holds no
// key: the result is empty.
std::string DecodeProductKey(const std::vector<std::uint8_t>& digitalProductId);

// Reads the identity once (the host address is not read here: only the
// hidden information panel shows it). Blanks in the product name become "_". Each
// product value (key, name, ID) is further kept readable inside binding
// entry 3: every other byte 0 to 32, ",", a double quote, "<" and ">"
// becomes "_" too, because the entry is read back as a comma list between
// "<" and ">". Product values that cannot be read are empty.
MachineIdentity ReadMachineIdentity(IdentitySource& source);

// The key text of the record cipher: computer name followed by login name,
// with every byte 0 to 32, "," and "^" replaced by "_" (and a double quote
// in front as well), so that the key stays one token of the stored record
// text and the "^" before the file stamp stays the first one.
std::string MakeRecordKey(std::string_view computerName, std::string_view loginName);

struct IdentityCheck {
    // Another login on the same computer: tell the user (the other-login
    // message) and end the program; no report then.
    bool otherLogin = false;
    // Login name, product key, product name or product ID differ: show
    // `report` in the plain box; the start goes on.
    bool showReport = false;
    std::string report;
};

IdentityCheck CheckIdentity(const MachineIdentity& current, const StoredBinding& stored);

// The report text shown when the identity differs from the stored one.
std::string IdentityReport(const MachineIdentity& current, const StoredBinding& stored);

}  // namespace bm::store
