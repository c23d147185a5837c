// File services of the program: atomic replacement, byte copies, folders.
//
// Everything that holds secrets (data file, backups, CSV exports, safety
// copies) is created with permissions 0600. A write either replaces the
// whole file or leaves the old one as it was: it goes to a temporary file in
// the same folder, is flushed to disk and then renamed over the target.
#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace bm::files {

// Outcome of a file operation; a failure carries errno and a description.
struct IoResult {
    bool ok = true;
    int err = 0;
    std::string message;

    explicit operator bool() const { return ok; }
    static IoResult Ok() { return {}; }
    static IoResult Fail(int e, std::string what);
};

inline constexpr unsigned kSecretMode = 0600;

// The errno of a refused write to a file whose owner may not write it
// (the refusal's message is the Japanese reason).
inline constexpr int kReadOnlyFileError = EACCES;

// The file a write of `path` lands in: `path` itself, or, when it is a
// symbolic link, the final target of the chain of links (a relative link is
// taken from the folder of the link). A link to a file that does not exist
// yet gives that file. ELOOP in `err` (and `path` back) for a loop.
std::string ResolveWriteTarget(const std::string& path, int* err = nullptr);

// True when `path` (through links) is an existing file whose owner write
// bit is clear. Looks at the bit itself, so it holds for root too.
bool IsReadOnlyFile(const std::string& path);

// Fails with kReadOnlyFileError when IsReadOnlyFile(path): for steps that
// must not start (a safety copy, say) unless the file can be written.
IoResult CheckWritable(const std::string& path);

// Writes `bytes` to `path` atomically (temporary file, fsync, rename, fsync
// of the folder). Existing files are replaced; permissions become `mode`.
// A read-only file (owner write bit clear) is refused and left as it is,
// also for root. A symbolic link is written through: the temporary file
// goes beside the link's final target and replaces it, the link stays.
IoResult WriteFileAtomic(const std::string& path, std::string_view bytes,
                         unsigned mode = kSecretMode);

// Flushing to disk. Both flushes of an atomic write, the temporary file's
// before the rename and the folder's after it, go through this one call:
// a missing flush shows only after a power cut, so tests watch for them here.
using SyncCall = int (*)(int fd);
// Puts `call` in the place of fsync(2) (nullptr: fsync again) and returns
// the call it replaces.
SyncCall SetSyncCall(SyncCall call);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& path);

// Byte copy of `from` replacing `to`, atomically, with permissions 0600.
IoResult CopyFile(const std::string& from, const std::string& to);

bool Exists(const std::string& path);       // any kind of entry
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);

// Creates a folder and all missing parents (mode 0700 for new folders).
IoResult MakeDirectories(const std::string& path);

// Removes the temporary files that WriteFileAtomic leaves behind when the
// process is killed mid-write ("<name>.tmp-XXXXXX"), for names in `folder`
// that begin with `prefix`. Only safe while no other process writes there.
// Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder, std::string_view prefix);

// Folder part of a path, up to and including the last "/" (empty if none).
std::string FolderOf(const std::string& path);
// File part of a path, after the last "/".
std::string FileNameOf(const std::string& path);

}  // namespace bm::files
