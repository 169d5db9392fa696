#pragma once
// Files and paths. Names keep their Windows form ("forumA\x.zip"); the mapping to the Linux file system happens
// only here, at the moment a name touches the disk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum FileAttr : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// The disk form of a name: "\" becomes "/". A name that begins with "\" (a drive root), "\\" (a network share)
// or a drive letter ("C:") names nothing here and gives "". Absolute Linux paths of our own pass unchanged.
std::string ToDiskPath(std::string_view name);
// The disk path that name refers to: the exact path when it exists, otherwise each missing component replaced by
// the one entry of its folder that matches without regard to case (two such entries count as none). A component
// that cannot be resolved is kept as written, so the result may name a file that does not exist.
std::string ResolveDiskPath(std::string_view name);

// Open a file through ResolveDiskPath; -1 on failure (errno set). flags as for open(2).
int OpenDiskFile(std::string_view name, int flags);
// Create or truncate for reading and writing; -1 on failure.
int CreateDiskFile(std::string_view name);

bool FileExists(std::string_view name);
bool DirectoryExists(std::string_view name);
bool DeleteFile(std::string_view name);
bool RenameFile(std::string_view oldName, std::string_view newName);
bool CreateDir(std::string_view name);
bool ForceDirectories(std::string_view name);
bool RemoveDir(std::string_view name);
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view name);
// Free bytes on the file system that holds the current folder; -1 when unknown.
int64_t DiskFree();
int64_t FileSizeOf(std::string_view name);

// MS-DOS date and time: date in the high word, time (two-second steps) in the low word, local time.
int32_t DateTimeToFileDate(int64_t unixSeconds);
int64_t FileDateToUnix(int32_t fileDate);
// DOS date-time of a file's last change, -1 when it does not exist.
int32_t FileAge(std::string_view name);
int32_t FileGetDate(int handle);

// What tells one state of a file from another: rewriting or replacing it changes at least one of these.
struct TFileIdentity
{
    uint64_t Device = 0, Inode = 0;
    int64_t Size = -1;
    int64_t ModifiedNs = 0, ChangedNs = 0;
    bool operator==(const TFileIdentity&) const = default;
};
// False when the handle cannot be examined.
bool GetFileIdentity(int handle, TFileIdentity& identity);
bool FileSetDate(std::string_view name, int32_t fileDate);

// Path parts, with "\", "/" and ":" as delimiters.
std::string ExtractFilePath(std::string_view name); // up to and including the last delimiter
std::string ExtractFileDir(std::string_view name);  // the same without a trailing "\" (unless root)
std::string ExtractFileName(std::string_view name); // after the last delimiter
std::string ExtractFileExt(std::string_view name);  // from the last "." of the file name, "" when none
std::string ChangeFileExt(std::string_view name, std::string_view ext);
std::string IncludeTrailingBackslash(std::string_view name);
std::string ExcludeTrailingBackslash(std::string_view name);
// Absolute form against the current folder, "." and ".." segments folded; separators become "/".
std::string ExpandFileName(std::string_view name);

struct TSearchRec
{
    std::string Name;
    int64_t Size = 0;
    int Attr = 0;
    int32_t Time = 0;
    struct State;
    std::shared_ptr<State> state;
};

// Wildcard search ("*" any run, "?" one character; without regard to case). Entries whose name begins with "."
// count as hidden. Directories come only with faDirectory, hidden entries only with faHidden.
// Return 0 when an entry was found, otherwise an error code (2, file not found; 18, no more files).
int FindFirst(std::string_view pattern, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// The search's name matching, for callers that filter lists of names the same way.
bool MatchesMask(std::string_view name, std::string_view mask);

} // namespace plat
