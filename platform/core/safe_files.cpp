/*
 * Runs file system calls on exact names, which pass through one helper that gives an empty path
 * for a name that means nothing here; callers treat that as failure. On top of these calls, the
 * pending file is created beside its target, written through its handle and renamed over the
 * target by Commit. A non-empty tempName_ marks a file the destructor still has to remove.
 */
#include "platform/core/safe_files.h"

#include "platform/core/files.h"
#include "platform/core/strings.h"

#include <atomic>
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
    // With a trailing slash lstat would follow a link to a folder instead of examining the link.
    // The size test keeps the root "/" whole.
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
    // Entry 0 is the access time and entry 1 the last change; both get the same value.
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
    // Read-only takes the write bit from everyone, so 0644 becomes 0444; the way back gives it to
    // the owner alone, so 0444 becomes 0644.
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool IsReadOnlyFile(std::string_view name)
{
    const std::string path = ExactPath(name);
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

bool PassesThroughLink(std::string_view folder, std::string_view relative)
{
    std::string path(folder);
    const size_t base = path.size();
    // Tests the leading parts, not the last name: "a\b\c.txt" checks folder plus "a", then folder
    // plus "a\b". Nothing is inserted between the two, so folder must bring its own trailing
    // delimiter.
    for (size_t at = relative.find_first_of("\\/"); at != std::string_view::npos;
         at = relative.find_first_of("\\/", at + 1)) {
        path.resize(base);
        path.append(relative.substr(0, at));
        if (IsSymbolicLink(path))
            return true;
    }
    return false;
}

bool MakeFolderChain(std::string_view path)
{
    if (path.empty())
        return false;
    const std::string full = ExpandFileName(path);
    if (full.empty() || full[0] != '/')
        return false;
    // Starts behind the root slash: for "/a/b/c" the loop sees to "/a" and "/a/b", and the last
    // line to the whole path.
    for (size_t at = full.find('/', 1); at != std::string::npos; at = full.find('/', at + 1)) {
        const std::string prefix = full.substr(0, at);
        if (!IsFolder(prefix) && !MakeFolder(prefix))
            return false;
    }
    return IsFolder(full) || MakeFolder(full);
}

TPendingFile::~TPendingFile()
{
    Close();
    if (!tempName_.empty())
        RemoveFile(tempName_);
}

bool TPendingFile::Create()
{
    static std::atomic<unsigned> counter{0};
    // Placed in the target's folder because rename cannot cross file systems. The process id
    // separates running programs, the counter the files of one program.
    tempName_ = ExtractFilePath(finalName_) + ".zelmorin-" + IntToStr(::getpid()) + "-" + IntToStr(counter++) + ".part";
    handle_ = CreateNewDiskFile(tempName_);
    // Forgetting the name keeps the destructor from deleting a file this object did not create.
    if (handle_ < 0)
        tempName_.clear();
    return handle_ >= 0;
}

void TPendingFile::Close()
{
    if (handle_ >= 0)
        ::close(handle_);
    handle_ = -1;
}

bool TPendingFile::Commit()
{
    Close();
    // On failure tempName_ stays set, so the destructor still removes the temporary file.
    if (!ReplaceFile(tempName_, finalName_))
        return false;
    tempName_.clear();
    return true;
}

} // namespace plat
