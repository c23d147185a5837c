// The machine identity on Linux.
//
// - login name: the effective user's passwd entry;
// - computer name: the host name, cut to 15 bytes;
// - host address: the first IPv4 address the own host name resolves to;
// - product name: PRETTY_NAME of os-release ("Linux" when it has none);
// - product ID: the machine ID;
// - DigitalProductId: 164 bytes, zero but for bytes 52 to 66, which are the
//   first 15 bytes of SHA-1 of the machine ID; so the product key decoded
//   from it is stable on one machine and differs between machines.
//
// Texts go out in code page 932; a UTF-8 text the code page cannot hold
// keeps its ASCII bytes and has every other byte replaced by "_".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/identity.h"

namespace bm {

class LinuxIdentitySource : public IdentitySource {
  public:
    // Paths may be replaced for tests. An empty fallback is not tried.
    explicit LinuxIdentitySource(std::string osReleasePath = "/etc/os-release",
                                 std::string machineIdPath = "/etc/machine-id",
                                 std::string osReleaseFallback = "/usr/lib/os-release",
                                 std::string machineIdFallback = "/var/lib/dbus/machine-id");

    std::string LoginName() override;
    std::string ComputerName() override;
    std::string HostAddress() override;
    // nullopt when neither os-release nor a machine ID can be read. Without
    // a machine ID the ID is empty and the byte array too (no product key).
    std::optional<ProductValues> ReadProductValues() override;

    static constexpr std::size_t kComputerNameMax = 15;
    static constexpr std::size_t kProductNameMax = 64;
    static constexpr std::size_t kDigitalProductIdSize = 164;

    // PRETTY_NAME of an os-release text, unquoted; nullopt when absent.
    static std::optional<std::string> PrettyName(const std::string& osRelease);
    // The DigitalProductId-shaped array for a machine ID.
    static std::vector<std::uint8_t> DigitalProductIdFor(const std::string& machineId);

  private:
    std::string osReleasePath_;
    std::string machineIdPath_;
    std::string osReleaseFallback_;
    std::string machineIdFallback_;
};

}  // namespace bm
