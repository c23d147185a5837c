// The reader of other programs' CSV files on arbitrary bytes. Whatever it
// takes must be an entry the stored format keeps whole: it passes the
// checks of add, survives save and listing unchanged, and is taken once.
// Written for other programs and read back, the same entries return.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/cp932.h"
#include "sites/site_list.h"
#include "sites/site_record.h"
#include "transfer/foreign_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const ForeignImportPlan plan =
        PlanForeignImport(bytes, {}, fuzz::kRecordKey, fuzz::kFileStamp, fuzz::kEmptyFieldMark);
    if (plan.status == ForeignReadStatus::kNoPasswordColumn) {
        FUZZ_CHECK(plan.displayLines.empty());
        FUZZ_CHECK(plan.skipped.empty());
        return 0;
    }
    const std::size_t rows = ParseCsvRows(bytes).size();
    FUZZ_CHECK(plan.displayLines.size() + plan.skipped.size() < rows);
    std::size_t lastLine = 1;
    for (const ForeignSkip& s : plan.skipped) {
        FUZZ_CHECK(s.line > lastLine);
        lastLine = s.line;
    }

    const std::set<std::string> distinct(plan.displayLines.begin(), plan.displayLines.end());
    FUZZ_CHECK(distinct.size() == plan.displayLines.size());
    for (const std::string& line : plan.displayLines) {
        const auto r = ReadDisplayLine(line);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(!CheckEntry(*r, fuzz::kRecordKey, fuzz::kFileStamp).has_value());
        FUZZ_CHECK(DisplayLineTokens(line).size() == 6);
    }
    const SaveComposition saved = ComposeSaveList(plan.displayLines, fuzz::kRecordKey,
                                                  fuzz::kFileStamp, fuzz::kEmptyFieldMark);
    FUZZ_CHECK(!saved.badLine.has_value());
    const ListingResult listed =
        ViewSiteListRules(saved.storedValues, fuzz::kRecordKey, fuzz::kFileStamp);
    FUZZ_CHECK(!listed.recreate);
    FUZZ_CHECK(listed.displayLines == plan.displayLines);

    // With its own entries already in the list, the same file adds nothing.
    const ForeignImportPlan again = PlanForeignImport(bytes, plan.displayLines, fuzz::kRecordKey,
                                                      fuzz::kFileStamp, fuzz::kEmptyFieldMark);
    FUZZ_CHECK(again.displayLines.empty());
    FUZZ_CHECK(again.skipped.size() == plan.skipped.size() + plan.displayLines.size());

    // Written for other programs and read back. UTF-8 has one form for the
    // characters code page 932 holds twice, so compare in that form.
    const ForeignExport out = WriteForeignCsv(plan.displayLines, fuzz::kEmptyFieldMark);
    FUZZ_CHECK(!out.badLine.has_value());
    FUZZ_CHECK(IsUtf8Text(out.text));
    std::set<std::string> normalized;
    for (const std::string& line : plan.displayLines) {
        normalized.insert(cp932::FromUtf8(cp932::ToUtf8(line)).bytes);
    }
    const ForeignImportPlan back =
        PlanForeignImport(out.text, {}, fuzz::kRecordKey, fuzz::kFileStamp, fuzz::kEmptyFieldMark);
    FUZZ_CHECK(back.status == ForeignReadStatus::kRead);
    const std::set<std::string> backLines(back.displayLines.begin(), back.displayLines.end());
    FUZZ_CHECK(backLines == normalized);
    return 0;
}
