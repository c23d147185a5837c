/*
 * Maps the errno of a failed file operation to one of the causes the user is told about; two pairs
 * of errno values share a cause, and every unlisted value, zero included, becomes kOther.
 */
#include "platform/write_failure.h"

#include <cerrno>

namespace bm {

WriteFailureCause WriteFailureCauseOf(int err) {
    switch (err) {
        case ENOSPC:
            return WriteFailureCause::kNoSpace;
        case EPERM:
        case EACCES:
            return WriteFailureCause::kNotPermitted;
        case EROFS:
            return WriteFailureCause::kReadOnlyFileSystem;
        case EDQUOT:
            return WriteFailureCause::kQuota;
        case ENOENT:
        case ENOTDIR:
            return WriteFailureCause::kFolderMissing;
        default:
            return WriteFailureCause::kOther;
    }
}

}  // namespace bm
