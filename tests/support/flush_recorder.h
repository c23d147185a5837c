// Watches the flushes of the file layer, which only a power cut would
// otherwise show: every call of its sync seam is recorded with what it
// flushed (file or folder, its inode, the file's bytes) and where the
// watched target stood at that moment, and then passed on to fsync.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace bm::test {

class FlushRecorder {
  public:
    struct Flush {
        bool folder = false;
        dev_t dev = 0;
        ino_t ino = 0;
        std::string bytes;    // the whole file at the flush (files only)
        ino_t targetIno = 0;  // inode the watched target had then (0: none)
    };

    FlushRecorder() {
        active_ = this;
        previous_ = files::SetSyncCall(&Record);
    }
    ~FlushRecorder() {
        files::SetSyncCall(previous_);
        active_ = nullptr;
    }
    FlushRecorder(const FlushRecorder&) = delete;
    FlushRecorder& operator=(const FlushRecorder&) = delete;

    // Forgets what was recorded and watches `target` from now on.
    void Watch(const std::string& target) {
        target_ = target;
        flushes_.clear();
    }
    const std::vector<Flush>& flushes() const { return flushes_; }

    // The watched target now holds a file that was flushed whole before it
    // was renamed into place, and its folder was flushed after the rename.
    ::testing::AssertionResult FlushedBeforeAndAfterTheRename() const {
        struct stat now {};
        if (::stat(target_.c_str(), &now) != 0)
            return ::testing::AssertionFailure() << target_ << " does not exist";
        const std::optional<std::string> bytes = files::ReadFile(target_);
        std::size_t i = 0;
        while (i < flushes_.size() && (flushes_[i].folder || flushes_[i].ino != now.st_ino ||
                                       flushes_[i].dev != now.st_dev))
            ++i;
        if (i == flushes_.size())
            return ::testing::AssertionFailure()
                   << "the file now at " << target_ << " was never flushed";
        const Flush& file = flushes_[i];
        if (file.targetIno == now.st_ino)
            return ::testing::AssertionFailure()
                   << "the file was flushed only after it was renamed over " << target_;
        if (!bytes || file.bytes != *bytes)
            return ::testing::AssertionFailure()
                   << "the flushed file held " << file.bytes.size() << " bytes, " << target_
                   << " holds " << (bytes ? bytes->size() : 0);
        struct stat folder {};
        const std::string folderPath =
            files::FolderOf(target_).empty() ? "." : files::FolderOf(target_);
        if (::stat(folderPath.c_str(), &folder) != 0)
            return ::testing::AssertionFailure() << "no folder " << folderPath;
        for (std::size_t j = i + 1; j < flushes_.size(); ++j) {
            const Flush& f = flushes_[j];
            if (f.folder && f.dev == folder.st_dev && f.ino == folder.st_ino &&
                f.targetIno == now.st_ino)
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the folder " << folderPath << " was not flushed after the rename";
    }

  private:
    static int Record(int fd) {
        FlushRecorder* self = active_;
        if (self) {
            Flush f;
            struct stat st {};
            if (::fstat(fd, &st) == 0) {
                f.folder = S_ISDIR(st.st_mode);
                f.dev = st.st_dev;
                f.ino = st.st_ino;
            }
            if (!f.folder) {
                char buf[4096];
                for (off_t at = 0;;) {
                    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
                    if (n <= 0) break;
                    f.bytes.append(buf, static_cast<std::size_t>(n));
                    at += n;
                }
            }
            struct stat target {};
            if (!self->target_.empty() && ::stat(self->target_.c_str(), &target) == 0)
                f.targetIno = target.st_ino;
            self->flushes_.push_back(std::move(f));
        }
        return ::fsync(fd);
    }

    static inline FlushRecorder* active_ = nullptr;
    files::SyncCall previous_ = nullptr;
    std::string target_;
    std::vector<Flush> flushes_;
};

}  // namespace bm::test
