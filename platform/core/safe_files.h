#pragma once
// File operations for writing into a folder without being led out of it: exact names (no case-insensitive
// fall-back), no symbolic link followed at the last component, new files created exclusively.
#include <cstdint>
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

} // namespace plat
