/*
 * Builds and parses the two text forms of a site entry. MakeRegisterSet composes either the
 * comma-separated record text, wrapped in random filler and cut to kRecordTextSize bytes, or the
 * tab-separated display line. ComposeDisplayLine is its display form for a SiteRecord.
 * DisplayLineTokens and ReadDisplayLine split a display line back into the six fields in display
 * order. RecordTextUsedBytes measures how much of a record text the real fields take ahead of the
 * tail filler.
 */
#include "sites/site_record.h"

#include <algorithm>

#include "codec/random_words.h"
#include "sites/cleaning.h"
#include "sites/split_fields.h"

namespace bm {
namespace {

// A field blank after Trim becomes emptyMark; a non-blank one is returned trimmed.
std::string OrMark(std::string_view field, std::string_view emptyMark) {
    const std::string trimmed = Trim(field);
    return trimmed.empty() ? std::string(emptyMark) : trimmed;
}

// Head filler: MakeRandomWord gives count - 1 characters.
constexpr int kHeadFillerCount = static_cast<int>(kHeadFillerLength) + 1;
constexpr int kHeadFillerType = 0;

}  // namespace

std::string MakeRegisterSet(std::string_view siteName, std::string_view url, std::string_view id,
                            std::string_view password, std::string_view expiration,
                            std::string_view aux, int mode, std::string_view recordKey,
                            std::string_view fileStamp, std::string_view emptyMark) {
    // An unknown mode returns before any filler is drawn.
    if (mode != kRecordTextMode && mode != kDisplayLineMode) return {};
    const std::string url2 = OrMark(url, emptyMark);
    const std::string expiration2 = OrMark(expiration, emptyMark);

    std::string text;
    if (mode == kRecordTextMode) {
        const std::string head = MakeRandomWord(kHeadFillerCount, kHeadFillerType);
        const std::string tail = MakeRandomText(kRecordTextSize);
        text.reserve(head.size() + tail.size() + 64 + recordKey.size() + fileStamp.size());
        for (std::string_view part :
             {std::string_view(head), std::string_view(expiration2), siteName}) {
            text.append(part);
            text.push_back(',');
        }
        // Key and stamp share one field, joined by '^' with no comma between them.
        text.append(recordKey);
        text.push_back('^');
        text.append(fileStamp);
        // Here the comma comes before each part, so the comma that closes the key-stamp field is
        // the one before the URL, and the tail filler ends the text with no trailing comma.
        for (std::string_view part :
             {std::string_view(url2), id, aux, password, std::string_view(tail)}) {
            text.push_back(',');
            text.append(part);
        }
    } else {
        // The display line leads with expiration and then the site name, which is not the argument
        // order.
        text.append(expiration2);
        for (std::string_view part : {siteName, std::string_view(url2), id, aux, password}) {
            text.push_back('\t');
            text.append(part);
        }
    }
    // In record mode the cut falls first on the tail filler. It reaches the password or earlier
    // fields only once RecordTextUsedBytes exceeds 300.
    if (text.size() > kRecordTextSize) text.resize(kRecordTextSize);
    return text;
}

std::string ComposeDisplayLine(const SiteRecord& r, std::string_view emptyMark) {
    return MakeRegisterSet(r.siteName, r.url, r.id, r.password, r.expiration, r.aux,
                           kDisplayLineMode, {}, {}, emptyMark);
}

std::vector<std::string> DisplayLineTokens(std::string_view line) {
    std::string commas(line);
    std::replace(commas.begin(), commas.end(), '\t', ',');
    return SplitFields(commas);
}

std::optional<SiteRecord> ReadDisplayLine(std::string_view line) {
    std::vector<std::string> t = DisplayLineTokens(line);
    // For example, "a\tb\tc" gives three tokens and so nullopt.
    if (t.size() < 6) return std::nullopt;
    SiteRecord r;
    r.expiration = std::move(t[0]);
    r.siteName = std::move(t[1]);
    r.url = std::move(t[2]);
    r.id = std::move(t[3]);
    r.aux = std::move(t[4]);
    r.password = std::move(t[5]);
    return r;
}

std::size_t RecordTextUsedBytes(const SiteRecord& r, std::string_view recordKey,
                                std::string_view fileStamp) {
    // filler "," expiration "," site "," key "^" stamp "," url "," id "," aux "," password
    constexpr std::size_t kPunctuation = 7 + 1;
    // With every field empty and an empty key and stamp, this is 17 + 8 = 25 bytes.
    return kHeadFillerLength + kPunctuation + r.expiration.size() + r.siteName.size() +
           recordKey.size() + fileStamp.size() + r.url.size() + r.id.size() + r.aux.size() +
           r.password.size();
}

}  // namespace bm
