// Checks inside the fuzz targets. A broken property aborts, which libFuzzer
// reports as a crash and keeps the input; the replay driver fails with it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

namespace bm::fuzz {

// The program's texts that the readers meet, as code page 932 bytes.
inline constexpr std::string_view kEmptyFieldMark = "\x81\x7c\x81\x7c\x81\x7c";  // "－－－"
inline constexpr std::string_view kNoPasswordMarker = "#~^~#";
inline constexpr std::string_view kCsvHeaderText = "Password";
inline constexpr std::string_view kRecordKey = "TESTPCtaro";
inline constexpr std::string_view kFileStamp = "2612120905";

// Cuts the front of a fuzz input into parts at the byte 0xFF, the last
// part taking the rest; lets one input carry several arguments.
struct Parts {
    std::string_view data;
    std::string_view Next() {
        const auto pos = data.find('\xff');
        std::string_view part = data.substr(0, pos);
        data = pos == std::string_view::npos ? std::string_view() : data.substr(pos + 1);
        return part;
    }
};

}  // namespace bm::fuzz
