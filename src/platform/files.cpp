/*
 * Wraps POSIX file calls for the program's data: reading whole files, writing by atomic replace,
 * copying, existence checks, folder creation and removal of leftover temporaries. WriteFileAtomic
 * resolves symbolic links to the real target, refuses files their owner may not write, writes a
 * temporary file beside the target, syncs it, renames it over the target and then syncs the
 * folder. The sync call is a replaceable global that SetSyncCall swaps. Failures come back as
 * IoResult values carrying errno and a message.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace bm::files {

IoResult IoResult::Fail(int e, std::string what) {
    IoResult r;
    r.ok = false;
    r.err = e;
    r.message = std::move(what);
    // An err of 0 marks a failure with no system cause, so no system text is appended; any other
    // code adds ": " and strerror's text.
    if (e != 0) {
        r.message += ": ";
        r.message += std::strerror(e);
    }
    return r;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // An interrupted write is retried; a short write advances the pointer and loops.
            if (errno == EINTR) continue;
            return false;
        }
        // A zero-byte write would loop forever, so it becomes EIO for the caller's message.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int SystemSync(int fd) {
    return ::fsync(fd);
}

SyncCall g_sync = &SystemSync;

void SyncFolder(const std::string& folder) {
    // An empty folder means the current one; failing to open or sync the folder is ignored, since
    // the rename has already happened.
    const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        g_sync(dfd);
        ::close(dfd);
    }
}

}  // namespace

SyncCall SetSyncCall(SyncCall call) {
    const SyncCall old = g_sync;
    // Null restores the real fsync; the previous call is returned so a test can put it back.
    g_sync = call ? call : &SystemSync;
    return old;
}

std::string FolderOf(const std::string& path) {
    const auto pos = path.rfind('/');
    // The folder keeps its trailing slash, so folder plus name rebuilds the path: "a/b/c" gives
    // "a/b/", "c" gives empty.
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string FileNameOf(const std::string& path) {
    const auto pos = path.rfind('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ResolveWriteTarget(const std::string& path, int* err) {
    if (err) *err = 0;
    std::string current = path;
    // The kernel's own limit of links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A missing path or a non-link ends the walk, so a dangling link resolves to the path it
        // points at, which the write then creates.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // st_size is the link text's length; 0 falls back to 255, and the extra byte lets a
        // truncated readlink be noticed.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return current;
        if (static_cast<std::size_t>(n) >= link.size()) continue;  // grew meanwhile: read again
        link.resize(static_cast<std::size_t>(n));
        if (link.empty()) return current;
        // A relative target is taken from the link's own folder: link "d/l" holding "x" leads to
        // "d/x".
        current = link.front() == '/' ? link : FolderOf(current) + link;
    }
    // After 40 hops the original path is returned with ELOOP, which WriteFileAtomic refuses.
    if (err) *err = ELOOP;
    return path;
}

namespace {

// A refusal of this layer's own, with the reason the user reads.
IoResult Refusal(int e, std::string reason) {
    IoResult r;
    r.ok = false;
    r.err = e;
    r.message = std::move(reason);
    return r;
}

IoResult ReadOnlyRefusal() {
    return Refusal(kReadOnlyFileError,
                   "読み取り専用のファイルです（書き込みが許可されていません）。");
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    // Only regular files with the owner's write bit clear count; a missing file is not read-only.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & S_IWUSR) == 0;
}

IoResult CheckWritable(const std::string& path) {
    if (IsReadOnlyFile(path)) return ReadOnlyRefusal();
    return IoResult::Ok();
}

IoResult WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes, unsigned mode) {
    if (linkOrPath.empty() || linkOrPath.back() == '/')
        return IoResult::Fail(EINVAL, "no file name");
    // Renaming over a link would replace the link and leave the file behind
    // it old: the write goes to the link's target, in the target's folder.
    int loop = 0;
    const std::string path = ResolveWriteTarget(linkOrPath, &loop);
    if (loop != 0)
        return Refusal(loop, "シンボリック・リンクが循環していて、ファイルにたどり着けません。");
    // A file its owner may not write is not replaced, whoever runs this.
    if (IsReadOnlyFile(path)) return ReadOnlyRefusal();
    const std::string folder = FolderOf(path);
    // The temporary lies in the target's folder so the rename stays on one file system; its
    // ".tmp-" marker is what RemoveLeftoverTemporaries looks for.
    std::string tmpl = path + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return IoResult::Fail(errno, "cannot create a temporary file beside " + path);
    const std::string tmp(name.data());
    // errno is saved before close and unlink can change it.
    auto fail = [&](const char* what) {
        const int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return IoResult::Fail(e, std::string(what) + " " + path);
    };
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("cannot set permissions of");
    if (!WriteAll(fd, bytes)) return fail("cannot write");
    // The data reaches the disk before the rename, so a crash leaves either the old file or the
    // new one whole.
    if (g_sync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return IoResult::Fail(e, "cannot close " + path);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return IoResult::Fail(e, "cannot replace " + path);
    }
    // Syncing the folder makes the rename itself durable.
    SyncFolder(folder);
    return IoResult::Ok();
}

std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size only sizes the reservation; reading goes on to end of file, so a file that grows or
    // reports 0 is still read whole.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

IoResult CopyFile(const std::string& from, const std::string& to) {
    auto bytes = ReadFile(from);
    // The copy always gets kSecretMode, not the source's permissions.
    if (!bytes) return IoResult::Fail(errno, "cannot read " + from);
    return WriteFileAtomic(to, *bytes, kSecretMode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int RemoveLeftoverTemporaries(const std::string& folder, std::string_view prefix) {
    // The folder gets a trailing slash so names can be appended; empty means the current folder.
    const std::string dir = folder.empty() ? "./" : (folder.back() == '/' ? folder : folder + "/");
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    constexpr std::string_view kMarker = ".tmp-";
    std::vector<std::string> doomed;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        // "<prefix>...<.tmp-><six characters of mkstemp>"
        if (!name.starts_with(prefix) || name.size() < prefix.size() + kMarker.size() + 6) continue;
        if (name.substr(name.size() - 6 - kMarker.size(), kMarker.size()) != kMarker) continue;
        // Names are collected first and removed only after closedir, so the folder is not changed
        // while it is being read.
        doomed.emplace_back(dir + std::string(name));
    }
    ::closedir(d);
    int removed = 0;
    for (const auto& path : doomed)
        if (IsRegularFile(path) && ::unlink(path.c_str()) == 0) ++removed;
    return removed;
}

IoResult MakeDirectories(const std::string& path) {
    if (path.empty()) return IoResult::Fail(EINVAL, "no folder name");
    if (IsDirectory(path)) return IoResult::Ok();
    std::string part;
    std::size_t pos = 0;
    // Each prefix up to a slash is created in turn: "a/b/c" tries "a", "a/b", "a/b/c"; a leading
    // slash gives an empty first part, which is skipped.
    while (pos <= path.size()) {
        const auto next = path.find('/', pos);
        part = path.substr(0, next == std::string::npos ? path.size() : next);
        if (!part.empty() && !IsDirectory(part)) {
            // EEXIST is tolerated for a folder made meanwhile; the IsDirectory check after it
            // catches an existing file of that name.
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return IoResult::Fail(errno, "cannot create folder " + part);
            if (!IsDirectory(part)) return IoResult::Fail(ENOTDIR, "not a folder: " + part);
        }
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return IoResult::Ok();
}

}  // namespace bm::files
