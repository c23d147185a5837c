#include "transfer/csv.h"

#include <algorithm>

#include "sites/site_record.h"
#include "transfer/save_name.h"

namespace bm {
namespace {

// The ","-separated fields of a line, taken literally; an empty line has none.
std::vector<std::string_view> CommaFields(std::string_view line) {
    std::vector<std::string_view> out;
    if (line.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

std::string BuildCsvText(const std::vector<std::string>& displayLines) {
    std::string text;
    std::size_t size = kCsvHeaderLine.size() + 2;
    for (const std::string& line : displayLines) size += line.size() + 2;
    text.reserve(size);
    text += kCsvHeaderLine;
    text += "\r\n";
    for (const std::string& line : displayLines) {
        text += line;
        text += "\r\n";
    }
    // A tab byte is never part of a double-byte character.
    std::replace(text.begin(), text.end(), '\t', ',');
    return text;
}

std::string ForceCsvExtension(std::string_view name) {
    return ChangeFileExt(name, kCsvExtension);
}

std::vector<std::string> ReadCsvLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const std::size_t start = i;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n') ++i;
        lines.emplace_back(bytes.substr(start, i - start));
        if (i < n && bytes[i] == '\r') ++i;
        if (i < n && bytes[i] == '\n') ++i;
    }
    return lines;
}

bool IsExpectedCsvHeader(std::string_view firstLine, std::string_view csvHeaderText) {
    return !firstLine.empty() && csvHeaderText.find(firstLine) != std::string_view::npos;
}

ImportPlan PlanImport(std::string_view fileBytes, std::string_view csvHeaderText,
                      std::string_view recordKey, std::string_view fileStamp) {
    ImportPlan plan;
    const std::vector<std::string> lines = ReadCsvLines(fileBytes);
    if (lines.empty()) return plan;
    plan.headerUnexpected = !IsExpectedCsvHeader(lines.front(), csvHeaderText);
    if (lines.size() == 1) return plan;

    auto refuse = [&](ImportProblem problem) {
        plan.status = ImportStatus::kRefused;
        plan.problem = std::move(problem);
        plan.displayLines.clear();
        return plan;
    };

    plan.displayLines.reserve(lines.size() - 1);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::size_t lineNumber = k + 1;
        const std::string& line = lines[k];
        if (!WithinEntryLimit(k)) {
            return refuse({lineNumber, ImportFault::kTooManyEntries, 0, std::nullopt});
        }
        const std::vector<std::string_view> f = CommaFields(line);
        if (f.size() != kCsvFieldCount) {
            return refuse({lineNumber, ImportFault::kFieldCount, f.size(), std::nullopt});
        }
        SiteRecord r;
        r.expiration = f[0];
        r.siteName = f[1];
        r.url = f[2];
        r.id = f[3];
        r.aux = f[4];
        r.password = f[5];
        if (auto problem = CheckEntry(r, recordKey, fileStamp)) {
            return refuse({lineNumber, ImportFault::kEntry, f.size(), *problem});
        }
        std::string display(line);
        std::replace(display.begin(), display.end(), ',', '\t');
        plan.displayLines.push_back(std::move(display));
    }
    plan.status = ImportStatus::kReady;
    return plan;
}

}  // namespace bm
