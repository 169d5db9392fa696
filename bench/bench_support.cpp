#include "bench_support.h"

#include "tests/support/forum_copy_maker.h"

#include <cstdlib>
#include <sys/wait.h>

namespace bench_support {

std::filesystem::path ForumCopy(int posts, int seed)
{
    return forum_copy_maker::MakeOnce(std::filesystem::temp_directory_path() / "zelmorin-bench", ZEL_SOURCE_DIR, posts,
                                      seed);
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace bench_support
