// CSV files of other password managers and web browsers: reading them into
// new entries of the register list, and writing the list in a form they read.
//
// The program's own CSV (csv.h) stays as it is; this is a second way in and
// out. Reading follows RFC 4180: fields may be quoted, a quoted field may
// hold commas, doubled double quotes and line breaks; lines end in CR LF or
// LF; a UTF-8 byte-order mark is dropped. A file whose bytes are valid UTF-8
// is read as UTF-8, any other file as code page 932.
//
// Columns are found by their header names, letter case and blanks ignored:
//   site name  name, title, account
//   URL        url, login_uri, uri, website
//   ID         username, login_username, login, loginname, user
//   password   password, login_password
//   notes      note, notes, comment, comments, extra
//   group      group, grouping   (put in front of the site name: "group／title")
//   type       type              (rows of another type than "login" are left out)
// The first column with one of a role's names serves that role.
//
// Writing: UTF-8 without a byte-order mark, CR LF, header
// "name,url,username,password,note", fields quoted where RFC 4180 needs it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sites/entry_rules.h"

namespace bm {

// One record of a CSV file: its fields and the line of the file it starts on (1-based).
struct CsvRow {
    std::size_t line = 0;
    std::vector<std::string> fields;

    bool operator==(const CsvRow&) const = default;
};

// The records of an RFC 4180 text (a leading UTF-8 byte-order mark is
// dropped). A quote that is never closed runs to the end of the text. An
// empty text has no records; a line end after the last record adds none.
std::vector<CsvRow> ParseCsvRows(std::string_view bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool IsUtf8Text(std::string_view bytes);

// Which column serves each role; nullopt when the header names none.
struct ForeignColumns {
    std::optional<std::size_t> siteName, url, id, password, notes, group, type;
};
ForeignColumns FindForeignColumns(const std::vector<std::string>& headerNames);

// Site name, URL or notes made storable (code page 932 bytes in and out):
// blanks and control bytes at both ends go; in notes every line break (CR
// LF, CR or LF) becomes "／"; every other run of bytes 0 to 32 becomes one
// ideographic space; "," becomes "，"; a leading double quote becomes "＂".
std::string MakeStorableText(std::string_view text, bool isNotes);

// `text` cut at a character boundary and ended with "…" so that it takes at
// most `maxBytes` bytes; at least one character stays, and a text the cut
// would not make shorter stays as it is.
std::string CutWithEllipsis(std::string_view text, std::size_t maxBytes);

// The host of a URL ("https://user@www.example.jp:8080/x" -> "www.example.jp");
// empty when there is none.
std::string UrlHost(std::string_view url);

// Why a row of the file was not taken.
enum class ForeignSkipReason {
    kNotLogin,      // the type column names another kind of item (a card, a note)
    kEmpty,         // `field` is empty (ID or password; the site name when no name nor host)
    kSeparator,     // `field` (ID or password) holds a blank, tab, other control byte or comma
    kLeadingQuote,  // `field` (ID or password) begins with a double quote
    kInvalidText,   // `field` holds a character code page 932 cannot hold
    kTooLong,       // ID and password leave no room in the record text
    kDuplicate,     // the entry is already in the list (or taken from an earlier row)
};

struct ForeignSkip {
    std::size_t line = 0;  // line of the file the row starts on
    ForeignSkipReason reason = ForeignSkipReason::kEmpty;
    std::optional<EntryField> field;
    // The row's site name and ID as read, in UTF-8, for the list of rows
    // left out; never the password.
    std::string siteName;
    std::string id;

    bool operator==(const ForeignSkip&) const = default;
};

enum class ForeignReadStatus {
    kNoPasswordColumn,  // the header names no password column (or the file is empty)
    kRead,              // rows were read: `displayLines` taken, `skipped` left out
};

struct ForeignImportPlan {
    ForeignReadStatus status = ForeignReadStatus::kNoPasswordColumn;
    std::vector<std::string> headerNames;   // UTF-8, as in the file
    std::vector<std::string> displayLines;  // the entries to append, in file order
    std::vector<ForeignSkip> skipped;       // in file order
};

// Reads a foreign CSV file into display lines for the end of the register
// list. Every row becomes an entry:
//   site name  <- name/title (group in front), or the URL's host when empty
//   URL        <- url;   auxiliary <- notes;   expiration <- `emptyMark`
// Site name, URL and notes are made storable (MakeStorableText), an empty
// URL or auxiliary becomes `emptyMark`, and when the entry does not fit the
// record text the auxiliary, then the site name, then the URL are cut with
// "…". A last note line "有効期限: yy/mm/dd" (as WriteForeignCsv writes
// it) becomes the expiration again. ID and password are taken exactly as
// they are, or the row is left out. Rows with no field at all are ignored;
// rows whose display line equals one of `existingLines` or of an earlier
// row are left out as duplicates.
ForeignImportPlan PlanForeignImport(std::string_view fileBytes,
                                    const std::vector<std::string>& existingLines,
                                    std::string_view recordKey, std::string_view fileStamp,
                                    std::string_view emptyMark);

// Count of skipped rows per reason and field, in the order each was first met.
struct ForeignSkipGroup {
    ForeignSkipReason reason = ForeignSkipReason::kEmpty;
    std::optional<EntryField> field;
    std::size_t count = 0;

    bool operator==(const ForeignSkipGroup&) const = default;
};
std::vector<ForeignSkipGroup> GroupForeignSkips(const std::vector<ForeignSkip>& skipped);

// Where the list of skipped rows goes: beside the source file, its name
// without the extension followed by ".skipped.txt".
std::string SkippedListName(std::string_view sourcePath);

inline constexpr std::string_view kForeignCsvHeader = "name,url,username,password,note";

// Text of an expiration that is a date, as "yy/mm/dd" ("26/12/31",
// "2026/12/31" and "26/1/5" are dates); nullopt for other text.
std::optional<std::string> ExpirationDate(std::string_view expiration);

struct ForeignExport {
    std::string text;                    // the whole file, UTF-8
    std::optional<std::size_t> badLine;  // index of a display line without six fields
};

// The register list for other programs: one row per display line. The
// empty-field marker in URL, expiration or auxiliary becomes an empty field;
// an expiration goes into the note as its last line "有効期限: yy/mm/dd"
// (other expiration text as it stands).
ForeignExport WriteForeignCsv(const std::vector<std::string>& displayLines,
                              std::string_view emptyMark);

}  // namespace bm
