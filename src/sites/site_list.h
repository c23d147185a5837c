// Moving the site list between the data file and the screen: the listing at
// start, the composition of a save and the rewrite of the "Site" section.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace bm {

struct ListingResult {
    std::vector<std::string> displayLines;  // for both site list boxes, in stored order
    bool recreate = false;                  // an entry of another record key or file stamp was met
};

// The checks of the listing for each stored value, in order:
// - a value that is not Base64, or whose text does not contain the record
//   key anywhere (another computer, another login, damage), is skipped
//   silently;
// - a text of fewer than 8 fields is skipped silently;
// - field 3 is split at its first "^" into key part and stamp part (no "^":
//   the whole field is the key part, the stamp part is empty);
// - a stamp part that is not empty and differs from `fileStamp`, or else a
//   key part that differs from `recordKey`, sets `recreate` and skips;
// - otherwise the display line is fields 1, 2, 4, 5, 6 and 7 joined by tabs;
//   a record of more than nine fields (not written by this program) keeps
//   every field between the password and the last one (the tail filler),
//   so the line shows them and its save is refused instead of dropping them.
// Comparisons are exact, byte for byte.
ListingResult ViewSiteListRules(const std::vector<std::string>& storedValues,
                                std::string_view recordKey, std::string_view fileStamp);

struct SaveComposition {
    std::vector<std::string> storedValues;  // one per display line, in order
    // Index of the first display line that does not give exactly six tokens
    // passing CheckEntry; then `storedValues` is empty and nothing may be saved.
    std::optional<std::size_t> badLine;
};

// The save list: each display line split by SplitFields as it stands
// (tokens 0 to 5 are expiration, site name, URL, ID, auxiliary, password),
// composed into a record text (MakeRegisterSet, mode 0, fresh filler) and
// enciphered under the record key.
SaveComposition ComposeSaveList(const std::vector<std::string>& displayLines,
                                std::string_view recordKey, std::string_view fileStamp,
                                std::string_view emptyMark);

enum class SaveStatus {
    kSaved,           // the "Site" section now holds exactly the save list
    kNothingToSave,   // the save list is empty (or begins with an empty value)
    kNoDataFile,      // the path is empty or names no file
    kTooManyEntries,  // more entries than are read back at start; nothing written
    kWriteFailed,     // the file could not be read or written; it is unchanged
};

struct SaveResult {
    SaveStatus status = SaveStatus::kNothingToSave;
    files::IoResult io;  // details when status is kWriteFailed

    bool saved() const { return status == SaveStatus::kSaved; }
};

// Rewrites the "Site" section of the data file whole, in one atomic write:
// the section is erased, then value i of the save list is written under the
// key "i" (from 0), stopping at the first empty value. Keys of a longer
// earlier list do not survive.
SaveResult SaveRegsiter(const std::string& dataFilePath, const std::vector<std::string>& saveList);

}  // namespace bm
