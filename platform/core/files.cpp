/*
 * Gives file access by names that may use backslashes and differ in letter case from the entry on
 * disk. ToDiskPath turns the slashes and answers drive names and names with a leading backslash
 * with an empty string; ResolveDiskPath then looks for the spelling on disk, and the disk
 * functions report an empty path as failure. The Extract functions and their neighbours work on
 * the text alone. FindFirst reads a folder in full into a state held by the search record, and
 * FindNext hands out its hits until FindClose drops it. File dates are local times packed into 32
 * bits.
 */
#include "platform/core/files.h"

#include "platform/core/strings.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace plat {

namespace {

bool IsDelimiter(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

bool IsForbidden(std::string_view name)
{
    if (!name.empty() && name[0] == '\\')
        return true; // drive root or network share
    // Only a single ASCII letter before the colon makes a drive, so "C:a.txt" is refused while
    // "ab:c" passes.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return true;
    return false;
}

bool PathExists(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself, so a symbolic link whose target is gone still counts as an
    // existing name.
    return ::lstat(path.c_str(), &st) == 0;
}

char Lower(char c)
{
    // Folds ASCII letters only, independent of the locale; bytes from 0x80 up must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The one entry of folder that equals name without regard to case; "" when none or more than one.
std::string FindNoCase(const std::string& folder, std::string_view name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    int matches = 0;
    while (dirent* e = ::readdir(dir)) {
        if (EqualNoCase(e->d_name, name)) {
            found = e->d_name;
            // The scan goes on after a hit, because a second match makes the name ambiguous and
            // voids the first.
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : std::string();
}

bool MatchMask(const char* n, const char* ne, const char* m, const char* me)
{
    // Iterative star matching with one back-tracking point: linear in practice, never exponential.
    const char* starM = nullptr;
    const char* starN = nullptr;
    while (n < ne) {
        if (m < me && (*m == '?' || Lower(*m) == Lower(*n))) {
            ++n;
            ++m;
        } else if (m < me && *m == '*') {
            // Remembers the mask position after the star and lets the star cover nothing at first.
            // For "abcbd" against "a*bd", the "b" after "a" matches but "c" fails against "d"; the
            // star then grows to "b" and to "bc", after which "bd" matches to the end.
            starM = ++m;
            starN = n;
        } else if (starM) {
            m = starM;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the mask may stand for nothing, anything else left is a
    // mismatch.
    while (m < me && *m == '*')
        ++m;
    return m == me;
}

} // namespace

bool MatchesMask(std::string_view name, std::string_view mask)
{
    // Handled apart because the general matcher would demand a dot, and this mask must also accept
    // names such as "README".
    if (mask == "*.*")
        return true;
    return MatchMask(name.data(), name.data() + name.size(), mask.data(), mask.data() + mask.size());
}

std::string ToDiskPath(std::string_view name)
{
    if (name.empty() || IsForbidden(name))
        return {};
    std::string out(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string ResolveDiskPath(std::string_view name)
{
    std::string path = ToDiskPath(name);
    // An exact hit wins at once, so other spellings in the folder cannot make it ambiguous.
    if (path.empty() || PathExists(path))
        return path;
    std::string resolved;
    size_t i = 0;
    if (path[0] == '/') {
        resolved = "/";
        i = 1;
    }
    // Rebuilds the path part by part, each looked up in the folder resolved so far. With
    // "data/MAPS" on disk, "Data\maps\new.txt" becomes "data/MAPS/new.txt": a part without a
    // unique match keeps its given spelling, which lets CreateDiskFile and CreateDir make new
    // entries in an existing folder.
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(i, slash - i);
        i = slash + 1;
        // Empty parts come from doubled or trailing slashes; the trailing one is put back after
        // the loop.
        if (part.empty())
            continue;
        std::string candidate = resolved.empty() || resolved.back() == '/' ? resolved + part : resolved + "/" + part;
        if (!PathExists(candidate) && part != "." && part != "..") {
            std::string folder = resolved.empty() ? std::string(".") : resolved;
            std::string match = FindNoCase(folder, part);
            if (!match.empty())
                candidate = resolved.empty() || resolved.back() == '/' ? resolved + match : resolved + "/" + match;
        }
        resolved = candidate;
    }
    if (!path.empty() && path.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved += '/';
    return resolved;
}

int OpenDiskFile(std::string_view name, int flags)
{
    std::string path = ResolveDiskPath(name);
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        // A read-only open of a folder succeeds on Linux, so folders are turned away here. errno
        // is set after close, which could otherwise overwrite it.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            errno = EISDIR;
            return -1;
        }
    }
    return fd;
}

int CreateDiskFile(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Truncates an existing file, also one found under another letter case, instead of creating a
    // second file beside it. The process umask may narrow the 0644 rights.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool FileExists(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool RenameFile(std::string_view oldName, std::string_view newName)
{
    std::string from = ResolveDiskPath(oldName);
    std::string to = ToDiskPath(newName);
    // The new name is not resolved, so its letter case is kept and "a.txt" can become "A.TXT". The
    // existence check is there because rename would silently replace an existing file.
    return !from.empty() && !to.empty() && !PathExists(to) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateDir(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    return !path.empty() && ::mkdir(path.c_str(), 0755) == 0;
}

bool ForceDirectories(std::string_view name)
{
    std::string path = ExcludeTrailingBackslash(ToDiskPath(name));
    if (path.empty())
        return false;
    if (DirectoryExists(path))
        return true;
    std::string parent = ExtractFileDir(path);
    // Makes the parents first: "a\b\c" recurses to "a/b" and then "a", whose parent is empty. The
    // comparison with path stops the recursion at a root, which is its own parent.
    if (!parent.empty() && parent != path && !ForceDirectories(parent))
        return false;
    // The second check accepts a folder that someone else created between the first check and this
    // call.
    return CreateDir(path) || DirectoryExists(path);
}

bool RemoveDir(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

std::string GetCurrentDir()
{
    std::vector<char> buffer(4096);
    // getcwd reports ERANGE when the buffer is too small; it is doubled until the path fits, and
    // other errors give an empty string.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool SetCurrentDir(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

int64_t DiskFree()
{
    struct statvfs st;
    if (::statvfs(".", &st) != 0)
        return -1;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

int64_t FileSizeOf(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int32_t DateTimeToFileDate(int64_t unixSeconds)
{
    time_t t = static_cast<time_t>(unixSeconds);
    struct tm lt;
    if (!::localtime_r(&t, &lt))
        return 0;
    int year = lt.tm_year + 1900;
    if (year < 1980)
        return (1 << 5 | 1) << 16; // 1980-01-01, the first date the format holds
    if (year > 2107)
        year = 2107;
    // Packs year since 1980, month and day into the upper half, and hours, minutes and two-second
    // steps into the lower. 2024-03-05 14:30:20 gives 44 << 9 | 3 << 5 | 5 = 0x5865 and 14 << 11 |
    // 30 << 5 | 10 = 0x73CA, together 0x586573CA. An odd second is rounded down.
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((lt.tm_mon + 1) << 5) | lt.tm_mday);
    uint32_t time = static_cast<uint32_t>((lt.tm_hour << 11) | (lt.tm_min << 5) | (lt.tm_sec / 2));
    return static_cast<int32_t>((date << 16) | time);
}

int64_t FileDateToUnix(int32_t fileDate)
{
    // Unsigned, because dates from 2044 on set the top bit and a signed shift would drag it along.
    uint32_t v = static_cast<uint32_t>(fileDate);
    struct tm lt = {};
    // The packed year counts from 1980 but tm_year from 1900, hence the 80.
    lt.tm_year = static_cast<int>((v >> 25) & 0x7F) + 80;
    lt.tm_mon = static_cast<int>((v >> 21) & 0x0F) - 1;
    lt.tm_mday = static_cast<int>((v >> 16) & 0x1F);
    lt.tm_hour = static_cast<int>((v >> 11) & 0x1F);
    lt.tm_min = static_cast<int>((v >> 5) & 0x3F);
    lt.tm_sec = static_cast<int>((v & 0x1F) * 2);
    // Lets mktime work out whether daylight saving time applied on that local date.
    lt.tm_isdst = -1;
    return static_cast<int64_t>(::mktime(&lt));
}

int32_t FileAge(std::string_view name)
{
    std::string path = ResolveDiskPath(name);
    struct stat st;
    // -1 cannot be mistaken for a date: its month field would be 15.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    return DateTimeToFileDate(st.st_mtime);
}

int32_t FileGetDate(int handle)
{
    struct stat st;
    if (::fstat(handle, &st) != 0)
        return -1;
    return DateTimeToFileDate(st.st_mtime);
}

bool GetFileIdentity(int handle, TFileIdentity& identity)
{
    struct stat st;
    if (::fstat(handle, &st) != 0)
        return false;
    identity.Device = st.st_dev;
    identity.Inode = st.st_ino;
    identity.Size = st.st_size;
    // Widened to 64 bits before multiplying, since seconds times 1000000000 does not fit in 32.
    identity.ModifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    identity.ChangedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

bool FileSetDate(std::string_view name, int32_t fileDate)
{
    std::string path = ResolveDiskPath(name);
    if (path.empty())
        return false;
    struct utimbuf times;
    times.actime = times.modtime = static_cast<time_t>(FileDateToUnix(fileDate));
    return ::utime(path.c_str(), &times) == 0;
}

std::string ExtractFilePath(std::string_view name)
{
    size_t i = name.size();
    // The same scan as in ExtractFileName, so path and file name joined give the whole name again.
    while (i > 0 && !IsDelimiter(name[i - 1]))
        --i;
    return std::string(name.substr(0, i));
}

std::string ExtractFileDir(std::string_view name)
{
    size_t i = name.size();
    while (i > 0 && !IsDelimiter(name[i - 1]))
        --i;
    // Keep the delimiter of a root ("\" or "/") or of a drive ("C:").
    if (i > 1 && (name[i - 1] == '\\' || name[i - 1] == '/') && !IsDelimiter(name[i - 2]))
        --i;
    return std::string(name.substr(0, i));
}

std::string ExtractFileName(std::string_view name)
{
    size_t i = name.size();
    while (i > 0 && !IsDelimiter(name[i - 1]))
        --i;
    return std::string(name.substr(i));
}

std::string ExtractFileExt(std::string_view name)
{
    for (size_t i = name.size(); i > 0; --i) {
        char c = name[i - 1];
        if (c == '.')
            return std::string(name.substr(i - 1));
        // A dot in a folder name is no extension: "a.b\c" yields an empty string. A found
        // extension includes its dot.
        if (IsDelimiter(c))
            break;
    }
    return {};
}

std::string ChangeFileExt(std::string_view name, std::string_view ext)
{
    size_t cut = name.size();
    for (size_t i = name.size(); i > 0; --i) {
        char c = name[i - 1];
        if (c == '.') {
            cut = i - 1;
            break;
        }
        if (IsDelimiter(c))
            break;
    }
    std::string out(name.substr(0, cut));
    // ext is appended as given and must bring its own dot: "map.old.txt" with ".bak" becomes
    // "map.old.bak", and an empty ext removes the extension.
    out.append(ext);
    return out;
}

std::string IncludeTrailingBackslash(std::string_view name)
{
    std::string out(name);
    if (out.empty() || (out.back() != '\\' && out.back() != '/'))
        out += '\\';
    return out;
}

std::string ExcludeTrailingBackslash(std::string_view name)
{
    std::string out(name);
    // A lone slash stays, as removing it would turn the root into an empty name.
    if (out.size() > 1 && (out.back() == '\\' || out.back() == '/'))
        out.pop_back();
    return out;
}

std::string ExpandFileName(std::string_view name)
{
    std::string path = ToDiskPath(name);
    if (path.empty())
        return std::string(name);
    if (path[0] != '/')
        path = GetCurrentDir() + "/" + path;
    // The parts are views into path, which must stay unchanged until the result is built. In
    // "/home/u", "..\a\.\b" becomes "/home/a/b"; this is done on the text, without resolving
    // symbolic links.
    std::vector<std::string_view> parts;
    std::string_view rest(path);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (auto part : parts) {
        out += '/';
        out.append(part);
    }
    if (out.empty())
        out = "/";
    else if (path.back() == '/')
        out += '/';
    return out;
}

struct TSearchRec::State
{
    std::vector<TSearchRec> found;
    size_t next = 0;
};

namespace {

int Deliver(TSearchRec& rec)
{
    auto& st = *rec.state;
    if (st.next >= st.found.size())
        return 18;
    // Copies the fields one by one, leaving rec.state in place for the next call; the stored hits
    // have no state of their own.
    const TSearchRec& hit = st.found[st.next++];
    rec.Name = hit.Name;
    rec.Size = hit.Size;
    rec.Attr = hit.Attr;
    rec.Time = hit.Time;
    return 0;
}

} // namespace

int FindFirst(std::string_view pattern, int attr, TSearchRec& rec)
{
    // A fresh state discards what an earlier search left in the record.
    rec.state = std::make_shared<TSearchRec::State>();
    std::string folderPart = ExtractFilePath(pattern);
    std::string mask = ExtractFileName(pattern);
    std::string folder = folderPart.empty() ? std::string(".") : ResolveDiskPath(folderPart);
    if (folder.empty() || mask.empty())
        return 2;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 3;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        if (n == "." || n == ".." || !MatchesMask(n, mask))
            continue;
        std::string full = folder + (folder.back() == '/' ? "" : "/") + std::string(n);
        struct stat st;
        // stat follows links, so a link to a folder counts as a folder and a dangling link is
        // skipped.
        if (::stat(full.c_str(), &st) != 0)
            continue;
        int a = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
        // A folder named ".x" gets both flags, and attr must then contain both for it to be
        // listed.
        if (n[0] == '.')
            a |= faHidden;
        if (::access(full.c_str(), W_OK) != 0)
            a |= faReadOnly;
        // Only the special kinds need asking for; plain files always come.
        if ((a & (faHidden | faSysFile | faDirectory | faVolumeID)) & ~attr)
            continue;
        TSearchRec hit;
        hit.Name = std::string(n);
        hit.Size = static_cast<int64_t>(st.st_size);
        hit.Attr = a;
        hit.Time = DateTimeToFileDate(st.st_mtime);
        rec.state->found.push_back(std::move(hit));
    }
    ::closedir(dir);
    // A stable order on every machine: names by bytes.
    std::sort(rec.state->found.begin(), rec.state->found.end(),
              [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    // An empty result is reported as 2 here, whereas FindNext answers 18 at the end of the list.
    return Deliver(rec) == 0 ? 0 : 2;
}

int FindNext(TSearchRec& rec)
{
    if (!rec.state)
        return 18;
    return Deliver(rec);
}

void FindClose(TSearchRec& rec)
{
    // The folder was closed in FindFirst, so only the list is released; a later FindNext returns
    // 18.
    rec.state.reset();
}

} // namespace plat
