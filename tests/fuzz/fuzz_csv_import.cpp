// The CSV import reader and its checks on arbitrary file bytes. A file the
// import accepts must survive the whole way: saved as stored values and
// listed again it gives the same lines, and exported again it is accepted
// with the same lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sites/site_list.h"
#include "transfer/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto lines = ReadCsvLines(bytes);
    const ImportPlan plan =
        PlanImport(bytes, fuzz::kCsvHeaderText, fuzz::kRecordKey, fuzz::kFileStamp);
    switch (plan.status) {
        case ImportStatus::kNothingToImport:
            FUZZ_CHECK(lines.size() <= 1);
            FUZZ_CHECK(plan.displayLines.empty());
            return 0;
        case ImportStatus::kRefused:
            FUZZ_CHECK(plan.problem.has_value());
            FUZZ_CHECK(plan.problem->lineNumber >= 2 && plan.problem->lineNumber <= lines.size());
            FUZZ_CHECK(plan.displayLines.empty());
            return 0;
        case ImportStatus::kReady:
            break;
    }
    FUZZ_CHECK(!plan.problem.has_value());
    FUZZ_CHECK(plan.displayLines.size() == lines.size() - 1);
    FUZZ_CHECK(plan.displayLines.size() <= kMaxEntries);

    const SaveComposition saved = ComposeSaveList(plan.displayLines, fuzz::kRecordKey,
                                                  fuzz::kFileStamp, fuzz::kEmptyFieldMark);
    FUZZ_CHECK(!saved.badLine.has_value());
    FUZZ_CHECK(saved.storedValues.size() == plan.displayLines.size());
    const ListingResult listed =
        ViewSiteListRules(saved.storedValues, fuzz::kRecordKey, fuzz::kFileStamp);
    FUZZ_CHECK(!listed.recreate);
    FUZZ_CHECK(listed.displayLines == plan.displayLines);

    const ImportPlan again = PlanImport(BuildCsvText(plan.displayLines), fuzz::kCsvHeaderText,
                                        fuzz::kRecordKey, fuzz::kFileStamp);
    FUZZ_CHECK(again.status == ImportStatus::kReady);
    FUZZ_CHECK(!again.headerUnexpected);
    FUZZ_CHECK(again.displayLines == plan.displayLines);
    return 0;
}
