// Rules of the input tab that need no window: opening the chosen site and
// the captions of the copy buttons. Texts are code page 932 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// True when `url` begins with "http://", "https://" or "ftp://", in exactly
// this case.
bool HasUrlScheme(std::string_view url);

// The program path of a registered open command: the text after the first
// double quote (the whole command when there is none) up to the next double
// quote; empty when no closing quote follows. `"C:\b\x.exe" -n "%1"` gives
// `C:\b\x.exe`; a command whose path is not quoted gives nothing.
std::string ProgramPathFromCommand(std::string_view command);

// Where the browser button sends the chosen site's URL.
enum class OpenTarget {
    Nothing,       // empty URL
    Browser,       // http:// and https://
    FileExplorer,  // ftp://
};

struct OpenPlan {
    OpenTarget target = OpenTarget::Nothing;
    std::string url;  // with its scheme
};

// The URL trimmed of bytes 0 to 32; without one of the three schemes it gets
// "http://" in front (so "HTTP://x" becomes "http://HTTP://x").
OpenPlan PlanOpenSite(std::string_view chosenUrl);

// The masked password caption (without the caption prefix): 11 bytes or
// more give the first 4 bytes and "?????", 5 to 10 bytes the first 2 and
// "????"; nullopt for 4 bytes or fewer (the caption stays as it was). A
// double-byte character that the byte count would split is left out.
std::optional<std::string> MaskedPasswordCaption(std::string_view password);

// The URL as the URL button shows it (without the caption prefix): trimmed,
// blanks removed at both ends, and the first "http://", "https://", "ftp://"
// and "www." (exact case, anywhere) removed in this order. Empty means the
// default caption.
std::string UrlCaptionText(std::string_view url);

}  // namespace bm
