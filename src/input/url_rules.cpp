/*
 * Pure text rules for the input tab: checking for a known scheme, taking the program path out of a
 * quoted command, planning where a chosen site opens, and building the masked password and URL
 * captions from code page 932 bytes, with no window involved.
 */
#include "input/url_rules.h"

#include "platform/cp932.h"
#include "sites/cleaning.h"

namespace bm {

namespace {

constexpr std::string_view kSchemes[] = {"http://", "https://", "ftp://"};

void EraseFirst(std::string& text, std::string_view what) {
    const std::size_t pos = text.find(what);
    if (pos != std::string::npos) text.erase(pos, what.size());
}

}  // namespace

bool HasUrlScheme(std::string_view url) {
    for (std::string_view scheme : kSchemes)
        if (url.starts_with(scheme)) return true;
    return false;
}

std::string ProgramPathFromCommand(std::string_view command) {
    const std::size_t open = command.find('"');
    // Without an opening quote the whole command is searched, so a command with no quote at all
    // returns empty at the next check.
    if (open != std::string_view::npos) command.remove_prefix(open + 1);
    const std::size_t close = command.find('"');
    if (close == std::string_view::npos) return {};
    return std::string(command.substr(0, close));
}

OpenPlan PlanOpenSite(std::string_view chosenUrl) {
    OpenPlan plan;
    plan.url = Trim(chosenUrl);
    if (plan.url.empty()) return plan;
    if (!HasUrlScheme(plan.url)) plan.url.insert(0, "http://");
    plan.target = plan.url.starts_with("http") ? OpenTarget::Browser : OpenTarget::FileExplorer;
    return plan;
}

std::optional<std::string> MaskedPasswordCaption(std::string_view password) {
    // The shown part ends on a whole character: half of a double-byte
    // character would be drawn as a broken one.
    const auto head = [&](std::size_t bytes) {
        return std::string(password.substr(0, cp932::WholeCharBytes(password, bytes)));
    };
    if (password.size() >= 11) return head(4) + "?????";
    if (password.size() >= 5) return head(2) + "????";
    return std::nullopt;
}

std::string UrlCaptionText(std::string_view url) {
    std::string text = TrimBlanks(Trim(url));
    for (std::string_view scheme : kSchemes) EraseFirst(text, scheme);
    EraseFirst(text, "www.");
    return text;
}

}  // namespace bm
