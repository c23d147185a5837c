/*
 * Reads and writes the settings data file through the ini helpers: window geometry, view settings,
 * the five enciphered binding entries and the site values. LoadIniSettings reads everything in one
 * pass and turns missing or bad numbers into defaults. Each writer goes through ini::ModifyIni or
 * ini::WriteValues and returns an IoResult. Binding entries are composed as plain texts of random
 * filler around marked fields and enciphered with kTextKeyWord; GetIni deciphers them and picks
 * the fields out with FindBetweenMarks. GetInf finds the data file in the program folder by its
 * prefix and extension.
 */
#include "store/data_file.h"

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "codec/keyed_cipher.h"
#include "codec/random_words.h"
#include "codec/wipe.h"
#include "platform/cp932.h"
#include "store/ini_file.h"
#include "store/split_fields.h"

namespace bm::store {
namespace {

constexpr int kLetterType = 1;        // "A"-"Z", "a"-"z"
constexpr int kFillerWordCount = 18;  // 17 letters in front of each entry
constexpr std::size_t kFillerTextMinimum = 300;

// A profile integer as the Windows profile functions read it: optional
// sign, then decimal digits up to the first other byte; no digits give 0.
// Out-of-range values are clamped.
int ParseProfileInt(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    // A sign is taken only at the very first byte, and blanks are not skipped, so " 5" reads as 0.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping at INT_MAX + 1 inside the loop keeps a long digit run from overflowing long
        // long, and still lets "-2147483648" reach INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    // For example, "99999999999" is capped at 2147483648 and clamped to INT_MAX, while "12px"
    // gives 12.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int ReadPositive(const ini::IniDocument& doc, std::string_view key, int fallback) {
    const auto v = doc.Get(kSectionFormPosition, key);
    if (!v) return fallback;
    const int n = ParseProfileInt(*v);
    // Zero and negatives count as missing, so "Width=0" or "Width=-5" gives the default.
    return n < 1 ? fallback : n;
}

bool ReadBool(const ini::IniDocument& doc, std::string_view key) {
    const auto v = doc.Get(kSectionSettings, key);
    // Any non-zero number, such as "2" or "-1", reads as true; a missing key or "yes" reads as
    // false.
    return v && ParseProfileInt(*v) != 0;
}

// A whole number as typed by hand: blanks around it, an optional sign, digits.
std::optional<long long> WholeNumber(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // At most 12 digits keeps v far below the long long limit. A longer number, even one padded
    // with zeros, is rejected rather than clamped, and a bare sign is rejected as empty.
    if (s.empty() || s.size() > 12) return std::nullopt;
    long long v = 0;
    for (char c : s) {
        // An inner blank or any other byte rejects the whole value, so "1 0" is not read as 10.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

std::string TwoDigits(int v) {
    char buf[8];
    // The double modulo keeps negatives in range and keeps the last two digits: -5 gives "95", and
    // 2024 gives "24".
    std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
    return buf;
}

// The initial keys, in the order a new file holds them.
bool SetInitialKeys(ini::IniDocument& doc, const BindingEntries& entries) {
    // A default-constructed Geometry supplies the first-start window values.
    const Geometry g;
    bool ok = doc.Set(kSectionFormPosition, "Top", std::to_string(g.top)) &&
              doc.Set(kSectionFormPosition, "Left", std::to_string(g.left)) &&
              doc.Set(kSectionFormPosition, "Width", std::to_string(g.width)) &&
              doc.Set(kSectionFormPosition, "Height", std::to_string(g.height)) &&
              doc.Set(kSectionFormPosition, "PanelWidth", std::to_string(g.panelWidth));
    // Binding keys run from "1" to kBindingEntryCount, the same keys that LoadIniSettings and
    // PutIni use.
    for (int i = 0; ok && i < kBindingEntryCount; ++i) {
        ok = doc.Set(kSectionBinding, std::to_string(i + 1), entries[i]);
    }
    ok = ok && doc.Set(kSectionSettings, "LogOnPasswordVisible", "0") &&
         doc.Set(kSectionSettings, "PassWordLowercase", "0");
    // A fresh file has no keys of the later settings (they read as their
    // defaults); a file made fresh again gets their defaults back.
    if (ok && doc.Get(kSectionSettings, kKeyClipboardClearSeconds))
        ok = doc.Set(kSectionSettings, kKeyClipboardClearSeconds,
                     std::to_string(kClipboardClearDefaultSeconds));
    if (ok && doc.Get(kSectionSettings, kKeyIdleLockSeconds))
        ok =
            doc.Set(kSectionSettings, kKeyIdleLockSeconds, std::to_string(kIdleLockDefaultSeconds));
    return ok;
}

std::string Filler17() {
    return MakeRandomWord(kFillerWordCount, kLetterType);
}
std::string Filler300() {
    return MakeRandomText(kFillerTextMinimum);
}

std::string CutPlain(std::string s) {
    // The cut counts bytes, so it normally falls in the trailing filler.
    if (s.size() > kBindingPlainLength) s.resize(kBindingPlainLength);
    return s;
}

}  // namespace

int ClipboardClearSecondsFrom(const std::optional<std::string>& value) {
    const auto n = value ? WholeNumber(*value) : std::nullopt;
    if (!n || *n < 0) return kClipboardClearDefaultSeconds;
    return static_cast<int>(std::min<long long>(*n, kClipboardClearMaxSeconds));
}

int IdleLockSecondsFrom(const std::optional<std::string>& value) {
    const auto n = value ? WholeNumber(*value) : std::nullopt;
    if (!n || *n < 0) return kIdleLockDefaultSeconds;
    if (*n == 0) return 0;
    return static_cast<int>(std::clamp<long long>(*n, kIdleLockMinSeconds, kIdleLockMaxSeconds));
}

// For example, year 2024, month 3 and day 5 give "240305"; with hour 14 and minute 7, MakeStamp
// gives "2403051407".
std::string MakeDateStamp(const LocalDateTime& t) {
    return TwoDigits(t.year) + TwoDigits(t.month) + TwoDigits(t.day);
}

std::string MakeStamp(const LocalDateTime& t) {
    return MakeDateStamp(t) + TwoDigits(t.hour) + TwoDigits(t.minute);
}

std::string GetInf(const std::string& programFolder) {
    // An empty folder means the current directory, and a slash is added only when the folder does
    // not already end with one.
    const std::string folder =
        programFolder.empty() ? "./"
                              : (programFolder.back() == '/' ? programFolder : programFolder + "/");
    // The unique_ptr closes the directory on every return path.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return {};
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        // The length check keeps the prefix and the extension from overlapping in a short name.
        if (name.size() < kDataFilePrefix.size() + kDataFileExtension.size() ||
            !name.starts_with(kDataFilePrefix) || !name.ends_with(kDataFileExtension)) {
            continue;
        }
        names.emplace_back(name);
    }
    // The folder's own order is arbitrary; take the names in byte order.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        // Only regular files: a folder is skipped, and so is a pipe, which
        // would block the first read.
        if (files::IsRegularFile(folder + name)) return name;
    }
    // Empty when the folder cannot be opened or no matching regular file exists.
    return {};
}

std::string ResetCopyPath(const std::string& programFolder, const std::string& dateStamp) {
    // programFolder is used as given here, unlike in GetInf, so it must already end with a
    // separator.
    return programFolder + std::string(kDataFilePrefix) + dateStamp +
           std::string(kResetCopyExtension);
}

BindingEntries ComposeBindingPlainTexts(std::string_view takeOutPassword,
                                        std::string_view logonPassword, std::string_view fileStamp,
                                        const MachineIdentity& identity,
                                        const BindingMarks& marks) {
    // An empty password is written as noPasswordMarker, so the marked field is never empty; GetIni
    // maps the marker back to an empty string.
    const std::string takeOut =
        takeOutPassword.empty() ? marks.noPasswordMarker : std::string(takeOutPassword);
    const std::string logon =
        logonPassword.empty() ? marks.noPasswordMarker : std::string(logonPassword);
    BindingEntries plain;
    // Entry 1 is filler, a comma, the take-out password in angle brackets, a comma, the file stamp
    // in braces, then filler.
    plain[0] =
        CutPlain(Filler17() + ",<" + takeOut + ">,{" + std::string(fileStamp) + "}" + Filler300());
    plain[1] = CutPlain(Filler17() + ",<" + logon + ">," + Filler300());
    // Product key, name and id share one marked field joined by commas; GetIni splits them back
    // with SplitFields.
    plain[2] = CutPlain(Filler17() + ",<" + identity.productKey + "," + identity.productName + "," +
                        identity.productId + ">," + Filler300());
    plain[3] = CutPlain(Filler17() + ",<" + identity.computerName + ">," + Filler300());
    plain[4] = CutPlain(Filler17() + ",<" + identity.loginName + ">," + Filler300());
    return plain;
}

BindingEntries ComposeBindingEntries(std::string_view takeOutPassword,
                                     std::string_view logonPassword, std::string_view fileStamp,
                                     const MachineIdentity& identity, const BindingMarks& marks) {
    BindingEntries entries =
        ComposeBindingPlainTexts(takeOutPassword, logonPassword, fileStamp, identity, marks);
    for (auto& e : entries) {
        // Each entry is enciphered on its own, and its plain text is wiped before the cipher text
        // replaces it.
        std::string cipher = EncipherText(e, kTextKeyWord);
        SecureWipe(e.data(), e.size());  // the plain text holds the passwords
        e = std::move(cipher);
    }
    return entries;
}

LoadedDataFile LoadIniSettings(const std::string& path) {
    LoadedDataFile out;
    // A missing file returns with fileExists false. A file that exists but cannot be loaded sets
    // readFailed. In both cases every other field keeps its default.
    out.fileExists = files::Exists(path);
    if (!out.fileExists) return out;
    const auto doc = ini::LoadIni(path);
    if (!doc) {
        out.readFailed = true;
        return out;
    }
    const Geometry d;
    out.geometry.top = ReadPositive(*doc, "Top", d.top);
    out.geometry.left = ReadPositive(*doc, "Left", d.left);
    out.geometry.width = ReadPositive(*doc, "Width", d.width);
    out.geometry.height = ReadPositive(*doc, "Height", d.height);
    out.geometry.panelWidth = ReadPositive(*doc, "PanelWidth", d.panelWidth);
    out.view.logOnPasswordVisible = ReadBool(*doc, "LogOnPasswordVisible");
    out.view.passwordLowercase = ReadBool(*doc, "PassWordLowercase");
    out.view.clipboardClearSeconds =
        ClipboardClearSecondsFrom(doc->Get(kSectionSettings, kKeyClipboardClearSeconds));
    out.view.idleLockSeconds = IdleLockSecondsFrom(doc->Get(kSectionSettings, kKeyIdleLockSeconds));
    for (int i = 0; i < kBindingEntryCount; ++i) {
        // A missing binding key reads as an empty string.
        out.rawBinding[i] = doc->GetOr(kSectionBinding, std::to_string(i + 1), "");
    }
    // Site keys run from "0" upward. The first missing or empty value ends the list, so values
    // after a gap are never read, and at most kMaxSiteValues are taken.
    for (int i = 0; i < kMaxSiteValues; ++i) {
        auto v = doc->Get(kSectionSite, std::to_string(i));
        if (!v || v->empty()) break;
        out.siteValues.push_back(std::move(*v));
    }
    return out;
}

MarkedText FindBetweenMarks(std::string_view text, std::string_view open, std::string_view close,
                            std::size_t from) {
    MarkedText out;
    // An empty mark would match at every position, so it finds nothing instead.
    if (open.empty() || close.empty()) return out;
    // Character-aligned search: positions are only ever those where a
    // character begins. `from` must itself be such a position.
    auto find = [&](std::string_view mark, std::size_t i) -> std::size_t {
        while (i < text.size()) {
            if (text.substr(i, mark.size()) == mark) return i;
            // A lead byte steps two, so the second byte of a double-byte character is never tested
            // as the start of a mark; a lead byte in the last position steps one.
            i += (cp932::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
                     ? 2
                     : 1;
        }
        return std::string_view::npos;
    };
    const std::size_t o = find(open, from);
    if (o == std::string_view::npos) return out;
    // For example, text "ab<pw>,x" with marks "<" and ">" gives start 3, the close mark at 5, the
    // text "pw" and end 6.
    const std::size_t start = o + open.size();
    const std::size_t c = find(close, start);
    if (c == std::string_view::npos) return out;
    out.found = true;
    out.text = std::string(text.substr(start, c - start));
    out.end = c + close.size();
    return out;
}

std::string TextBetweenMarks(std::string_view text, std::string_view open, std::string_view close) {
    return FindBetweenMarks(text, open, close).text;
}

void GetIni(const BindingEntries& raw, const BindingMarks& marks, StoredBinding& inOut,
            BindingEntries* deciphered) {
    BindingEntries plain;
    // All five entries are deciphered up front; the plain texts are wiped at the end unless the
    // caller asked for them.
    for (int i = 0; i < kBindingEntryCount; ++i) plain[i] = DecipherText(raw[i], kTextKeyWord);

    auto unmarked = [&](std::string s) {
        return s == marks.noPasswordMarker ? std::string() : std::move(s);
    };

    // Entry 1: take-out password, then the file stamp. The stamp is looked
    // for after the password field, so a "{" inside the password cannot
    // be taken for the start of the stamp.
    const MarkedText takeOut = FindBetweenMarks(plain[0], marks.open1, marks.close1);
    // Each inOut field is set only when its marks are found, so a damaged entry leaves the
    // caller's earlier value in place.
    if (takeOut.found) inOut.takeOutPassword = unmarked(takeOut.text);
    const MarkedText stamp =
        FindBetweenMarks(plain[0], marks.open2, marks.close2, takeOut.found ? takeOut.end : 0);
    if (stamp.found) inOut.fileStamp = unmarked(stamp.text);

    const MarkedText logon = FindBetweenMarks(plain[1], marks.open1, marks.close1);
    if (logon.found) inOut.logonPassword = unmarked(logon.text);

    const MarkedText product = FindBetweenMarks(plain[2], marks.open1, marks.close1);
    if (product.found) {
        // A damaged entry may give fewer than three items: the rest are empty.
        auto items = SplitFields(product.text);
        // This only grows the list to three items; any further items are kept but ignored.
        items.resize(std::max<std::size_t>(items.size(), 3));
        inOut.productKey = items[0];
        inOut.productName = items[1];
        inOut.productId = items[2];
    }

    const MarkedText computer = FindBetweenMarks(plain[3], marks.open1, marks.close1);
    // Computer and login names do not go through unmarked, so a marker text in them comes back as
    // it is.
    if (computer.found) inOut.computerName = computer.text;
    const MarkedText login = FindBetweenMarks(plain[4], marks.open1, marks.close1);
    if (login.found) inOut.loginName = login.text;

    if (deciphered) {
        *deciphered = std::move(plain);
    } else {
        // Without the out-parameter, the deciphered passwords are wiped before returning.
        for (auto& p : plain) SecureWipe(p.data(), p.size());
    }
}

files::IoResult CreateIni(const std::string& path, const BindingEntries& entries) {
    // Sets the initial keys through ModifyIni; unlike RecreateIni, it erases no section first.
    return ini::ModifyIni(path,
                          [&](ini::IniDocument& doc) { return SetInitialKeys(doc, entries); });
}

files::IoResult RecreateIni(const std::string& path, const std::vector<std::string>& eraseSections,
                            const BindingEntries& entries) {
    return ini::ModifyIni(path, [&](ini::IniDocument& doc) {
        for (const auto& s : eraseSections) {
            // An empty section name is skipped rather than passed to EraseSection.
            if (!s.empty()) doc.EraseSection(s);
        }
        return SetInitialKeys(doc, entries);
    });
}

files::IoResult PutIni(const std::string& path, const BindingEntries& entries) {
    return ini::ModifyIni(path, [&](ini::IniDocument& doc) {
        for (int i = 0; i < kBindingEntryCount; ++i) {
            // The first failed Set ends the loop and fails the whole change.
            if (!doc.Set(kSectionBinding, std::to_string(i + 1), entries[i])) return false;
        }
        return true;
    });
}

files::IoResult SaveIniSettings(const std::string& path, const ViewSettings& view) {
    // Writes the four settings keys in one call; the geometry and binding keys are left as they
    // are.
    return ini::WriteValues(
        path, kSectionSettings,
        {{"LogOnPasswordVisible", view.logOnPasswordVisible ? "1" : "0"},
         {"PassWordLowercase", view.passwordLowercase ? "1" : "0"},
         {std::string(kKeyClipboardClearSeconds), std::to_string(view.clipboardClearSeconds)},
         {std::string(kKeyIdleLockSeconds), std::to_string(view.idleLockSeconds)}});
}

files::IoResult SaveSettingsValue(const std::string& path, std::string_view key, int value) {
    return ini::WriteValues(path, kSectionSettings, {{std::string(key), std::to_string(value)}});
}

files::IoResult SaveGeometry(const std::string& path, const Geometry& geometry) {
    return ini::WriteValues(path, kSectionFormPosition,
                            {{"Top", std::to_string(geometry.top)},
                             {"Left", std::to_string(geometry.left)},
                             {"Width", std::to_string(geometry.width)},
                             {"Height", std::to_string(geometry.height)},
                             {"PanelWidth", std::to_string(geometry.panelWidth)}});
}

files::IoResult EraseSectionIni(const std::string& path, std::string_view section) {
    // An empty section name or a missing file counts as success, with nothing written.
    if (section.empty() || !files::Exists(path)) return files::IoResult::Ok();
    return ini::ModifyIni(path, [&](ini::IniDocument& doc) {
        doc.EraseSection(section);
        return true;
    });
}

bool HasSiteEntries(const std::string& path) {
    const auto doc = ini::LoadIni(path);
    // A file that cannot be loaded counts as having no site entries.
    return doc && !doc->Keys(kSectionSite).empty();
}

}  // namespace bm::store
