// Find as you type on the input list: which line the typed text selects.
// Texts are code page 932 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bm {

// True when `siteName` contains `typed`, letter case ignored for ASCII and
// full-width Latin letters; matches start on character boundaries only.
bool SiteNameContains(std::string_view siteName, std::string_view typed);

// The first display line at or after `from` (going round to the top) whose
// site name contains `typed`; -1 when none does or `typed` is empty.
int FindSiteLine(const std::vector<std::string>& displayLines, std::string_view typed, int from);

}  // namespace bm
