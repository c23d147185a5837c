// The site list at start and at save, against its floor.
//
//   SiteListing100/ours  read the data file, take the 100 "Site" values,
//                        decipher, split, check and build the display lines
//   SiteListing100/bare  100 DecodeText calls on the same values
//   SiteSave100/ours     compose 100 display lines into record texts (fresh
//                        filler), EncodeText each, rewrite "Site" in one
//                        atomic write of the data file
//   SiteSave100/bare     100 EncodeText calls on ready record texts and one
//                        atomic write of the same file bytes
// Goals: ours/bare at most 1.3 for both. The data file lives in a fresh
// folder under $TMPDIR (default /tmp), so the atomic writes pay the real
// fsync of that file system.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/record_cipher.h"
#include "platform/files.h"
#include "ratio_report.h"
#include "sites/site_list.h"
#include "sites/site_record.h"
#include "store/data_file.h"

namespace {

using namespace bm;

const std::string kKey = "DESKTOP-7Q2Ktaro.yamada";
const std::string kStamp = "1211261530";
const std::string kMark = "---";
constexpr int kEntries = 100;

struct Setup {
    std::string folder;
    std::string dataFile;
    std::vector<std::string> lines;         // display lines
    std::vector<std::string> recordTexts;   // one composition of each line
    std::vector<std::string> storedValues;  // as read at start
    std::string savedBytes;                 // the data file after a save

    Setup() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bm-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder = tmpl + "/";
        dataFile = folder + "Korvanblik121126.inf";

        // A data file as the program keeps it: position, binding, settings.
        std::string ini =
            "[FormPosition]\r\nTop=100\r\nLeft=100\r\nWidth=500\r\nHeight=300\r\n"
            "PanelWidth=230\r\n[LK]\r\n";
        for (int i = 1; i <= 5; ++i)
            ini += std::to_string(i) + "=" + std::string(400, 'K') + "\r\n";
        ini += "[Settings]\r\nLogOnPasswordVisible=0\r\nPassWordLowercase=0\r\n";
        if (!files::WriteFileAtomic(dataFile, ini)) std::exit(1);

        for (int i = 0; i < kEntries; ++i) {
            const std::string n = std::to_string(i);
            lines.push_back("2030/12/31\tExampleShop" + n + "\thttps://shop" + n +
                            ".example.com/login\tuser" + n + "@example.com\taccount-0012-" + n +
                            "\tPw!" + n + "xK9#mQ2z");
            const auto r = ReadDisplayLine(lines.back());
            recordTexts.push_back(MakeRegisterSet(r->siteName, r->url, r->id, r->password,
                                                  r->expiration, r->aux, kRecordTextMode, kKey,
                                                  kStamp, kMark));
        }
        const SaveComposition c = ComposeSaveList(lines, kKey, kStamp, kMark);
        if (!SaveRegsiter(dataFile, c.storedValues).saved()) std::exit(1);
        savedBytes = *files::ReadFile(dataFile);
        storedValues = store::LoadIniSettings(dataFile).siteValues;
        if (storedValues.size() != kEntries ||
            ViewSiteListRules(storedValues, kKey, kStamp).displayLines != lines) {
            std::fputs("site list bench: set-up does not list back\n", stderr);
            std::exit(1);
        }
    }
    ~Setup() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Setup& S() {
    static Setup s;
    return s;
}

void Listing_Ours(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) {
        const store::LoadedDataFile loaded = store::LoadIniSettings(s.dataFile);
        ListingResult r = ViewSiteListRules(loaded.siteValues, kKey, kStamp);
        benchmark::DoNotOptimize(r);
    }
}

void Listing_Bare(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) {
        for (const std::string& v : s.storedValues) {
            std::string t = DecodeText(kKey, v);
            benchmark::DoNotOptimize(t);
        }
    }
}

void Save_Ours(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) {
        const SaveComposition c = ComposeSaveList(s.lines, kKey, kStamp, kMark);
        if (!SaveRegsiter(s.dataFile, c.storedValues).saved()) state.SkipWithError("save failed");
    }
}

void Save_Bare(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) {
        for (const std::string& t : s.recordTexts) {
            std::string v = EncodeText(kKey, t);
            benchmark::DoNotOptimize(v);
        }
        if (!files::WriteFileAtomic(s.dataFile, s.savedBytes)) state.SkipWithError("write failed");
    }
}

BENCHMARK(Listing_Ours)->Name("SiteListing100/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Listing_Bare)->Name("SiteListing100/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(Save_Ours)->Name("SiteSave100/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Save_Bare)->Name("SiteSave100/bare")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    S();  // set up (and check) before any timing
    return bm::bench::RunBenchmarksWithRatios(
        argc, argv, {{"SiteListing100", "bare", 1.3}, {"SiteSave100", "bare", 1.3}});
}
