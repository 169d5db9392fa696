#include "support/forum_fixture.h"

#include "support/paths.h"

#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support {

std::filesystem::path ForumCopy(int posts, int seed)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::path(ZEL_BINARY_DIR) / "fixtures";
    const fs::path dir = base / ("forum-p" + std::to_string(posts) + "-s" + std::to_string(seed));
    if (fs::exists(dir))
        return dir;
    // Tests run in parallel processes: each writes its own folder and the first rename wins.
    const fs::path tmp = base / (dir.filename().string() + ".tmp." + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const std::string command = "python3 '" + (SourceDir() / "tools/make_forum.py").string() + "' '" + tmp.string() +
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

} // namespace testing_support
