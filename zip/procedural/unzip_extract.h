#pragma once
// One entry of an archive extracted to one output file, given the offset of its local header, and the folder
// and file routines around it.
#include "zip/procedural/unzip_engine.h"

#include <cstdint>
#include <string_view>

namespace zip {

// The methods 0, 1, 6 and 8 as a bit set.
inline constexpr uint32_t SupportedMethodMask = 323;
// The virtual key that aborts an extraction run by the driver (Esc).
inline constexpr int32_t AbortKeyCode = 27;
// How long a busy flag may stand without a message pump before it counts as left behind.
inline constexpr uint32_t StaleBusyMs = 30000;

// What an entry's central record says: the sizes, for an entry whose local header leaves them to a data
// descriptor behind the data, and the stored name, which the local header must repeat (a header of another
// entry found at the offset would deliver that entry's bytes under this one's name).
struct CentralFacts
{
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    std::string_view Name;
};

// Extracts the entry whose local header stands at headerOffset into outName (a name ending in "\" or "/"
// creates that folder). The file appears under its name only when it is complete and its CRC matches; until
// then an existing file of that name stays as it was. notify stands in for the notify window; without it,
// notifyCode is the virtual key that aborts. central gives the sizes of an entry with a data descriptor
// (without it such an entry is read until its decoder finds the end) and the name the local header must bear
// (else uzrBadFormat). Returns 0 or a negative result code.
int ExtractEntryAt(std::string_view zipName, std::string_view outName, int64_t headerOffset,
                   const TNotifyReceiver& notify = {}, int32_t notifyCode = 0, const CentralFacts* central = nullptr);

// Creates every missing folder of path (a full path is made of a relative one first): 0, or -1 when a folder
// cannot be made. The process's current folder does not change.
int CreateFolderChain(std::string_view path);
// True when path exists and is a folder.
bool FolderPresent(std::string_view path);
// Sets the date and time of an open file from an MS-DOS date-time.
bool StampFileDate(int handle, uint32_t dosDateTime);
// Gives a file the MS-DOS attribute byte of its entry; of its bits only read-only has a meaning here.
bool ApplyFileAttr(std::string_view name, int32_t attributes);

} // namespace zip
