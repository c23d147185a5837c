#include "app/single_instance.h"

#include <QDir>
#include <QLockFile>

namespace bm {

ProgramLockStatus TryAcquireProgramLock(const QString& programFolder,
                                        std::unique_ptr<QLockFile>& holder) {
    holder.reset();
    auto lock = std::make_unique<QLockFile>(
        QDir(programFolder).filePath(QString::fromLatin1(kProgramLockFileName)));
    // A lock counts as stale only when its process is gone, never by age:
    // the program may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        holder = std::move(lock);
        return ProgramLockStatus::kAcquired;
    }
    return lock->error() == QLockFile::LockFailedError ? ProgramLockStatus::kHeldByOther
                                                       : ProgramLockStatus::kUnavailable;
}

bool AcquireProgramLock(const QString& programFolder, std::unique_ptr<QLockFile>& holder) {
    return TryAcquireProgramLock(programFolder, holder) != ProgramLockStatus::kHeldByOther;
}

}  // namespace bm
