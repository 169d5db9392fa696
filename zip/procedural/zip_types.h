#pragma once
// Types and result codes of the procedural zip reader, shared by its listing and its extraction.
#include "platform/core/streams.h"

#include <cstdint>
#include <memory>

namespace zip {

// Result codes of the procedural reader: 0 is success, failures are negative.
enum UnzipResult : int {
    uzrOk = 0,
    uzrBadCrc = -1,
    uzrWriteFailed = -2,
    uzrReadFailed = -3,
    uzrBadFormat = -4,
    uzrAborted = -5,
    uzrBadMethod = -6,
    uzrEncrypted = -7,
    uzrBusy = -8,
    uzrBadDirectory = -9,
    uzrNoMoreEntries = -10,
    uzrFileFailed = -11,
    uzrNotZip = -12,
    uzrOpenFailed = -14,
    uzrMissingArg = -500,
};

// Longest entry or archive name the reader handles; its buffers hold one more byte for the NUL.
inline constexpr int MaxZipName = 259;

// The listing record. The caller owns it; the reader keeps all listing state in it, so several listings can be
// open at once. Destroying a record closes a listing that is still open.
struct TZipScanRec
{
    // The central directory and the end record's signature; null while no listing is open. One byte longer than
    // DirSize, so a NUL can stand behind the last name.
    std::unique_ptr<char[]> DirImage;
    int32_t DirSize = 0;
    int32_t NextOffset = 0; // where the next central record begins within DirImage
    uint32_t DosDateTime = 0;
    int32_t UncompressedSize = 0;
    int32_t CompressedSize = 0;
    int32_t LocalHeaderOffset = 0;       // relative to the start of the zip data
    char EntryName[MaxZipName + 1] = {}; // NUL-terminated, every "/" turned into "\"
    uint16_t Method = 0;
    uint8_t Attributes = 0;                         // the MS-DOS attribute byte, 0 for entries made on other hosts
    std::unique_ptr<plat::TFileStream> ArchiveFile; // open for reading while the listing is open
};

// Turns every "/" of a NUL-terminated name into "\" in place; the name keeps its length.
void SlashesToBackslashes(char* name);

} // namespace zip
