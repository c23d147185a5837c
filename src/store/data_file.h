// The data file: its name, sections, keys and defaults, and the five binding
// entries that tie it to one computer, one login and one creation stamp and
// carry the two access passwords.
//
// Layout of a file made by CreateIni:
//   [FormPosition]  Top=100 Left=100 Width=500 Height=300 PanelWidth=230
//   [LK]            1 .. 5 = binding entries (400 cipher characters each)
//   [Settings]      LogOnPasswordVisible=0 PassWordLowercase=0
//   [Site]          0, 1, 2, ... = stored site values (appended by the list save)
//
// Every write is one atomic load-modify-save of the whole file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace bm::store {

inline constexpr std::string_view kDataFilePrefix = "Korvanblik";
inline constexpr std::string_view kDataFileExtension = ".inf";
inline constexpr std::string_view kDataFileName = "Korvanblik121126.inf";
// Copy made before the data file is reset or re-created: prefix + date stamp + this.
inline constexpr std::string_view kResetCopyExtension = ".pbu";

inline constexpr std::string_view kSectionFormPosition = "FormPosition";
inline constexpr std::string_view kSectionSettings = "Settings";
inline constexpr std::string_view kSectionBinding = "LK";
inline constexpr std::string_view kSectionSite = "Site";

inline constexpr int kBindingEntryCount = 5;
inline constexpr std::size_t kBindingPlainLength = 300;   // bytes before enciphering
inline constexpr std::size_t kBindingCipherLength = 400;  // characters after
inline constexpr int kMaxSiteValues = 100;

struct Geometry {
    int top = 100;
    int left = 100;
    int width = 500;
    int height = 300;
    int panelWidth = 230;
    bool operator==(const Geometry&) const = default;
};

// "Settings" "ClipboardClearSeconds": how long a copied password stays on
// the clipboard; 0 = it stays. "IdleLockSeconds": idle time after which the
// list is locked; 0 = never. A file without these keys reads as the defaults.
inline constexpr std::string_view kKeyClipboardClearSeconds = "ClipboardClearSeconds";
inline constexpr std::string_view kKeyIdleLockSeconds = "IdleLockSeconds";
inline constexpr int kClipboardClearDefaultSeconds = 30;
inline constexpr int kClipboardClearMaxSeconds = 600;
inline constexpr int kIdleLockDefaultSeconds = 0;
inline constexpr int kIdleLockMenuSeconds = 600;  // what the menu switches on
inline constexpr int kIdleLockMinSeconds = 5;
inline constexpr int kIdleLockMaxSeconds = 86400;

// The value of "ClipboardClearSeconds" (nullopt: the key is missing).
// Missing, not a whole number, or negative: 30. 0 stays 0; above 600 is 600.
int ClipboardClearSecondsFrom(const std::optional<std::string>& value);
// The value of "IdleLockSeconds". Missing, not a whole number, or negative:
// 0 (off). 1 to 4 become 5; above 86400 is 86400.
int IdleLockSecondsFrom(const std::optional<std::string>& value);

struct ViewSettings {
    bool logOnPasswordVisible = false;  // "LogOnPasswordVisible"
    bool passwordLowercase = false;     // "PassWordLowercase"
    int clipboardClearSeconds = kClipboardClearDefaultSeconds;
    int idleLockSeconds = kIdleLockDefaultSeconds;
    bool operator==(const ViewSettings&) const = default;
};

// The marks the reader looks for and the stand-in for an empty password;
// values of the text table. The writer puts "<" ">" "{" "}" literally, so
// the text table must hold exactly these four marks.
struct BindingMarks {
    std::string noPasswordMarker;
    std::string open1 = "<";
    std::string close1 = ">";
    std::string open2 = "{";
    std::string close2 = "}";
};

// The current machine identity. The product name has its blanks already
// replaced by "_".
struct MachineIdentity {
    std::string loginName;
    std::string computerName;
    std::string hostAddress;
    std::string productName;
    std::string productId;
    std::string productKey;
};

// What the binding entries hold once read.
struct StoredBinding {
    std::string takeOutPassword;
    std::string logonPassword;
    std::string fileStamp;
    std::string productKey;
    std::string productName;
    std::string productId;
    std::string computerName;
    std::string loginName;
};

using BindingEntries = std::array<std::string, kBindingEntryCount>;

// yymmddhhnn and yymmdd of a moment: 2012-12-31 23:59 gives "1212312359", "121231".
std::string MakeStamp(const LocalDateTime& t);
std::string MakeDateStamp(const LocalDateTime& t);

// Name of the data file in the program folder: the first regular file whose
// name begins with "Korvanblik" and ends with ".inf" (case counts), in byte
// order of the names. Folders and other non-files are skipped. Empty when
// there is none or the folder cannot be read.
std::string GetInf(const std::string& programFolder);

// Program folder + "Korvanblik" + date stamp + ".pbu".
std::string ResetCopyPath(const std::string& programFolder, const std::string& dateStamp);

// The five binding entries, enciphered (400 characters each), with fresh
// random filler on every call. An empty password is written as the
// no-password marker.
BindingEntries ComposeBindingEntries(std::string_view takeOutPassword,
                                     std::string_view logonPassword, std::string_view fileStamp,
                                     const MachineIdentity& identity, const BindingMarks& marks);
// The same entries before enciphering (each exactly 300 bytes); for tests.
BindingEntries ComposeBindingPlainTexts(std::string_view takeOutPassword,
                                        std::string_view logonPassword, std::string_view fileStamp,
                                        const MachineIdentity& identity, const BindingMarks& marks);

struct LoadedDataFile {
    bool fileExists = false;  // an entry of that name exists
    bool readFailed = false;  // it exists but could not be read (then all defaults)
    Geometry geometry;
    ViewSettings view;
    BindingEntries rawBinding;            // "LK" 1..5 as stored; empty when missing
    std::vector<std::string> siteValues;  // "Site" 0.. up to the first gap, at most 100
};

// Reads geometry (a value that is missing or below 1 takes its default),
// the settings (missing = false, the seconds as above), the raw binding
// entries and the site values.
LoadedDataFile LoadIniSettings(const std::string& path);

// Text between the first `open` and the first `close` after it, searched by
// characters of code page 932 from byte `from` (a mark never matches the
// trail byte of a double-byte character). `found` is false when either
// mark is missing; `end` is the byte just after the closing mark.
struct MarkedText {
    bool found = false;
    std::string text;
    std::size_t end = 0;
};
MarkedText FindBetweenMarks(std::string_view text, std::string_view open, std::string_view close,
                            std::size_t from = 0);
// The same, empty when a mark is missing.
std::string TextBetweenMarks(std::string_view text, std::string_view open, std::string_view close);

// Deciphers the raw entries and takes the fields out of them into `inOut`.
// A value whose marks are missing keeps its previous value. The
// deciphered entries go to `deciphered` when given.
void GetIni(const BindingEntries& raw, const BindingMarks& marks, StoredBinding& inOut,
            BindingEntries* deciphered = nullptr);

// Writes the initial file: FormPosition 100/100/500/300/230, "LK" 1-5 and
// Settings 0/0, in this order for a new file. In an existing file the keys
// are set in place and missing sections appended; every other section
// (sites too) is kept. One atomic write.
files::IoResult CreateIni(const std::string& path, const BindingEntries& entries);

// Erases the given sections (in the order given) and writes the initial
// keys as CreateIni does, all in one atomic write, so that no moment
// leaves a file without binding entries.
files::IoResult RecreateIni(const std::string& path, const std::vector<std::string>& eraseSections,
                            const BindingEntries& entries);

// Rewrites "LK" 1-5; nothing else in the file changes.
files::IoResult PutIni(const std::string& path, const BindingEntries& entries);

// Writes "Settings" LogOnPasswordVisible and PassWordLowercase as "1"/"0",
// then ClipboardClearSeconds and IdleLockSeconds.
files::IoResult SaveIniSettings(const std::string& path, const ViewSettings& view);

// Writes one whole-number key of "Settings".
files::IoResult SaveSettingsValue(const std::string& path, std::string_view key, int value);

// Writes "FormPosition" Top, Left, Width, Height and PanelWidth.
files::IoResult SaveGeometry(const std::string& path, const Geometry& geometry);

// Erases one section; does nothing (and succeeds) when the name is empty or
// the file does not exist.
files::IoResult EraseSectionIni(const std::string& path, std::string_view section);

// True when the file's "Site" section holds at least one key (whether or
// not the start would read it).
bool HasSiteEntries(const std::string& path);

}  // namespace bm::store
