// One running copy of the program per program folder.
//
// Two copies on the same data file would each rewrite the whole "Site"
// section, and the later save would silently drop what the other one saved.
// So the program holds a lock file, "Korvanblik.lock", beside the data file
// for as long as it runs. A lock left behind by a copy that died (killed,
// crashed, power cut) is recognised as stale because its process no longer
// runs, and is taken over.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace bm {

inline constexpr const char* kProgramLockFileName = "Korvanblik.lock";

enum class ProgramLockStatus {
    kAcquired,     // this process now holds the lock
    kHeldByOther,  // another running copy holds it: this copy must end
    kUnavailable,  // the lock file cannot be made (e.g. a read-only folder)
};

// Tries once, without waiting, to take the lock of `programFolder` (with or
// without a trailing "/"). On kAcquired `holder` keeps the lock until it is
// destroyed or the process ends.
ProgramLockStatus TryAcquireProgramLock(const QString& programFolder,
                                        std::unique_ptr<QLockFile>& holder);

// False only when another running copy holds the lock: then show
// MsgAlreadyRunning and end without touching the data file. When the lock
// cannot be made at all (a folder that cannot be written) the program goes
// on without it; its own writes then fail and are reported as usual.
bool AcquireProgramLock(const QString& programFolder, std::unique_ptr<QLockFile>& holder);

}  // namespace bm
