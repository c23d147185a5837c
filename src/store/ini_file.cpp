/*
 * Implements the ini document as a list of classified lines. Parse splits the bytes at LF, and
 * Classify tags each line as a section header, a key or other text while keeping its raw bytes.
 * Lookups walk from a section's header line to the next header. Set and EraseSection edit lines_
 * in place. Serialize joins the raw texts with CR LF, so untouched lines come back unchanged apart
 * from their line ends. Every file-level write goes through ModifyIni, which needs LoadForChange
 * to tell a missing file (start empty) from an unreadable one (fail).
 */
#include "store/ini_file.h"

#include <cerrno>
#include <string>

#include "platform/cp932.h"

namespace bm::ini {
namespace {

// LF is not a blank here because Parse has already split lines at it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool ValidSectionName(std::string_view s) {
    // Trim(s) == s refuses names with outer blanks, since Classify trims names on reading and they
    // would not compare back as written.
    return !s.empty() && s.find_first_of("]\r\n") == std::string_view::npos && Trim(s) == s;
}

bool ValidKeyName(std::string_view s) {
    // A key beginning with "[" could be read back as a section header, e.g. "[a]=b". A key holding
    // "=" would be cut at its first "=".
    return !s.empty() && s.find_first_of("=\r\n") == std::string_view::npos && s.front() != '[' &&
           Trim(s) == s;
}

bool ValidValue(std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The bound check treats a lead byte in the last position as a single byte. Sizes are
        // equal, so b[i + 1] exists. Without this step a trail byte in the 'a'..'z' range would be
        // folded and match a different character.
        if (cp932::IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            // A double-byte character: both bytes must match exactly.
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

IniDocument::Line IniDocument::Classify(std::string raw) {
    Line line;
    const std::string_view t = Trim(raw);
    // The last "]" ends the name, so "[ Site ] junk" names "Site" and "[a]b]" names "a]b".
    if (!t.empty() && t.front() == '[') {
        const auto close = t.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::kSection;
            line.name = std::string(Trim(t.substr(1, close - 1)));
        }
    }
    // A "[" line without "]" falls through to here, so "[a=b" becomes a key named "[a".
    if (line.kind == Kind::kOther) {
        const auto eq = t.find('=');
        if (eq != std::string_view::npos) {
            line.kind = Kind::kKey;
            line.name = std::string(Trim(t.substr(0, eq)));
            line.value = std::string(Trim(t.substr(eq + 1)));
        }
    }
    line.raw = std::move(raw);
    return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    std::size_t pos = 0;
    // Empty input gives no lines, and a final LF adds no empty line: "a\r\nb\n" gives "a" and "b".
    while (pos < bytes.size()) {
        auto nl = bytes.find('\n', pos);
        const bool last = nl == std::string_view::npos;
        if (last) nl = bytes.size();
        std::string_view raw = bytes.substr(pos, nl - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        doc.lines_.push_back(Classify(std::string(raw)));
        pos = last ? bytes.size() : nl + 1;
    }
    return doc;
}

// The first header wins, which is what makes the first of two equally named sections count.
std::size_t IniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::kSection && NamesEqual(lines_[i].name, section)) return i;
    }
    return std::string::npos;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    // The section includes the blank and unparsed lines up to the next header.
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::kSection) ++i;
    return i;
}

// Key lines above the first header fall outside every section and are never found.
std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const std::size_t h = FindSection(section);
    if (h == std::string::npos) return std::nullopt;
    const std::size_t end = SectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::kKey && NamesEqual(lines_[i].name, key)) return lines_[i].value;
    }
    return std::nullopt;
}

std::string IniDocument::GetOr(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    auto v = Get(section, key);
    return v ? std::move(*v) : std::string(fallback);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidSectionName(section) || !ValidKeyName(key) || !ValidValue(value)) return false;
    const std::size_t h = FindSection(section);
    // A section that does not exist yet is appended at the end of the file together with its first
    // key.
    if (h == std::string::npos) {
        // Built piecewise: GCC 12 warns falsely (-Wrestrict) on "[" + string + "]".
        std::string header;
        header.reserve(section.size() + 2);
        header += '[';
        header += section;
        header += ']';
        std::string entry;
        entry.reserve(key.size() + value.size() + 1);
        entry += key;
        entry += '=';
        entry += value;
        lines_.push_back(Classify(std::move(header)));
        lines_.push_back(Classify(std::move(entry)));
        return true;
    }
    const std::size_t end = SectionEnd(h);
    // The whole line is rebuilt as name=value, so any original spacing around "=" is lost.
    for (std::size_t i = h + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::kKey && NamesEqual(lines_[i].name, key)) {
            // Keep the spelling of the name found in the file.
            lines_[i] = Classify(lines_[i].name + "=" + std::string(value));
            return true;
        }
    }
    // After the last non-blank line, so blank lines before the next section stay there.
    std::size_t at = end;
    while (at > h + 1 && Trim(lines_[at - 1].raw).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Classify(std::string(key) + "=" + std::string(value)));
    return true;
}

// The flag is reset at every header, so every section of that name goes, while lines above the
// first header are always kept.
void IniDocument::EraseSection(std::string_view section) {
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    bool erasing = false;
    for (auto& line : lines_) {
        if (line.kind == Kind::kSection) erasing = NamesEqual(line.name, section);
        if (!erasing) kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section) != std::string::npos;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const std::size_t h = FindSection(section);
    if (h == std::string::npos) return keys;
    const std::size_t end = SectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::kKey) continue;
        bool seen = false;
        // Duplicates are found case-insensitively, keeping the spelling of the first occurrence.
        for (const auto& k : keys) seen = seen || NamesEqual(k, lines_[i].name);
        if (!seen) keys.push_back(lines_[i].name);
    }
    return keys;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    for (const auto& line : lines_) {
        if (line.kind == Kind::kSection) names.push_back(line.name);
    }
    return names;
}

std::string IniDocument::Serialize() const {
    std::size_t size = 0;
    // The extra 2 per line is for the CR LF.
    for (const auto& line : lines_) size += line.raw.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines_) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

std::optional<IniDocument> LoadIni(const std::string& path) {
    // A missing file and an unreadable one both give nullopt here, unlike LoadForChange.
    auto bytes = files::ReadFile(path);
    if (!bytes) return std::nullopt;
    return IniDocument::Parse(*bytes);
}

files::IoResult SaveIni(const std::string& path, const IniDocument& doc) {
    return files::WriteFileAtomic(path, doc.Serialize(), files::kSecretMode);
}

namespace detail {

// The empty path is checked before anything touches the file system. A missing file yields an
// empty document, so the first save creates it.
std::optional<IniDocument> LoadForChange(const std::string& path, files::IoResult& failure) {
    if (path.empty()) {
        failure = files::IoResult::Fail(EINVAL, "no file name");
        return std::nullopt;
    }
    if (!files::Exists(path)) return IniDocument{};
    if (!files::IsRegularFile(path)) {
        failure = files::IoResult::Fail(EISDIR, "not a file: " + path);
        return std::nullopt;
    }
    auto bytes = files::ReadFile(path);
    if (!bytes) {
        failure = files::IoResult::Fail(errno, "cannot read " + path);
        return std::nullopt;
    }
    return IniDocument::Parse(*bytes);
}

}  // namespace detail

files::IoResult WriteValues(const std::string& path, std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    // When one Set is refused the lambda returns false, and ModifyIni writes nothing, so keys set
    // before it are dropped too.
    return ModifyIni(path, [&](IniDocument& doc) {
        for (const auto& [key, value] : values) {
            if (!doc.Set(section, key, value)) return false;
        }
        return true;
    });
}

files::IoResult WriteSectionList(const std::string& path, std::string_view section,
                                 std::string_view prefix, const std::vector<std::string>& items) {
    return ModifyIni(path, [&](IniDocument& doc) {
        doc.EraseSection(section);
        // Erasing first removes stale keys with higher indexes. Items {"a","b","","c"} write
        // prefix0 and prefix1 only. An empty list still erases the section and saves.
        for (std::size_t i = 0; i < items.size() && !items[i].empty(); ++i) {
            if (!doc.Set(section, std::string(prefix) + std::to_string(i), items[i])) return false;
        }
        return true;
    });
}

std::string ReadSectionValue(const std::string& path, std::string_view section,
                             std::string_view prefix, int index) {
    // Each call loads and parses the whole file, so reading n values parses it n times.
    const auto doc = LoadIni(path);
    if (!doc) return {};
    return doc->GetOr(section, std::string(prefix) + std::to_string(index), "");
}

}  // namespace bm::ini
