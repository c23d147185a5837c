// Why a file could not be written, in the terms the user is told.
#pragma once

namespace bm {

// The causes a user meets when a write fails. Each has its own message text;
// the rest are told with their error number.
enum class WriteFailureCause {
    kNoSpace,             // the disk is full
    kNotPermitted,        // no write permission, or the file is read-only
    kReadOnlyFileSystem,  // the whole drive is mounted read-only
    kQuota,               // the user's disk quota is used up
    kFolderMissing,       // the folder of the file does not exist (or is a file)
    kOther,
};

// The cause behind an errno value of a failed file operation. A refusal to
// write over a read-only file is given as EACCES and so reads as kNotPermitted.
WriteFailureCause WriteFailureCauseOf(int err);

}  // namespace bm
