/*
 * Hands out a generated forum folder kept under the build tree, made on the first request.
 */
#include "support/forum_fixture.h"

#include "support/forum_copy_maker.h"
#include "support/paths.h"

namespace testing_support {

std::filesystem::path ForumCopy(int posts, int seed)
{
    return forum_copy_maker::MakeOnce(std::filesystem::path(ZEL_BINARY_DIR) / "fixtures", SourceDir(), posts, seed);
}

} // namespace testing_support
