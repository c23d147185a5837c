// SplitFields on arbitrary bytes, and its round trip for fields that the
// entry checks let through: joined by "," they split back into themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "sites/entry_rules.h"
#include "sites/site_record.h"
#include "store/split_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> tokens = store::SplitFields(bytes);
    std::size_t total = 0;
    for (const auto& t : tokens) total += t.size();
    FUZZ_CHECK(total <= bytes.size());
    FUZZ_CHECK(tokens.size() <= bytes.size() + 1);

    // Fields as the program stores them: non-empty code page 932 text with
    // no byte 0 to 32, no comma and no leading double quote.
    fuzz::Parts parts{bytes};
    std::vector<std::string> fields;
    while (!parts.data.empty()) {
        const std::string_view f = parts.Next();
        if (f.empty() || f.front() == '"' || !IsCodePageText(f)) return 0;
        for (unsigned char c : f) {
            if (c <= 32 || c == ',') return 0;
        }
        fields.emplace_back(f);
    }
    if (fields.empty()) return 0;
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) joined += ',';
        joined += fields[i];
    }
    FUZZ_CHECK(store::SplitFields(joined) == fields);

    // The same fields as a display line (tabs) read back as a record.
    if (fields.size() == 6) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) line += '\t';
            line += fields[i];
        }
        const auto record = ReadDisplayLine(line);
        FUZZ_CHECK(record.has_value());
        FUZZ_CHECK(record->expiration == fields[0] && record->siteName == fields[1] &&
                   record->url == fields[2] && record->id == fields[3] &&
                   record->aux == fields[4] && record->password == fields[5]);
    }
    return 0;
}
