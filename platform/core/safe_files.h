#pragma once
// File operations for writing into a folder without being led out of it: exact names (no case-insensitive
// fall-back), no symbolic link followed at the last component, new files created exclusively.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Creates a file that must not exist yet, for writing; a symbolic link of that name counts as existing.
// Returns the descriptor (the caller closes it) or -1.
int CreateNewDiskFile(std::string_view name);
// True when the name itself (not what it points to) is a symbolic link.
bool IsSymbolicLink(std::string_view name);
// True when something of that name exists, a dangling symbolic link included.
bool PathPresent(std::string_view name);
// True when the name is a folder, also through a symbolic link.
bool IsFolder(std::string_view name);
// Creates one folder; false when it cannot be made (also when the name exists).
bool MakeFolder(std::string_view name);
// Moves from over to, replacing a file (or a symbolic link, which is not followed) that is there.
bool ReplaceFile(std::string_view from, std::string_view to);
// Removes a file or a symbolic link by its exact name.
bool RemoveFile(std::string_view name);
// Sets the last-change time of an open file from an MS-DOS date-time (date in the high word).
bool SetHandleFileDate(int handle, int32_t fileDate);
// Makes a file read-only (the MS-DOS read-only attribute) or writable again for its owner.
bool SetReadOnly(std::string_view name, bool readOnly);
// True when the name is a regular file (not followed through a link) that its owner may not write.
bool IsReadOnlyFile(std::string_view name);
// True when a component of relative between folder and its last name, joined to folder, is a symbolic link:
// a file written there would land wherever the link points.
bool PassesThroughLink(std::string_view folder, std::string_view relative);
// Creates the folder and every missing parent by their exact names; false when one cannot be made.
bool MakeFolderChain(std::string_view path);

// A new file written under a temporary name in its target's folder and moved over the target only when it is
// complete, so a failed write never leaves a cut file or spoils the file it would replace. Removed on every
// other way out.
class TPendingFile
{
public:
    explicit TPendingFile(std::string finalName) : finalName_(std::move(finalName)) {}
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;
    ~TPendingFile();

    // Creates the temporary file exclusively; false when it cannot be made.
    bool Create();
    int Handle() const { return handle_; }
    void Close();
    // Moves the finished file over the final name (a symbolic link there is replaced, not followed).
    bool Commit();

private:
    std::string finalName_;
    std::string tempName_;
    int handle_ = -1;
};

} // namespace plat
