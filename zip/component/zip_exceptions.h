#pragma once
// The unzip component's exceptions; each carries its message only.
#include "platform/core/exceptions.h"

namespace zip {

using plat::Exception;

PLAT_EXCEPTION(EBadZipFile, Exception);
PLAT_EXCEPTION(EIncompleteZip, Exception);
PLAT_EXCEPTION(ENotAZipFile, Exception);
PLAT_EXCEPTION(EFatalUnzipError, Exception);
PLAT_EXCEPTION(EUserCanceled, Exception);
PLAT_EXCEPTION(EBiggerThanUncompressed, Exception);
PLAT_EXCEPTION(ECantWriteUCF, Exception);
// A call made while an extraction of the same component is under way (from inside its message pump).
PLAT_EXCEPTION(EZipBusy, Exception);

namespace unzipmsg {
inline constexpr const char* BadZipFile = "Not a valid zip file!";
inline constexpr const char* IncompleteZip = "Incomplete Zip File";
inline constexpr const char* PrematureEnd = "Premature end of file reached";
inline constexpr const char* CanceledZipName = "User canceled setting zip file name.";
inline constexpr const char* CanceledDestDir = "User canceled Set Desination Directory";
inline constexpr const char* CanceledNewDisk = "User canceled loading new disk.";
inline constexpr const char* BiggerThanUncompressed = "File is larger than uncompressed size!";
inline constexpr const char* CantWriteUCF = "Cant write uncompressed file";
inline constexpr const char* Busy = "The zip component is busy with an extraction";
} // namespace unzipmsg

} // namespace zip
