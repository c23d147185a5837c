// The CSV file of the site list: written by the export, read by the import.
//
// Bytes of code page 932, no byte-order mark. Line 1 is "Password"; then
// one line per entry, which is its display line with every tab turned into
// ","; no quoting. Every line ends in CR LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sites/entry_rules.h"

namespace bm {

inline constexpr std::string_view kCsvHeaderLine = "Password";
inline constexpr std::string_view kCsvExtension = ".csv";
inline constexpr std::size_t kCsvFieldCount = 6;

// The whole file: header and display lines, each followed by CR LF, tabs
// turned into ",".
std::string BuildCsvText(const std::vector<std::string>& displayLines);

// The chosen name with its extension replaced by ".csv", or ".csv" added
// when it has none. Only the file part is looked at, so a dot in a folder
// name is no extension; nor is the dot that begins a hidden file's name.
std::string ForceCsvExtension(std::string_view name);

// Lines of a text: CR LF, a lone CR and a lone LF each end a line; a last
// line without an end counts; an empty text has no lines. Other bytes, NUL
// included, belong to the lines.
std::vector<std::string> ReadCsvLines(std::string_view bytes);

// True when `firstLine` occurs within `csvHeaderText`; an empty line never does.
bool IsExpectedCsvHeader(std::string_view firstLine, std::string_view csvHeaderText);

enum class ImportStatus {
    kNothingToImport,  // empty file or header only: nothing may change
    kRefused,          // a line is not a valid entry: nothing may change
    kReady,            // every line is a valid entry; `displayLines` replace the list
};

enum class ImportFault {
    kFieldCount,      // the line does not hold exactly six ","-separated fields
    kEntry,           // a field fails the checks of add; see `entry`
    kTooManyEntries,  // this entry is beyond the hundredth
};

struct ImportProblem {
    std::size_t lineNumber = 0;  // 1-based line of the file (the header is line 1)
    ImportFault fault = ImportFault::kFieldCount;
    std::size_t fieldCount = 0;         // for kFieldCount: fields found (an empty line has none)
    std::optional<EntryProblem> entry;  // for kEntry

    bool operator==(const ImportProblem&) const = default;
};

struct ImportPlan {
    ImportStatus status = ImportStatus::kNothingToImport;
    bool headerUnexpected = false;          // the first line is not the expected header
    std::vector<std::string> displayLines;  // when kReady: the new list, in file order
    std::optional<ImportProblem> problem;   // when kRefused: the first bad line
};

// Reads a CSV file whole before anything changes. Every line after the
// first must give exactly six fields (expiration, site name, URL, ID,
// auxiliary, password), none empty, each passing the checks of add
// (code page 932 text, no separator byte, no leading double quote, room in
// the record text for `recordKey` and `fileStamp`), and at most 100 entries.
// Fields are taken as they stand, without cleaning: a blank or comma inside
// a field would have split it on the way back into the lists.
ImportPlan PlanImport(std::string_view fileBytes, std::string_view csvHeaderText,
                      std::string_view recordKey, std::string_view fileStamp);

}  // namespace bm
