// One site entry and its two text forms.
//
// Display line (the lines of both site list boxes): expiration, site name,
// URL, ID, auxiliary, password joined by tabs.
//
// Record text (what the record cipher enciphers into the data file): exactly
// 300 bytes of nine comma-separated fields
//   head filler (17 characters), expiration, site name,
//   record key "^" file stamp, URL, ID, auxiliary, password,
//   tail filler (letters, cut by the 300-byte limit).
// Every text is code page 932 bytes; every length counts bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

inline constexpr std::size_t kRecordTextSize = 300;  // bytes of every record text
inline constexpr std::size_t kMaxEntries = 100;      // entries read back at start
inline constexpr std::size_t kHeadFillerLength = 17;

struct SiteRecord {
    std::string siteName;
    std::string url;
    std::string id;
    std::string password;
    std::string expiration;
    std::string aux;

    bool operator==(const SiteRecord&) const = default;
};

// The composition modes of MakeRegisterSet.
inline constexpr int kRecordTextMode = 0;
inline constexpr int kDisplayLineMode = 1;

// Composes a record text (mode 0) or a display line (mode 1) from the six
// fields, in this argument order; any other mode gives an empty text. URL
// and expiration lose bytes of code 0 to 32 at both ends and, if that
// leaves nothing, become `emptyMark`; the other fields are used as given.
// Mode 0 draws fresh filler on every call. The result is cut to its first
// 300 bytes.
std::string MakeRegisterSet(std::string_view siteName, std::string_view url, std::string_view id,
                            std::string_view password, std::string_view expiration,
                            std::string_view aux, int mode, std::string_view recordKey,
                            std::string_view fileStamp, std::string_view emptyMark);

// MakeRegisterSet in mode 1 for a record.
std::string ComposeDisplayLine(const SiteRecord& record, std::string_view emptyMark);

// The tokens of a display line: tabs become commas, then SplitFields.
std::vector<std::string> DisplayLineTokens(std::string_view line);

// Reads a display line back into its fields (tokens 0 to 5 are expiration,
// site name, URL, ID, auxiliary, password; later tokens are ignored).
// nullopt when the line gives fewer than six tokens.
std::optional<SiteRecord> ReadDisplayLine(std::string_view line);

// Bytes of a record text up to the last byte of the password: head filler,
// the seven commas and "^" around the fields, the fields, record key and
// file stamp. All fields stay whole while this is at most 300.
std::size_t RecordTextUsedBytes(const SiteRecord& record, std::string_view recordKey,
                                std::string_view fileStamp);

}  // namespace bm
