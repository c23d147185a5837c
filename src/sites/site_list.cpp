#include "sites/site_list.h"

#include "codec/record_cipher.h"
#include "sites/entry_rules.h"
#include "sites/site_record.h"
#include "sites/split_fields.h"
#include "store/data_file.h"
#include "store/ini_file.h"

namespace bm {
namespace {

constexpr std::size_t kMinRecordFields = 8;

}  // namespace

ListingResult ViewSiteListRules(const std::vector<std::string>& storedValues,
                                std::string_view recordKey, std::string_view fileStamp) {
    ListingResult out;
    out.displayLines.reserve(storedValues.size());
    for (const std::string& value : storedValues) {
        const std::optional<std::string> text = TryDecodeText(recordKey, value);
        if (!text || text->find(recordKey) == std::string::npos) continue;
        const std::vector<std::string> t = SplitFields(*text);
        if (t.size() < kMinRecordFields) continue;

        const std::string_view owner = t[3];
        const std::size_t caret = owner.find('^');
        const std::string_view keyPart = owner.substr(0, caret);
        const std::string_view stampPart =
            caret == std::string_view::npos ? std::string_view() : owner.substr(caret + 1);
        if (!stampPart.empty() && stampPart != fileStamp) {
            out.recreate = true;
            continue;
        }
        if (keyPart != recordKey) {
            out.recreate = true;
            continue;
        }

        std::string line;
        line.reserve(t[1].size() + t[2].size() + t[4].size() + t[5].size() + t[6].size() +
                     t[7].size() + 5);
        line += t[1];
        for (const int k : {2, 4, 5, 6, 7}) {
            line += '\t';
            line += t[k];
        }
        out.displayLines.push_back(std::move(line));
    }
    return out;
}

SaveComposition ComposeSaveList(const std::vector<std::string>& displayLines,
                                std::string_view recordKey, std::string_view fileStamp,
                                std::string_view emptyMark) {
    SaveComposition out;
    out.storedValues.reserve(displayLines.size());
    for (std::size_t i = 0; i < displayLines.size(); ++i) {
        // The line is split as it stands: its tabs are blanks to SplitFields.
        const std::vector<std::string> t = SplitFields(displayLines[i]);
        if (t.size() < 6) {
            out.storedValues.clear();
            out.badLine = i;
            return out;
        }
        // Tokens 0 to 5: expiration, site name, URL, ID, auxiliary, password.
        const std::string record = MakeRegisterSet(
            t[1], t[2], t[3], t[5], t[0], t[4], kRecordTextMode, recordKey, fileStamp, emptyMark);
        out.storedValues.push_back(EncodeText(recordKey, record));
    }
    return out;
}

SaveResult SaveRegsiter(const std::string& dataFilePath, const std::vector<std::string>& saveList) {
    SaveResult out;
    std::size_t count = 0;  // values up to the first empty one are written
    while (count < saveList.size() && !saveList[count].empty()) ++count;
    if (count == 0) {
        out.status = SaveStatus::kNothingToSave;
        return out;
    }
    if (dataFilePath.empty() || !files::IsRegularFile(dataFilePath)) {
        out.status = SaveStatus::kNoDataFile;
        return out;
    }
    if (!WithinEntryLimit(count)) {
        out.status = SaveStatus::kTooManyEntries;
        return out;
    }
    out.io = ini::WriteSectionList(dataFilePath, store::kSectionSite, "", saveList);
    out.status = out.io ? SaveStatus::kSaved : SaveStatus::kWriteFailed;
    return out;
}

}  // namespace bm
