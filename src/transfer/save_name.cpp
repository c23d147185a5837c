/*
 * Turns a save name typed by the user into the name written, checks it and its folder part, and
 * writes the export text there. Replace carries every rewrite, and ColonAfterTenth gates the colon
 * rules for name and folder alike. PlanSaveName does the checks that need no file system and fills
 * every field even when it refuses late, so SaveTextToFile can still prepare the folder before it
 * reports a name too long or without a file part.
 */
#include "transfer/save_name.h"

#include "sites/cleaning.h"
#include "transfer/backup.h"

namespace bm {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// False when the pattern would run past the end; only A to Z are folded, so bytes of multi-byte
// characters compare as they are.
bool MatchesAt(std::string_view s, std::size_t pos, std::string_view pattern, bool ignoreCase) {
    if (pos + pattern.size() > s.size()) return false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char a = s[pos + k], b = pattern[k];
        if (ignoreCase ? FoldAscii(a) != FoldAscii(b) : a != b) return false;
    }
    return true;
}

enum class Case { kIgnore, kExact };
enum class Count { kAll, kFirst };

// Replaces occurrences scanning left to right; replaced text is not scanned
// again.
std::string Replace(std::string_view s, std::string_view from, std::string_view to,
                    Case letterCase = Case::kIgnore, Count count = Count::kAll) {
    std::string out;
    out.reserve(s.size());
    bool done = false;
    for (std::size_t i = 0; i < s.size();) {
        // After one kFirst replacement, done stays true and the rest is copied, e.g. "a||b||" with
        // "||" -> "x" gives "axb||".
        if (!done && MatchesAt(s, i, from, letterCase == Case::kIgnore)) {
            out.append(to);
            i += from.size();
            done = count == Count::kFirst;
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}

// Every "/" from the first "=http" on becomes "~".
std::string TildeAfterHttp(std::string_view s) {
    const std::size_t pos = s.find("=http");
    if (pos == std::string_view::npos) return std::string(s);
    std::string out(s);
    for (std::size_t i = pos; i < out.size(); ++i) {
        if (out[i] == '/') out[i] = '~';
    }
    return out;
}

// True when the first ":" stands after the tenth character.
bool ColonAfterTenth(std::string_view s) {
    const std::size_t pos = s.find(':');
    return pos != std::string_view::npos && CharacterCount(s.substr(0, pos)) >= 10;
}

std::string FolderPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const std::size_t slash = path.rfind('/');
    const std::size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view file = path.substr(fileStart);
    const std::size_t dot = file.rfind('.');
    std::string out(path);
    // ".." needs its own test since rfind finds its second dot; so "d/a.b.txt" gives "d/a.b.csv"
    // and "d/.profile" gives "d/.profile.csv".
    if (dot == std::string_view::npos || dot == 0 || file == "..") {
        out.append(ext);
    } else {
        out.resize(fileStart + dot);
        out.append(ext);
    }
    return out;
}

std::string CleanSaveNameText(std::string_view name) {
    std::string s = Replace(name, "?", "@");
    s = Replace(s, "|", "~");
    if (ColonAfterTenth(s)) {
        // E.g. "/home/user/a:b/c:/d" goes to ".../c//d", then "/home/user/a;b/c//d", and back to
        // "/home/user/a;b/c:/d".
        s = Replace(s, ":/", "//");
        s = Replace(s, ":", ";");
        s = Replace(s, "//", ":/");
    }
    return s;
}

std::optional<std::string> CleanFolderText(std::string_view folder) {
    if (Trim(folder).empty() || CharacterCount(folder) > kMaxSaveFolderLength) return std::nullopt;
    std::string f = TildeAfterHttp(folder);
    f = Replace(f, "?", "@");
    f = Replace(f, "|", "~");
    f = Replace(f, "*", ";");
    f = Replace(f, "&amp;", "&");
    f = Replace(f, "<", "");
    f = Replace(f, ">", "");
    if (ColonAfterTenth(f)) {
        f = Replace(f, "http://", "||", Case::kExact, Count::kFirst);
        f = Replace(f, ":", ";");
        f = Replace(f, "||", "http://", Case::kExact, Count::kFirst);
    }
    // Letter case is ignored here, so "%2f" matches too.
    f = Replace(f, "%3A%2F%2F", ";~~");
    f = Replace(f, "%2F", "~");
    f = Replace(f, "\"", "'");
    f = Replace(f, "%26", "&");
    f = Replace(f, "%20", " ");
    // "/" is the separator already; a doubled one collapses.
    f = Replace(f, "//", "/");
    f = Replace(f, "?", "@");
    f = Replace(f, "|", "~");
    f = Replace(f, "*", ";");
    f = Replace(f, "+", "_");
    return f;
}

SaveNamePlan PlanSaveName(std::string_view name) {
    SaveNamePlan plan;
    if (Trim(name).empty()) {
        plan.refusal = SaveNameRefusal::kEmptyName;
        return plan;
    }
    if (name.back() == '/') {
        plan.refusal = SaveNameRefusal::kEndsWithSeparator;
        return plan;
    }
    if (name.find("file:///") != std::string_view::npos) {
        plan.refusal = SaveNameRefusal::kFileUrl;
        return plan;
    }
    plan.cleanedName = CleanSaveNameText(name);
    plan.folderText = FolderPart(plan.cleanedName);
    plan.writeName = TildeAfterHttp(plan.cleanedName);
    plan.writeFolder = FolderPart(plan.writeName);
    if (std::optional<std::string> folder = CleanFolderText(plan.folderText)) {
        plan.cleanedFolder = std::move(*folder);
    } else {
        // A name with no "/" has an empty folder part and is refused here.
        plan.refusal = Trim(plan.folderText).empty() ? SaveNameRefusal::kFolderEmpty
                                                     : SaveNameRefusal::kFolderTooLong;
        return plan;
    }
    // These two are set without returning early, and SaveTextToFile acts on them only after the
    // folder is prepared; equal sizes mean nothing follows the last "/".
    if (CharacterCount(plan.cleanedName) > kMaxSaveNameLength) {
        plan.refusal = SaveNameRefusal::kNameTooLong;
    } else if (plan.cleanedName.size() == plan.folderText.size()) {
        plan.refusal = SaveNameRefusal::kNoFileName;
    }
    return plan;
}

SaveTextResult SaveTextToFile(std::string_view text, std::string_view name) {
    SaveTextResult out;
    // Checked before planning, so writeName stays empty for an empty text.
    if (text.empty()) {
        out.refusal = SaveNameRefusal::kEmptyText;
        return out;
    }
    const SaveNamePlan plan = PlanSaveName(name);
    out.writeName = plan.writeName;
    if (plan.refusal && *plan.refusal != SaveNameRefusal::kNameTooLong &&
        *plan.refusal != SaveNameRefusal::kNoFileName) {
        out.refusal = plan.refusal;
        return out;
    }
    // The folder is prepared before the name's own limits are checked.
    out.clipboardText = plan.folderText;
    // Only the folder of writeName is made, with its parents; on failure the status stays
    // kRefused.
    if (!plan.writeFolder.empty() && !files::IsDirectory(plan.writeFolder)) {
        files::IoResult made = files::MakeDirectories(plan.writeFolder);
        if (!made) {
            out.refusal = SaveNameRefusal::kFolderNotCreated;
            out.io = std::move(made);
            return out;
        }
    }
    if (plan.refusal) {
        out.refusal = plan.refusal;
        return out;
    }
    out.clipboardText = plan.cleanedName;
    out.io = WriteCsvFile(plan.writeName, text);
    out.status = out.io ? SaveTextStatus::kWritten : SaveTextStatus::kWriteFailed;
    return out;
}

}  // namespace bm
