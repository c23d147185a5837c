#include "transfer/foreign_csv.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <utility>

#include "platform/cp932.h"
#include "sites/site_record.h"
#include "transfer/save_name.h"

namespace bm {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Code page 932 bytes of the full-width signs the cleaning puts in.
constexpr std::string_view kIdeographicSpace = "\x81\x40";  // "　"
constexpr std::string_view kFullComma = "\x81\x43";         // "，"
constexpr std::string_view kFullQuote = "\xFA\x57";         // "＂"
constexpr std::string_view kFullSlash = "\x81\x5E";         // "／"
constexpr std::string_view kEllipsis = "\x81\x63";          // "…"
// "有効期限: ", the label of the note line that carries the expiration.
constexpr std::string_view kExpiryLabelCp932 = "\x97\x4C\x8C\xF8\x8A\xFA\x8C\xC0: ";
constexpr std::string_view kExpiryLabelUtf8 = "\xE6\x9C\x89\xE5\x8A\xB9\xE6\x9C\x9F\xE9\x99\x90: ";

bool IsBlankByte(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Length of the character at text[i]: 2 for a lead byte with a byte after it.
std::size_t CharLength(std::string_view text, std::size_t i) {
    return cp932::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

std::string_view TrimBlankBytes(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

// Header names compare without letter case and blanks.
std::string HeaderKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (IsBlankByte(c)) continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

// Position of the first character at or after `from` that is one of the
// ASCII bytes in `set`, stepping over double-byte characters whole.
std::size_t FindAscii(std::string_view text, std::string_view set, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); i += CharLength(text, i)) {
        if (set.find(text[i]) != std::string_view::npos) return i;
    }
    return std::string_view::npos;
}

std::string Utf8Of(std::string_view raw, bool utf8) {
    return utf8 ? std::string(raw) : cp932::ToUtf8(raw);
}

// The field in code page 932, or nullopt when it holds a character the code page cannot hold.
std::optional<std::string> Cp932Of(std::string_view raw, bool utf8) {
    if (utf8) {
        cp932::Encoded e = cp932::FromUtf8(raw);
        if (!e) return std::nullopt;
        return std::move(e.bytes);
    }
    if (!IsCodePageText(raw)) return std::nullopt;
    return std::string(raw);
}

bool AllFieldsEmpty(const CsvRow& row) {
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& f) { return f.empty(); });
}

// Splits off a last note line "有効期限: <date>"; returns the date.
std::optional<std::string> TakeExpiryLine(std::string& notes) {
    const std::string_view all = TrimBlankBytes(notes);
    const std::size_t brk = all.find_last_of("\r\n");  // CR and LF are never trail bytes
    const std::string_view last = brk == std::string_view::npos ? all : all.substr(brk + 1);
    if (last.substr(0, kExpiryLabelCp932.size()) != kExpiryLabelCp932) return std::nullopt;
    auto date = ExpirationDate(last.substr(kExpiryLabelCp932.size()));
    if (!date) return std::nullopt;
    notes = std::string(brk == std::string_view::npos ? std::string_view() : all.substr(0, brk));
    return date;
}

ForeignSkipReason ReasonOf(EntryProblemKind kind) {
    switch (kind) {
        case EntryProblemKind::kEmpty:
            return ForeignSkipReason::kEmpty;
        case EntryProblemKind::kInvalidText:
            return ForeignSkipReason::kInvalidText;
        case EntryProblemKind::kSeparator:
            return ForeignSkipReason::kSeparator;
        case EntryProblemKind::kLeadingQuote:
            return ForeignSkipReason::kLeadingQuote;
        case EntryProblemKind::kTooLong:
            break;
    }
    return ForeignSkipReason::kTooLong;
}

bool NeedsQuotes(std::string_view f) {
    if (f.find_first_of(",\"\r\n") != std::string_view::npos) return true;
    return !f.empty() && (IsBlankByte(f.front()) || IsBlankByte(f.back()));
}

void AppendCsvField(std::string& out, std::string_view f) {
    if (!NeedsQuotes(f)) {
        out += f;
        return;
    }
    out += '"';
    for (const char c : f) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::vector<CsvRow> ParseCsvRows(std::string_view s) {
    if (s.substr(0, kBom.size()) == kBom) s.remove_prefix(kBom.size());
    std::vector<CsvRow> rows;
    std::size_t i = 0;
    std::size_t line = 1;
    const std::size_t n = s.size();
    while (i < n) {
        CsvRow row;
        row.line = line;
        for (;;) {
            std::string field;
            if (s[i] == '"') {
                ++i;
                while (i < n) {
                    const char c = s[i];
                    if (c == '"') {
                        if (i + 1 < n && s[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\n' || (c == '\r' && !(i + 1 < n && s[i + 1] == '\n'))) ++line;
                    field += c;
                    ++i;
                }
            }
            // Unquoted text, or anything after a closing quote, runs to the
            // next comma or line end and is taken as it stands.
            while (i < n && s[i] != ',' && s[i] != '\r' && s[i] != '\n') field += s[i++];
            row.fields.push_back(std::move(field));
            if (i < n && s[i] == ',') {
                ++i;
                if (i < n) continue;
                row.fields.emplace_back();  // a comma ends the text: one more empty field
                break;
            }
            if (i < n && s[i] == '\r') ++i;
            if (i < n && s[i] == '\n') ++i;
            ++line;
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IsUtf8Text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

ForeignColumns FindForeignColumns(const std::vector<std::string>& headerNames) {
    struct Role {
        std::optional<std::size_t> ForeignColumns::*column;
        std::initializer_list<std::string_view> names;
    };
    const Role roles[] = {
        {&ForeignColumns::siteName, {"name", "title", "account"}},
        {&ForeignColumns::url, {"url", "login_uri", "uri", "website"}},
        {&ForeignColumns::id, {"username", "login_username", "login", "loginname", "user"}},
        {&ForeignColumns::password, {"password", "login_password"}},
        {&ForeignColumns::notes, {"note", "notes", "comment", "comments", "extra"}},
        {&ForeignColumns::group, {"group", "grouping"}},
        {&ForeignColumns::type, {"type"}},
    };
    ForeignColumns out;
    for (std::size_t k = 0; k < headerNames.size(); ++k) {
        const std::string key = HeaderKey(headerNames[k]);
        for (const Role& role : roles) {
            if (out.*role.column) continue;
            if (std::find(role.names.begin(), role.names.end(), key) != role.names.end())
                out.*role.column = k;
        }
    }
    return out;
}

std::string MakeStorableText(std::string_view text, bool isNotes) {
    text = TrimBlankBytes(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlankByte(c)) {
            // A run of blanks and control bytes; in notes its line breaks
            // (CR LF as one) are kept as "／" and swallow the blanks around them.
            std::size_t breaks = 0;
            while (i < text.size() && IsBlankByte(text[i])) {
                if (text[i] == '\n' ||
                    (text[i] == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n')))
                    ++breaks;
                ++i;
            }
            if (isNotes && breaks > 0) {
                for (std::size_t k = 0; k < breaks; ++k) out += kFullSlash;
            } else {
                out += kIdeographicSpace;
            }
            continue;
        }
        if (c == ',') {
            out += kFullComma;
        } else if (c == '"' && out.empty()) {
            out += kFullQuote;
        } else {
            out.append(text.substr(i, CharLength(text, i)));
            i += CharLength(text, i);
            continue;
        }
        ++i;
    }
    return out;
}

std::string CutWithEllipsis(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t keep = CharLength(text, 0);  // at least one character stays
    while (keep < text.size()) {
        const std::size_t next = keep + CharLength(text, keep);
        if (next + kEllipsis.size() > maxBytes) break;
        keep = next;
    }
    std::string out(text.substr(0, keep));
    out += kEllipsis;
    if (out.size() >= text.size()) return std::string(text);  // never longer than before
    return out;
}

std::string UrlHost(std::string_view url) {
    std::string_view s = TrimBlankBytes(url);
    const std::size_t scheme = s.find("://");
    if (scheme != std::string_view::npos &&
        FindAscii(s.substr(0, scheme), "/?#") == std::string_view::npos) {
        s.remove_prefix(scheme + 3);
    } else if (s.substr(0, 2) == "//") {
        s.remove_prefix(2);
    }
    s = s.substr(0, FindAscii(s, "/?#"));
    // No user name or password in front of the host.
    for (std::size_t at = FindAscii(s, "@"); at != std::string_view::npos; at = FindAscii(s, "@")) {
        s.remove_prefix(at + 1);
    }
    if (!s.empty() && s.front() == '[') {
        const std::size_t close = s.find(']');
        return std::string(close == std::string_view::npos ? s : s.substr(0, close + 1));
    }
    return std::string(s.substr(0, FindAscii(s, ":")));
}

std::optional<std::string> ExpirationDate(std::string_view e) {
    int parts[3] = {0, 0, 0};
    std::size_t digits[3] = {0, 0, 0};
    std::size_t k = 0;
    for (const char c : e) {
        if (c == '/') {
            if (++k > 2) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            if (++digits[k] > 4) return std::nullopt;
            parts[k] = parts[k] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    if (k != 2 || (digits[0] != 2 && digits[0] != 4) || digits[1] < 1 || digits[1] > 2 ||
        digits[2] < 1 || digits[2] > 2)
        return std::nullopt;
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", parts[0] % 100, parts[1], parts[2]);
    return std::string(buf);
}

ForeignImportPlan PlanForeignImport(std::string_view fileBytes,
                                    const std::vector<std::string>& existingLines,
                                    std::string_view recordKey, std::string_view fileStamp,
                                    std::string_view emptyMark) {
    ForeignImportPlan plan;
    if (fileBytes.substr(0, kBom.size()) == kBom) fileBytes.remove_prefix(kBom.size());
    const bool utf8 = IsUtf8Text(fileBytes);
    const std::vector<CsvRow> rows = ParseCsvRows(fileBytes);

    auto row = rows.begin();
    while (row != rows.end() && AllFieldsEmpty(*row)) ++row;
    if (row == rows.end()) return plan;
    for (const std::string& name : row->fields) plan.headerNames.push_back(Utf8Of(name, utf8));
    const ForeignColumns cols = FindForeignColumns(plan.headerNames);
    if (!cols.password) return plan;
    plan.status = ForeignReadStatus::kRead;

    std::set<std::string, std::less<>> seen(existingLines.begin(), existingLines.end());
    for (++row; row != rows.end(); ++row) {
        if (AllFieldsEmpty(*row)) continue;
        auto get = [&](const std::optional<std::size_t>& column) -> std::string_view {
            if (!column || *column >= row->fields.size()) return {};
            return row->fields[*column];
        };
        const std::string_view rawName = get(cols.siteName);
        const std::string_view rawUrl = get(cols.url);
        const std::string_view rawId = get(cols.id);
        const std::string_view rawPassword = get(cols.password);

        ForeignSkip skip;
        skip.line = row->line;
        skip.siteName = Utf8Of(rawName.empty() ? rawUrl : rawName, utf8);
        skip.id = Utf8Of(rawId, utf8);
        auto leaveOut = [&](ForeignSkipReason reason, std::optional<EntryField> field) {
            skip.reason = reason;
            skip.field = field;
            plan.skipped.push_back(skip);
        };

        if (cols.type) {
            const std::string type = HeaderKey(get(cols.type));
            if (!type.empty() && type != "login") {
                leaveOut(ForeignSkipReason::kNotLogin, std::nullopt);
                continue;
            }
        }

        // ID and password are taken exactly as they are, or not at all.
        using F = EntryField;
        const std::pair<F, std::string_view> secrets[] = {{F::kId, rawId},
                                                          {F::kPassword, rawPassword}};
        std::optional<std::pair<ForeignSkipReason, F>> fault;
        for (const auto& [field, raw] : secrets) {
            if (!fault && raw.empty()) fault = std::make_pair(ForeignSkipReason::kEmpty, field);
        }
        std::string id, password;
        for (const auto& [field, raw] : secrets) {
            if (fault) break;
            const auto bytes = Cp932Of(raw, utf8);
            if (!bytes) {
                fault = std::make_pair(ForeignSkipReason::kInvalidText, field);
            } else if (std::any_of(bytes->begin(), bytes->end(),
                                   [](char c) { return IsBlankByte(c) || c == ','; })) {
                fault = std::make_pair(ForeignSkipReason::kSeparator, field);
            } else if (bytes->front() == '"') {
                fault = std::make_pair(ForeignSkipReason::kLeadingQuote, field);
            } else {
                (field == F::kId ? id : password) = *bytes;
            }
        }
        if (fault) {
            leaveOut(fault->first, fault->second);
            continue;
        }

        const std::pair<F, std::string_view> texts[] = {{F::kSiteName, get(cols.group)},
                                                        {F::kSiteName, rawName},
                                                        {F::kUrl, rawUrl},
                                                        {F::kAux, get(cols.notes)}};
        std::string converted[4];
        std::optional<F> badText;
        for (std::size_t k = 0; k < 4 && !badText; ++k) {
            auto bytes = Cp932Of(texts[k].second, utf8);
            if (bytes) {
                converted[k] = std::move(*bytes);
            } else {
                badText = texts[k].first;
            }
        }
        if (badText) {
            leaveOut(ForeignSkipReason::kInvalidText, badText);
            continue;
        }
        std::string& notes = converted[3];
        const std::optional<std::string> date = TakeExpiryLine(notes);

        SiteRecord r;
        std::string title = MakeStorableText(converted[1], false);
        if (title.empty()) title = MakeStorableText(UrlHost(converted[2]), false);
        if (title.empty()) {
            leaveOut(ForeignSkipReason::kEmpty, F::kSiteName);
            continue;
        }
        const std::string group = MakeStorableText(converted[0], false);
        r.siteName = group.empty() ? title : group + std::string(kFullSlash) + title;
        r.url = MakeStorableText(converted[2], false);
        if (r.url.empty()) r.url = emptyMark;
        r.id = std::move(id);
        r.password = std::move(password);
        r.expiration = date ? *date : std::string(emptyMark);
        r.aux = MakeStorableText(notes, true);
        if (r.aux.empty()) r.aux = emptyMark;

        // Too long for the record text: the notes give way first, then the
        // site name, then the URL; ID and password are never cut.
        for (std::string* text : {&r.aux, &r.siteName, &r.url}) {
            const std::size_t used = RecordTextUsedBytes(r, recordKey, fileStamp);
            if (used <= kRecordTextSize) break;
            if (*text == emptyMark) continue;
            const std::size_t excess = used - kRecordTextSize;
            *text = CutWithEllipsis(*text, text->size() > excess ? text->size() - excess : 0);
        }

        if (const auto problem = CheckEntry(r, recordKey, fileStamp)) {
            leaveOut(ReasonOf(problem->kind), problem->field);
            continue;
        }
        std::string line = ComposeDisplayLine(r, emptyMark);
        if (!seen.insert(line).second) {
            leaveOut(ForeignSkipReason::kDuplicate, std::nullopt);
            continue;
        }
        plan.displayLines.push_back(std::move(line));
    }
    return plan;
}

std::vector<ForeignSkipGroup> GroupForeignSkips(const std::vector<ForeignSkip>& skipped) {
    std::vector<ForeignSkipGroup> groups;
    for (const ForeignSkip& s : skipped) {
        auto g = std::find_if(groups.begin(), groups.end(), [&](const ForeignSkipGroup& x) {
            return x.reason == s.reason && x.field == s.field;
        });
        if (g == groups.end()) {
            groups.push_back({s.reason, s.field, 1});
        } else {
            ++g->count;
        }
    }
    return groups;
}

std::string SkippedListName(std::string_view sourcePath) {
    return ChangeFileExt(sourcePath, ".skipped.txt");
}

ForeignExport WriteForeignCsv(const std::vector<std::string>& displayLines,
                              std::string_view emptyMark) {
    ForeignExport out;
    out.text = kForeignCsvHeader;
    out.text += "\r\n";
    for (std::size_t i = 0; i < displayLines.size(); ++i) {
        const std::optional<SiteRecord> r = ReadDisplayLine(displayLines[i]);
        if (!r) {
            out.text.clear();
            out.badLine = i;
            return out;
        }
        auto optional = [&](const std::string& v) {
            return v == emptyMark ? std::string() : cp932::ToUtf8(v);
        };
        std::string note = optional(r->aux);
        const std::string expiration = r->expiration == emptyMark ? std::string() : r->expiration;
        if (!expiration.empty()) {
            if (!note.empty()) note += "\r\n";
            note += kExpiryLabelUtf8;
            note += cp932::ToUtf8(ExpirationDate(expiration).value_or(expiration));
        }
        const std::string fields[] = {cp932::ToUtf8(r->siteName), optional(r->url),
                                      cp932::ToUtf8(r->id), cp932::ToUtf8(r->password), note};
        for (std::size_t k = 0; k < 5; ++k) {
            if (k > 0) out.text += ',';
            AppendCsvField(out.text, fields[k]);
        }
        out.text += "\r\n";
    }
    return out;
}

}  // namespace bm
