/*
 * Checks how an errno value maps to the cause a failed write is reported under. The values a user
 * commonly meets each get their own cause, EPERM and EACCES share one, ENOENT and ENOTDIR share
 * another, and every other value, zero included, falls to kOther.
 */
#include "platform/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace bm {
namespace {

TEST(WriteFailureCause, ErrnoValuesAUserMeetsHaveTheirOwnCause) {
    using C = WriteFailureCause;
    const struct {
        int err;
        C cause;
    } cases[] = {
        {ENOSPC, C::kNoSpace},
        {EPERM, C::kNotPermitted},
        {EACCES, C::kNotPermitted},  // also a refusal to write over a read-only file
        {EROFS, C::kReadOnlyFileSystem},
        {EDQUOT, C::kQuota},
        {ENOENT, C::kFolderMissing},
        {ENOTDIR, C::kFolderMissing},
        {EIO, C::kOther},
        {EISDIR, C::kOther},
        {EFBIG, C::kOther},
        {0, C::kOther},
    };
    // Streams the errno with a failure so the report names the value that mapped wrongly.
    for (const auto& c : cases) EXPECT_EQ(WriteFailureCauseOf(c.err), c.cause) << c.err;
}

}  // namespace
}  // namespace bm
