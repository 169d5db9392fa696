#include "platform/core/safe_files.h"

#include "platform/core/files.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The disk name without a trailing separator, so that a folder name ending in "\" names the folder itself.
std::string ExactPath(std::string_view name)
{
    std::string path = ToDiskPath(name);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

int CreateNewDiskFile(std::string_view name)
{
    const std::string path = ExactPath(name);
    if (path.empty())
        return -1;
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool IsSymbolicLink(std::string_view name)
{
    const std::string path = ExactPath(name);
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool PathPresent(std::string_view name)
{
    const std::string path = ExactPath(name);
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(std::string_view name)
{
    const std::string path = ExactPath(name);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(std::string_view name)
{
    const std::string path = ExactPath(name);
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool ReplaceFile(std::string_view from, std::string_view to)
{
    const std::string source = ExactPath(from);
    const std::string target = ExactPath(to);
    return !source.empty() && !target.empty() && ::rename(source.c_str(), target.c_str()) == 0;
}

bool RemoveFile(std::string_view name)
{
    const std::string path = ExactPath(name);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool SetHandleFileDate(int handle, int32_t fileDate)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(FileDateToUnix(fileDate));
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return ::futimens(handle, times) == 0;
}

bool SetReadOnly(std::string_view name, bool readOnly)
{
    const std::string path = ExactPath(name);
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

} // namespace plat
