// Crash safety of the data file: a child process rewrites the data file in
// a loop (the site list save with a growing list, PutIni with new
// passwords, the settings and the window position) and is killed with
// SIGKILL at a random moment, again and again. After every kill the data
// file must read back whole and hold exactly the state before or the state
// after the write that was going on: never a mix of the two, a torn line or
// an empty "Site" section. The same again with the data file behind a
// symbolic link in another folder: the link must stay a link throughout.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "sites/site_list.h"
#include "sites/site_record.h"
#include "store/data_file.h"
#include "store/ini_file.h"
#include "store/machine_identity.h"

namespace bm {
namespace {

const std::string kEmptyMark = "\x81\x7c\x81\x7c\x81\x7c";  // "－－－" in code page 932
const std::string kFileStamp = "2612120905";
constexpr int kLongestList = 40;  // the list grows to this, then starts again at one entry

store::MachineIdentity Identity() {
    store::MachineIdentity id;
    id.loginName = "taro";
    id.computerName = "TESTPC";
    id.hostAddress = "192.0.2.10";
    id.productName = "Debian_GNU/Linux_12";
    id.productId = "0123456789abcdef";
    id.productKey = "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB";
    return id;
}

store::BindingMarks Marks() {
    store::BindingMarks m;
    m.noPasswordMarker = "#~^~#";
    return m;
}

const std::string& RecordKey() {
    static const std::string key = store::MakeRecordKey("TESTPC", "taro");
    return key;
}

// Every write of the loop is one generation g. Its kind is g % 3: the site
// list save, PutIni, or the settings and window position. The whole file
// after generation g is a function of g alone.
enum Kind { kSites = 0, kBinding = 1, kSettings = 2 };
Kind KindOf(long g) {
    return static_cast<Kind>(g % 3);
}
// The last generation <= g of a kind.
long LastOfKind(long g, Kind k) {
    return g - ((g - k) % 3 + 3) % 3;
}

struct FileState {
    std::vector<std::string> siteLines;  // display lines
    std::string takeOut, logon;
    store::ViewSettings view;
    int top = 0;
    bool operator==(const FileState&) const = default;
};

std::vector<std::string> SiteLines(long sitesGeneration) {
    const long s = sitesGeneration / 3;
    const int n = static_cast<int>(s % kLongestList) + 1;
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        SiteRecord r;
        r.siteName = "site" + std::to_string(i);
        r.url = "https://example.com/" + std::to_string(i);
        r.id = "user" + std::to_string(i);
        r.password = "pw" + std::to_string(i) + "g" + std::to_string(s);
        r.expiration = i % 2 ? "2030/01/01" : "";
        r.aux = i % 3 ? kEmptyMark : "note" + std::to_string(i);  // as the register tab fills it
        lines.push_back(ComposeDisplayLine(r, kEmptyMark));
    }
    return lines;
}

FileState StateAfter(long g) {
    FileState st;
    st.siteLines = SiteLines(LastOfKind(g, kSites));
    const long b = LastOfKind(g, kBinding);
    st.takeOut = "t" + std::to_string(b);
    st.logon = "l" + std::to_string(b);
    const long v = LastOfKind(g, kSettings);
    st.view.logOnPasswordVisible = (v / 3) % 2 == 1;
    st.view.passwordLowercase = (v / 6) % 2 == 1;
    st.top = static_cast<int>(v + 1);
    return st;
}

// Performs the write of generation g; false when it failed.
bool Write(const std::string& path, long g) {
    const FileState st = StateAfter(g);
    switch (KindOf(g)) {
        case kSites: {
            const auto composed =
                ComposeSaveList(st.siteLines, RecordKey(), kFileStamp, kEmptyMark);
            return !composed.badLine && SaveRegsiter(path, composed.storedValues).saved();
        }
        case kBinding:
            return static_cast<bool>(
                store::PutIni(path, store::ComposeBindingEntries(st.takeOut, st.logon, kFileStamp,
                                                                 Identity(), Marks())));
        case kSettings: {
            store::Geometry geometry;
            geometry.top = st.top;
            return store::SaveIniSettings(path, st.view) && store::SaveGeometry(path, geometry);
        }
    }
    return false;
}

// The settings kind makes two writes; each is atomic, so between them the
// file holds the new settings with the old position. That is a state of
// its own, allowed only while generation g is going on.
FileState HalfSettings(long g) {
    FileState st = StateAfter(g);
    st.top = StateAfter(g - 1).top;
    return st;
}

// Reads the file back as the program's start would; a description of what
// is wrong with it, or the state it holds.
struct ReadBack {
    std::optional<FileState> state;
    std::string fault;
};

ReadBack ReadState(const std::string& path) {
    ReadBack out;
    const auto bytes = files::ReadFile(path);
    if (!bytes) return {std::nullopt, "the data file cannot be read"};
    if (bytes->empty()) return {std::nullopt, "the data file is empty"};
    if (bytes->size() < 2 || bytes->substr(bytes->size() - 2) != "\r\n") {
        return {std::nullopt, "the last line is torn (no CR LF at the end)"};
    }
    const auto doc = ini::IniDocument::Parse(*bytes);
    for (const auto& section : {"FormPosition", "LK", "Settings", "Site"}) {
        if (!doc.HasSection(section)) return {std::nullopt, std::string("no section ") + section};
    }
    const auto loaded = store::LoadIniSettings(path);
    if (loaded.siteValues.empty()) return {std::nullopt, "the Site section is empty"};
    if (doc.Keys("Site").size() != loaded.siteValues.size()) {
        return {std::nullopt, "the Site section has keys after a gap or an empty value"};
    }
    const ListingResult listing = ViewSiteListRules(loaded.siteValues, RecordKey(), kFileStamp);
    if (listing.recreate || listing.displayLines.size() != loaded.siteValues.size()) {
        return {std::nullopt, "a stored site value does not read back"};
    }
    for (const auto& raw : loaded.rawBinding) {
        if (raw.size() != store::kBindingCipherLength) {
            return {std::nullopt, "a binding entry is not 400 characters long"};
        }
    }
    store::StoredBinding stored;
    store::GetIni(loaded.rawBinding, Marks(), stored);
    if (stored.fileStamp != kFileStamp || stored.computerName != "TESTPC" ||
        stored.loginName != "taro") {
        return {std::nullopt, "the binding entries do not read back"};
    }
    FileState st;
    st.siteLines = listing.displayLines;
    st.takeOut = stored.takeOutPassword;
    st.logon = stored.logonPassword;
    st.view = loaded.view;
    st.top = loaded.geometry.top;
    out.state = st;
    return out;
}

// The child: writes generations from `first` on until it is killed, and
// tells the parent "B g" before and "E g" after each write.
[[noreturn]] void WriterLoop(const std::string& path, long first, int fd) {
    for (long g = first;; ++g) {
        char line[32];
        int n = std::snprintf(line, sizeof line, "B %ld\n", g);
        if (::write(fd, line, static_cast<std::size_t>(n)) != n) ::_exit(4);
        if (!Write(path, g)) {
            std::fprintf(stderr, "writer: generation %ld failed\n", g);
            ::_exit(3);
        }
        n = std::snprintf(line, sizeof line, "E %ld\n", g);
        if (::write(fd, line, static_cast<std::size_t>(n)) != n) ::_exit(4);
    }
}

class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bm-crash-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The kills of one run. With `throughLink` the program folder holds only a
// relative link to the data file in another folder (a second disk, a
// synced folder): every write must go through it and leave it a link.
void KillWritesAgainAndAgain(bool throughLink) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string program = folder.path() + (throughLink ? "program/" : "");
    const std::string disk = folder.path() + (throughLink ? "disk/" : "");
    if (throughLink) {
        ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(disk.c_str(), 0700), 0);
    }
    const std::string path = program + std::string(store::kDataFileName);
    const std::string target = disk + std::string(store::kDataFileName);
    if (throughLink) {
        ASSERT_EQ(::symlink(("../disk/" + std::string(store::kDataFileName)).c_str(), path.c_str()),
                  0);
    }

    ASSERT_TRUE(store::CreateIni(
        path, store::ComposeBindingEntries("", "", kFileStamp, Identity(), Marks())));
    for (long g = 0; g < 3; ++g) ASSERT_TRUE(Write(path, g)) << "generation " << g;

    const unsigned seed =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 rng(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));

    constexpr int kKills = 250;
    FileState known = StateAfter(2);  // what the file holds now
    long next = 3;                    // the generation the next writer starts with
    int killedInsideWrite = 0, landedNewState = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriterLoop(path, next, fds[1]);
        }
        ::close(fds[1]);

        // Somewhere from before the first write to a few writes in.
        std::uniform_int_distribution<long> delay(0, 25'000'000);
        const timespec pause{0, delay(rng)};
        ::nanosleep(&pause, nullptr);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself (status " << status << "): a write failed";

        std::string log;
        char buf[4096];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) log.append(buf, n);
        ::close(fds[0]);
        long begun = next - 1, done = next - 1;
        std::istringstream lines(log);
        for (std::string tag; lines >> tag;) {
            long g = 0;
            lines >> g;
            (tag == "B" ? begun : done) = g;
        }

        if (throughLink) {
            ASSERT_TRUE(IsLink(path)) << "after kill " << kill << " the link was replaced";
        }
        const ReadBack back = ReadState(path);
        ASSERT_TRUE(back.state) << "after kill " << kill << " during generation " << begun << ": "
                                << back.fault;
        // Before: the state after the last finished write (or the state the
        // file held when this writer started). After: the interrupted write's.
        const FileState before = done >= next ? StateAfter(done) : known;
        if (begun > done) {
            ++killedInsideWrite;
            if (*back.state == StateAfter(begun)) {
                ++landedNewState;
                known = *back.state;
                next = begun + 1;
                continue;
            }
            if (KindOf(begun) == kSettings && *back.state == HalfSettings(begun)) {
                known = *back.state;
                next = begun;  // writing it again completes it
                continue;
            }
        }
        ASSERT_TRUE(*back.state == before)
            << "after kill " << kill << ": the file holds neither the state before nor the "
            << "state after generation " << begun;
        known = before;
        next = done >= next ? done + 1 : next;
    }

    // The program finds its file among whatever the kills left behind.
    EXPECT_EQ(store::GetInf(program), std::string(store::kDataFileName));
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(disk)) {
        if (e.path().filename() != std::string(store::kDataFileName)) ++leftovers;
    }
    if (throughLink) {
        // Temporary files go beside the target, never beside the link.
        for (const auto& e : std::filesystem::directory_iterator(program))
            EXPECT_EQ(e.path().filename(), std::string(store::kDataFileName));
        EXPECT_TRUE(IsLink(path));
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    std::printf(
        "%s: kills %d, inside a write %d (new state already in place %d), "
        "generations written %ld, leftover temporary files %d\n",
        throughLink ? "through a link" : "plain file", kKills, killedInsideWrite, landedNewState,
        next - 1, leftovers);
    // The kills must have hit writes, or the test proved nothing.
    EXPECT_GT(killedInsideWrite, kKills / 10);
}

TEST(CrashSafety, DataFileSurvivesSigkillDuringEveryKindOfWrite) {
    KillWritesAgainAndAgain(false);
}

TEST(CrashSafety, LinkedDataFileSurvivesSigkillAndStaysLinked) {
    KillWritesAgainAndAgain(true);
}

}  // namespace
}  // namespace bm
