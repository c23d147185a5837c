// Checks that keep every entry readable in the stored format.
//
// SplitFields cuts fields at bytes 0 to 32 and commas and reads a leading
// double quote as a quoted token, and the record text is cut at 300 bytes;
// an entry that breaks either would shift or lose fields in the lists and
// the data file. Add, change and import run the same checks and refuse
// such an entry before anything changes. The results are plain values; the
// window turns them into its messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "sites/site_record.h"

namespace bm {

enum class EntryField { kSiteName, kUrl, kId, kPassword, kExpiration, kAux };

enum class EntryProblemKind {
    kEmpty,         // the field is empty (required fields; any field once the marker is in)
    kInvalidText,   // the bytes are not text of code page 932
    kSeparator,     // holds a byte of code 0 to 32 or a comma
    kLeadingQuote,  // begins with a double quote
    kTooLong,       // the entry does not fit the record text; see excessBytes
};

struct EntryProblem {
    EntryProblemKind kind = EntryProblemKind::kEmpty;
    // The field at fault; none for kTooLong, which concerns the whole entry.
    std::optional<EntryField> field;
    // For kTooLong: how many bytes must go for the password to stay whole.
    std::size_t excessBytes = 0;

    bool operator==(const EntryProblem&) const = default;
};

// True when `bytes` is text of code page 932 (every lead byte has a valid
// trail byte, no byte outside the code page).
bool IsCodePageText(std::string_view bytes);

// Checks six cleaned fields, after the empty-field marker has been put into
// empty optional fields. Order: empty required fields (site name, ID,
// password), other empty fields, then field by field (site name, URL, ID,
// password, expiration, auxiliary) the text, separator and quote tests, and
// last the room in the record text for `recordKey` and `fileStamp`.
std::optional<EntryProblem> CheckEntry(const SiteRecord& fields, std::string_view recordKey,
                                       std::string_view fileStamp);

// True when a list of `entries` entries can be saved and read back whole.
constexpr bool WithinEntryLimit(std::size_t entries) {
    return entries <= kMaxEntries;
}

}  // namespace bm
