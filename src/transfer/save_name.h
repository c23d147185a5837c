// Cleaning of the names the export writes to, and preparation of their folder.
//
// Names are native file-system names (UTF-8 on this platform) and "/" is the
// separator. Every pattern below is ASCII, and an ASCII byte never occurs
// inside a multi-byte UTF-8 character, so the replacements never split a
// character; limits count characters. The rules were made for names typed
// or pasted from a browser (URLs, "%2F" escapes, signs that a file system
// refuses) and are kept as they are, with "/" where they name the separator.
//
// Cleaning a name N for the file:
//   1. refused: N empty after trimming, N ending in "/", N containing "file:///";
//   2. "?" -> "@", "|" -> "~"; then, only when the first ":" stands after the
//      tenth character: ":/" -> "//", every other ":" -> ";", "//" -> ":/";
//   3. the folder part (up to and including the last "/") is checked (below)
//      and the folder the file is written into is prepared;
//      refused: folder not prepared, name longer than 250 characters, empty
//      file part;
//   4. (the cleaned name goes on the clipboard)
//   5. from the first "=http" on, every "/" becomes "~" in the name written.
// Preparing a folder F: refused when F is empty after trimming or longer
// than 200 characters; (F goes on the clipboard); the replacements of
// CleanFolderText; then the folder of the name written (step 5) must exist
// or be created with its parents. The cleaned folder text is not created:
// the file does not go there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace bm {

inline constexpr std::size_t kMaxSaveNameLength = 250;    // characters
inline constexpr std::size_t kMaxSaveFolderLength = 200;  // characters

enum class SaveNameRefusal {
    kEmptyText,          // nothing to write
    kEmptyName,          // the name is empty after trimming
    kEndsWithSeparator,  // the name ends in "/"
    kFileUrl,            // the name contains "file:///"
    kFolderEmpty,        // the folder part is empty after trimming
    kFolderTooLong,      // the folder part is longer than 200 characters
    kFolderNotCreated,   // the cleaned folder neither exists nor could be made
    kNameTooLong,        // the cleaned name is longer than 250 characters
    kNoFileName,         // the cleaned name has no file part
};

// Characters of a UTF-8 text (bytes that do not continue a character).
std::size_t CharacterCount(std::string_view utf8);

// The name with its extension replaced by `ext` (which includes its dot),
// or `ext` appended when the file part has none. A dot that begins the file
// part, or the file parts "." and "..", are no extension.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// Step 2 of the name cleaning.
std::string CleanSaveNameText(std::string_view name);

// The replacements of the folder preparation, in this order (all
// occurrences, letter case ignored unless said):
//  1 from the first "=http" on: "/" -> "~"   2 "?" -> "@"   3 "|" -> "~"
//  4 "*" -> ";"   5 "&amp;" -> "&"   6 "<" removed   7 ">" removed
//  8 only when the first ":" stands after the tenth character: the first
//    "http://" (exact case) -> "||", ":" -> ";", the first "||" (exact) -> "http://"
//  9 "%3A%2F%2F" -> ";~~"   10 "%2F" -> "~"   11 '"' -> "'"   12 "%26" -> "&"
//  13 "%20" -> " "   14 "//" -> "/"   15 "?" -> "@"   16 "|" -> "~"
//  17 "*" -> ";"   18 "+" -> "_"
// nullopt when F is empty after trimming or longer than 200 characters.
std::optional<std::string> CleanFolderText(std::string_view folder);

// Everything of a save name that needs no file system.
struct SaveNamePlan {
    std::optional<SaveNameRefusal> refusal;  // the first refusal, in the order of the steps
    std::string cleanedName;                 // after step 2; what the clipboard holds after a write
    std::string folderText;                  // folder part of cleanedName
    std::string cleanedFolder;  // folderText after CleanFolderText (its limits decide refusals)
    std::string writeName;      // cleanedName after step 5: the file written
    // Folder part of writeName: the one folder prepared (created when
    // missing), so no folder is made that the file does not go into.
    std::string writeFolder;
};
SaveNamePlan PlanSaveName(std::string_view name);

enum class SaveTextStatus { kWritten, kRefused, kWriteFailed };

struct SaveTextResult {
    SaveTextStatus status = SaveTextStatus::kRefused;
    std::optional<SaveNameRefusal> refusal;  // when kRefused
    // What the clipboard holds afterwards: the folder text once the folder
    // preparation began, the cleaned name once every check passed.
    std::optional<std::string> clipboardText;
    std::string writeName;  // the file written (or tried)
    files::IoResult io;     // details of a failed folder creation or write

    bool written() const { return status == SaveTextStatus::kWritten; }
};

// Writes `text` to the cleaned name, atomically with permissions 0600,
// creating missing parent folders. Nothing is written when a step refuses.
SaveTextResult SaveTextToFile(std::string_view text, std::string_view name);

}  // namespace bm
