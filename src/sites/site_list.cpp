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
    const std::vector<std::optional<std::string>> texts = TryDecodeTexts(recordKey, storedValues);
    for (const std::optional<std::string>& text : texts) {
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

        // Fields 1, 2, 4 to 7, and whatever a foreign writer put between the
        // password and the tail filler (the last field): shown, never dropped.
        std::string line = t[1];
        const std::size_t lastField = t.size() > kMinRecordFields + 1 ? t.size() - 2 : 7;
        for (std::size_t k = 2; k <= lastField; ++k) {
            if (k == 3) continue;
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
        // A line of another count of fields (a record this program did not
        // write: a quoted field with a blank, extra fields) or with a field
        // the register tab would refuse is not saved: storing tokens 0 to 5
        // of it would shift or drop fields, the password among them.
        const std::vector<std::string> t = SplitFields(displayLines[i]);
        bool readable = t.size() == 6;
        if (readable) {
            SiteRecord fields;
            fields.expiration = t[0];
            fields.siteName = t[1];
            fields.url = t[2];
            fields.id = t[3];
            fields.aux = t[4];
            fields.password = t[5];
            readable = !CheckEntry(fields, recordKey, fileStamp).has_value();
        }
        if (!readable) {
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
