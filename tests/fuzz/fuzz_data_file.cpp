// The data file reader on arbitrary file bytes: the ini parser, then what
// the start does with the file (LoadIniSettings, GetIni), then the
// listing of the stored site values. A written key must read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "sites/site_list.h"
#include "store/data_file.h"
#include "store/ini_file.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bm-fuzz-data-file-" +
                        std::to_string(::getpid()) + ".inf";
        std::atexit([] { ::unlink(ScratchFile().c_str()); });
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The parser alone, and its round trip: what it writes it reads the same.
    const auto doc = ini::IniDocument::Parse(bytes);
    const std::string once = doc.Serialize();
    const auto again = ini::IniDocument::Parse(once);
    FUZZ_CHECK(again.Serialize() == once);
    FUZZ_CHECK(again.Sections() == doc.Sections());
    for (const auto& section : doc.Sections()) {
        for (const auto& key : doc.Keys(section)) {
            FUZZ_CHECK(again.Get(section, key) == doc.Get(section, key));
        }
    }

    // Writing into whatever the file holds: the value set is the value read
    // back after a save, and every other key keeps its value.
    {
        std::vector<std::pair<std::string, std::string>> keys;  // section, key
        for (const auto& section : doc.Sections()) {
            for (const auto& key : doc.Keys(section)) {
                if (keys.size() < 16) keys.emplace_back(section, key);
            }
        }
        keys.emplace_back(std::string(store::kSectionSite), "0");
        keys.emplace_back(std::string(store::kSectionBinding), "1");
        for (const auto& [section, key] : keys) {
            auto changed = doc;
            if (!changed.Set(section, key, "QUJD")) continue;
            const auto reread = ini::IniDocument::Parse(changed.Serialize());
            FUZZ_CHECK(reread.Get(section, key) == std::optional<std::string>("QUJD"));
            for (const auto& [otherSection, otherKey] : keys) {
                if (ini::NamesEqual(otherSection, section) && ini::NamesEqual(otherKey, key)) {
                    continue;
                }
                FUZZ_CHECK(reread.Get(otherSection, otherKey) == doc.Get(otherSection, otherKey));
            }
        }
        auto erased = doc;
        erased.EraseSection(store::kSectionBinding);
        FUZZ_CHECK(!erased.HasSection(store::kSectionBinding));
        FUZZ_CHECK(!ini::IniDocument::Parse(erased.Serialize()).HasSection(store::kSectionBinding));
    }

    // The start: read the file, take the binding entries apart, list the sites.
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return 0;
    }
    const store::LoadedDataFile loaded = store::LoadIniSettings(ScratchFile());
    FUZZ_CHECK(loaded.fileExists && !loaded.readFailed);
    FUZZ_CHECK(loaded.geometry.top >= 1 && loaded.geometry.left >= 1);
    FUZZ_CHECK(loaded.geometry.width >= 1 && loaded.geometry.height >= 1);
    FUZZ_CHECK(loaded.geometry.panelWidth >= 1);
    FUZZ_CHECK(loaded.siteValues.size() <= static_cast<std::size_t>(store::kMaxSiteValues));

    store::BindingMarks marks;
    marks.noPasswordMarker = std::string(fuzz::kNoPasswordMarker);
    store::StoredBinding stored;
    store::BindingEntries deciphered;
    store::GetIni(loaded.rawBinding, marks, stored, &deciphered);
    FUZZ_CHECK(stored.takeOutPassword != marks.noPasswordMarker);
    FUZZ_CHECK(stored.logonPassword != marks.noPasswordMarker);

    const ListingResult listing =
        ViewSiteListRules(loaded.siteValues, fuzz::kRecordKey, fuzz::kFileStamp);
    FUZZ_CHECK(listing.displayLines.size() <= loaded.siteValues.size());
    return 0;
}
