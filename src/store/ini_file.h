// Ini files with the reading rules of the Windows profile functions.
//
// A document is kept as its lines, so a rewrite changes only what was set
// and everything else (comments, junk, unknown sections) stays as it was.
//
// Reading rules:
// - A line whose first non-blank byte is "[" and that holds a "]" starts a
//   section; its name is the text between "[" and the last "]", trimmed.
// - Inside a section, a line holding "=" is a key: the name is the text
//   before the first "=", the value the text after it, both trimmed of
//   blanks (space, tab, CR, VT, FF). Other lines are kept but mean nothing.
// - Section and key names compare without regard to ASCII case; the bytes
//   of a double-byte character of code page 932 compare exactly.
// - When a section or key occurs twice, the first one counts.
// - Quotes around a value are part of the value: what Set writes, Get reads
//   back (minus surrounding blanks). The program's values (integers, cipher
//   texts, Base64) never begin or end with blanks or quotes.
// - Lines end at LF; a CR before it is dropped. Any bytes at all, NUL
//   included, parse; nothing is refused on reading.
//
// Writing: a value is replaced in place where its key exists; a new key goes
// after the last non-blank line of its section; a new section is appended at
// the end of the file. Every line is written with CR LF.
#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace bm::ini {

// ASCII case-insensitive comparison that steps over double-byte characters
// of code page 932 whole (their trail bytes are never folded).
bool NamesEqual(std::string_view a, std::string_view b);

class IniDocument {
  public:
    static IniDocument Parse(std::string_view bytes);

    // Value of the key in the first section of that name; nullopt when the
    // section or the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The same with a default for a missing key.
    std::string GetOr(std::string_view section, std::string_view key,
                      std::string_view fallback) const;

    // Writes key=value. Refuses (returns false, changes nothing) a section
    // name that is empty or holds "]", CR or LF; a key name that is empty,
    // holds "=", CR or LF, begins with "[" or begins or ends with a blank;
    // a value that holds CR or LF. Such names and values would not read
    // back as written.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);

    bool HasSection(std::string_view section) const;
    // Key names of the first section of that name, in file order, each once.
    std::vector<std::string> Keys(std::string_view section) const;
    // Section names in file order (duplicates included).
    std::vector<std::string> Sections() const;

    // The whole file, every line ended by CR LF.
    std::string Serialize() const;

  private:
    enum class Kind { kOther, kSection, kKey };
    struct Line {
        std::string raw;
        Kind kind = Kind::kOther;
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed
    };
    static Line Classify(std::string raw);
    // Index of the header line of the first section of that name, or npos.
    std::size_t FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at `header`.
    std::size_t SectionEnd(std::size_t header) const;

    std::vector<Line> lines_;
};

// Reads and parses a file; nullopt when it cannot be read.
std::optional<IniDocument> LoadIni(const std::string& path);

// Writes the document atomically with permissions 0600.
files::IoResult SaveIni(const std::string& path, const IniDocument& doc);

// Load, change and save in one atomic write. A missing file starts empty; a
// file that exists but cannot be read is a failure and is left alone. When
// `change` returns false nothing is written and the result is a failure.
template <typename Change>
files::IoResult ModifyIni(const std::string& path, Change&& change);

// Writes several keys of one section in one atomic write.
files::IoResult WriteValues(const std::string& path, std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& values);

// Replaces a whole section with a list: the section is erased, then item i is
// written under prefix + i (decimal, from 0), stopping at the first empty
// item. One atomic write.
files::IoResult WriteSectionList(const std::string& path, std::string_view section,
                                 std::string_view prefix, const std::vector<std::string>& items);

// The value under prefix + index; empty when missing or unreadable.
std::string ReadSectionValue(const std::string& path, std::string_view section,
                             std::string_view prefix, int index);

// ---------------------------------------------------------------------------

namespace detail {
// Loads the document for a load-modify-save; fails when the path exists but
// cannot be read as a file.
std::optional<IniDocument> LoadForChange(const std::string& path, files::IoResult& failure);
}  // namespace detail

template <typename Change>
files::IoResult ModifyIni(const std::string& path, Change&& change) {
    files::IoResult failure;
    auto doc = detail::LoadForChange(path, failure);
    if (!doc) return failure;
    if (!change(*doc)) return files::IoResult::Fail(EINVAL, "value cannot be written to " + path);
    return SaveIni(path, *doc);
}

}  // namespace bm::ini
