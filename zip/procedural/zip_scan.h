#pragma once
// The procedural reader's listing of an archive's central directory, and its test whether a file is an archive.
// Names are byte strings in the ANSI code page, in the Windows form the file layer maps to the disk.
#include "zip/procedural/zip_types.h"

#include <string_view>

namespace zip {

// Opens the archive, loads its central directory into rec and fills rec with the first entry. 0: an entry is in
// rec and the listing is open; any other code: the listing is closed and rec.DirImage is null.
int ZipScanFirst(std::string_view zipName, TZipScanRec& rec);
// Fills rec with the next entry: 0, or a code after which the listing is closed (-10 when none is open).
int ZipScanNext(TZipScanRec& rec);
// Closes the archive and frees the directory; does nothing for a record without an open listing.
void ZipScanClose(TZipScanRec& rec);

// True when the file is a zip archive. offset, when given, receives 0 for a file that begins with a local
// header, the offset of the first local header further in, or -1. Never raises.
bool ProbeZipFile(std::string_view zipName, int32_t* offset = nullptr);
// Offset of the first local header signature within the first three quarters of the file's first 262143 bytes;
// -1 when there is none or the file cannot be opened. Raises plat::EInOutError when a read fails.
int32_t LocateZipStart(std::string_view zipName);

} // namespace zip
