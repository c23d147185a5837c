#include "input/find_rules.h"

#include "access/password_rules.h"
#include "platform/cp932.h"
#include "sites/site_record.h"

namespace bm {

bool SiteNameContains(std::string_view siteName, std::string_view typed) {
    if (typed.empty()) return false;
    const std::string name = access::LowerCp932(siteName);
    const std::string want = access::LowerCp932(typed);
    // Step by characters, so the trail byte of a double-byte character
    // never starts a match.
    for (std::size_t i = 0; i + want.size() <= name.size();) {
        if (std::string_view(name).substr(i, want.size()) == want) return true;
        i +=
            (cp932::IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) ? 2 : 1;
    }
    return false;
}

int FindSiteLine(const std::vector<std::string>& displayLines, std::string_view typed, int from) {
    const int n = static_cast<int>(displayLines.size());
    if (typed.empty() || n == 0) return -1;
    if (from < 0 || from >= n) from = 0;
    for (int k = 0; k < n; ++k) {
        const int row = (from + k) % n;
        const std::vector<std::string> tokens = DisplayLineTokens(displayLines[row]);
        // Tokens: expiration, site name, URL, ID, auxiliary, password.
        if (tokens.size() > 1 && SiteNameContains(tokens[1], typed)) return row;
    }
    return -1;
}

}  // namespace bm
