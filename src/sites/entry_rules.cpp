/*
 * Decides whether a six-field entry can be stored and read back whole. CheckEntry runs a fixed
 * sequence of tests and returns the first problem it meets, so the user sees one fault at a time.
 * IsCodePageText and the separator test work on raw code page 932 bytes, and the size test asks
 * RecordTextUsedBytes how much of the record text the entry would take.
 */
#include "sites/entry_rules.h"

#include <array>
#include <utility>

#include "platform/cp932.h"

namespace bm {
namespace {

// A comma and the bytes 0 to 32 all lie below 0x40, where no trail byte falls, so testing single
// bytes never hits half of a double-byte character.
bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32 || c == ',';
}

}  // namespace

bool IsCodePageText(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            // Only text beyond ASCII needs the converter; it marks every byte
            // it cannot read with U+FFFD, which code page 932 cannot hold.
            return cp932::ToUtf8(bytes.substr(i)).find("\xEF\xBF\xBD") == std::string::npos;
        }
    }
    return true;
}

std::optional<EntryProblem> CheckEntry(const SiteRecord& r, std::string_view recordKey,
                                       std::string_view fileStamp) {
    using F = EntryField;
    using K = EntryProblemKind;
    const std::array<std::pair<F, const std::string*>, 6> fields{{
        {F::kSiteName, &r.siteName},
        {F::kUrl, &r.url},
        {F::kId, &r.id},
        {F::kPassword, &r.password},
        {F::kExpiration, &r.expiration},
        {F::kAux, &r.aux},
    }};

    // Required fields are looked at first, in their own order, so an empty ID is reported before
    // an empty URL.
    for (const F required : {F::kSiteName, F::kId, F::kPassword}) {
        for (const auto& [f, value] : fields) {
            if (f == required && value->empty()) return EntryProblem{K::kEmpty, f, 0};
        }
    }
    for (const auto& [f, value] : fields) {
        if (value->empty()) return EntryProblem{K::kEmpty, f, 0};
    }
    for (const auto& [f, value] : fields) {
        if (!IsCodePageText(*value)) return EntryProblem{K::kInvalidText, f, 0};
        for (const char c : *value) {
            if (IsSeparator(c)) return EntryProblem{K::kSeparator, f, 0};
        }
        if (value->front() == '"') return EntryProblem{K::kLeadingQuote, f, 0};
    }
    const std::size_t used = RecordTextUsedBytes(r, recordKey, fileStamp);
    // For example, 310 bytes used against a 300-byte record text gives excessBytes 10.
    if (used > kRecordTextSize) {
        return EntryProblem{K::kTooLong, std::nullopt, used - kRecordTextSize};
    }
    return std::nullopt;
}

}  // namespace bm
