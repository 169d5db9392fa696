#pragma once
// Runs tools/make_forum.py once per argument set below base, for the tests and the benchmarks alike.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace forum_copy_maker {

// base/forum-pN-sS, made when missing; empty when the tool fails. Parallel processes each write a folder of
// their own and the first rename wins, so a finished copy is never seen half written.
inline std::filesystem::path MakeOnce(const std::filesystem::path& base, const std::filesystem::path& sourceDir,
                                      int posts, int seed)
{
    namespace fs = std::filesystem;
    const fs::path dir = base / ("forum-p" + std::to_string(posts) + "-s" + std::to_string(seed));
    if (fs::exists(dir))
        return dir;
    const fs::path tmp = base / (dir.filename().string() + ".tmp." + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const std::string command = "python3 '" + (sourceDir / "tools/make_forum.py").string() + "' '" + tmp.string() +
                                "' --posts " + std::to_string(posts) + " --seed " + std::to_string(seed);
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove_all(tmp);
        return {};
    }
    std::error_code ec;
    fs::rename(tmp, dir, ec);
    if (ec)
        fs::remove_all(tmp);
    return dir;
}

} // namespace forum_copy_maker
