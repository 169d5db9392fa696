#include "bench_support.h"

#include <cstdlib>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace bench_support {

std::filesystem::path ForumCopy(int posts, int seed)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / "zelmorin-bench";
    const fs::path dir = base / ("forum-p" + std::to_string(posts) + "-s" + std::to_string(seed));
    if (fs::exists(dir))
        return dir;
    const fs::path tmp = base / (dir.filename().string() + ".tmp." + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const std::string command = "python3 '" + std::string(ZEL_SOURCE_DIR) + "/tools/make_forum.py' '" + tmp.string() +
                                "' --posts " + std::to_string(posts) + " --seed " + std::to_string(seed);
    if (Run(command) != 0) {
        fs::remove_all(tmp);
        return {};
    }
    std::error_code ec;
    fs::rename(tmp, dir, ec);
    if (ec)
        fs::remove_all(tmp);
    return dir;
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace bench_support
