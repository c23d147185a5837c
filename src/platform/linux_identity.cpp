/*
 * Supplies the machine identity on Linux from the effective user's passwd entry, the host name and
 * its IPv4 resolution, and the os-release and machine-id files. Every text passes through
 * ToProgramText, so it comes out as code page 932 bytes, and CutCp932 trims names to their byte
 * limits without splitting a double-byte character. ReadProductValues reads each file with its
 * fallback, takes the product name from PrettyName and builds the byte array from the trimmed
 * machine ID through DigitalProductIdFor. The only state is the four paths fixed at construction,
 * so the methods may be called in any order.
 */
#include "platform/linux_identity.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "codec/sha1.h"
#include "platform/cp932.h"
#include "platform/files.h"

namespace bm {
namespace {

// The digest bytes land at offsets 52 to 66 of the array; SHA-1 gives 20 bytes, so 15 always fit.
constexpr std::size_t kProductKeyOffset = 52;
constexpr std::size_t kProductKeyBytes = 15;

// Only space, tab, CR and LF are stripped, from both ends; " abc\n" gives "abc", and an all-blank
// input gives "".
std::string TrimAscii(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// UTF-8 from the system to code page 932; what the code page cannot hold
// keeps the ASCII bytes and turns the rest into "_", so the value stays
// stable between runs.
std::string ToProgramText(const std::string& utf8) {
    // The fallback works per byte, so a two-byte UTF-8 character such as "é" becomes "__".
    if (auto enc = cp932::FromUtf8(utf8)) return enc.bytes;
    std::string out = utf8;
    for (auto& ch : out) {
        if (static_cast<unsigned char>(ch) >= 0x80) ch = '_';
    }
    return out;
}

// Cut to at most `max` bytes without splitting a double-byte character.
std::string CutCp932(std::string s, std::size_t max) {
    // Example with max 3 and a lead byte at index 2: i=0 and i=1 step by 1, then 2+2>3 breaks, so
    // the text is cut to 2 bytes. A lead byte that is the last byte of the text counts as 1 wide.
    if (s.size() <= max) return s;
    std::size_t i = 0;
    while (i < max) {
        const std::size_t w =
            (cp932::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
        if (i + w > max) break;
        i += w;
    }
    s.resize(i);
    return s;
}

// The fallback is tried only when the first read fails; an empty but readable first file is
// returned as it is.
std::optional<std::string> ReadFirst(const std::string& path, const std::string& fallback) {
    if (auto bytes = files::ReadFile(path)) return bytes;
    if (!fallback.empty()) return files::ReadFile(fallback);
    return std::nullopt;
}

// One byte less than the buffer is passed, so the zeroed last byte keeps the name terminated even
// if it is truncated.
std::string OwnHostName() {
    char buf[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return std::string(buf);
}

}  // namespace

LinuxIdentitySource::LinuxIdentitySource(std::string osReleasePath, std::string machineIdPath,
                                         std::string osReleaseFallback,
                                         std::string machineIdFallback)
    : osReleasePath_(std::move(osReleasePath)),
      machineIdPath_(std::move(machineIdPath)),
      osReleaseFallback_(std::move(osReleaseFallback)),
      machineIdFallback_(std::move(machineIdFallback)) {}

std::string LinuxIdentitySource::LoginName() {
    // sysconf may give -1, and 16384 bytes are used then. On ERANGE the buffer doubles until it
    // reaches 1 MiB. Without an entry, or on any other error, result stays null and the name is
    // empty.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    while (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == ERANGE &&
           buf.size() < (1u << 20)) {
        buf.resize(buf.size() * 2);
    }
    if (!result || !result->pw_name) return {};
    return ToProgramText(result->pw_name);
}

std::string LinuxIdentitySource::ComputerName() {
    return CutCp932(ToProgramText(OwnHostName()), kComputerNameMax);
}

std::string LinuxIdentitySource::HostAddress() {
    const std::string host = OwnHostName();
    if (host.empty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // Only IPv4 stream entries are asked for; the loop stops at the first address inet_ntop can
    // turn into text.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return {};
    std::string out;
    for (const addrinfo* a = list; a && out.empty(); a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out = text;
    }
    ::freeaddrinfo(list);
    return out;
}

std::optional<std::string> LinuxIdentitySource::PrettyName(const std::string& osRelease) {
    std::optional<std::string> found;
    std::size_t pos = 0;
    while (pos < osRelease.size()) {
        auto nl = osRelease.find('\n', pos);
        if (nl == std::string::npos) nl = osRelease.size();
        const std::string line = TrimAscii(std::string_view(osRelease).substr(pos, nl - pos));
        pos = nl + 1;
        // Lines are trimmed before the prefix test, so leading blanks are allowed; substr(12)
        // skips "PRETTY_NAME=".
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string_view v = std::string_view(line).substr(12);
        std::string value;
        if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
            // Shell-style quoting: inside double quotes a backslash escapes
            // $ " \ and `; single quotes hold everything literally.
            const char q = v.front();
            // Copying stops at the first unescaped closing quote and drops the rest; an unclosed
            // quote takes the rest of the line. PRETTY_NAME="A \"B\"" gives A "B". An unquoted
            // value keeps its backslashes.
            for (std::size_t i = 1; i < v.size() && v[i] != q; ++i) {
                if (q == '"' && v[i] == '\\' && i + 1 < v.size() &&
                    std::strchr("$\"\\`", v[i + 1])) {
                    ++i;
                }
                value += v[i];
            }
        } else {
            value = std::string(v);
        }
        found = std::move(value);  // the last assignment counts, as in a shell
    }
    return found;
}

std::vector<std::uint8_t> LinuxIdentitySource::DigitalProductIdFor(const std::string& machineId) {
    // All 164 bytes are zero except the 15 filled below.
    std::vector<std::uint8_t> dpid(kDigitalProductIdSize, 0);
    const Sha1Digest d = Sha1(machineId);
    for (std::size_t i = 0; i < kProductKeyBytes; ++i) dpid[kProductKeyOffset + i] = d[i];
    return dpid;
}

std::optional<ProductValues> LinuxIdentitySource::ReadProductValues() {
    const auto osRelease = ReadFirst(osReleasePath_, osReleaseFallback_);
    const auto machineId = ReadFirst(machineIdPath_, machineIdFallback_);
    // Only the failure of both files gives nullopt; either one alone still gives a value.
    if (!osRelease && !machineId) return std::nullopt;

    ProductValues v;
    std::optional<std::string> pretty;
    if (osRelease) pretty = PrettyName(*osRelease);
    // An absent or empty PRETTY_NAME gives "Linux"; the result is cut to 64 bytes.
    v.name =
        CutCp932(ToProgramText(pretty && !pretty->empty() ? *pretty : "Linux"), kProductNameMax);
    if (machineId) {
        // The trim removes the file's trailing newline, and the digest is taken over the converted
        // ID; a blank ID leaves the array empty.
        v.id = ToProgramText(TrimAscii(*machineId));
        if (!v.id.empty()) v.digitalProductId = DigitalProductIdFor(v.id);
    }
    return v;
}

}  // namespace bm
