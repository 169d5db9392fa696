#include "zip/procedural/zip_scan.h"

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"
#include "zip/common/zip_format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace zip {

namespace {

constexpr int64_t SearchBlock = 4096;
// The directory image is addressed with 32-bit signed offsets.
constexpr int64_t MaxDirImage = 0x7FFFFFEF;
// The probe looks for a local header in the first three quarters of at most this many bytes.
constexpr int64_t ProbeWindow = 0x3FFFF;

// The run-time library's error for a failed read or size query (its code 100 when the system gave none).
[[noreturn]] void RaiseInOutError()
{
    const int code = errno != 0 ? errno : 100;
    throw plat::EInOutError("E/A-Fehler " + plat::IntToStr(code), code);
}

// Every file of the reader is opened read-only, denying nobody.
std::unique_ptr<plat::TFileStream> OpenForReading(std::string_view name)
{
    try {
        return std::make_unique<plat::TFileStream>(std::string(name), plat::fmOpenRead | plat::fmShareDenyNone);
    } catch (const plat::EFOpenError&) {
        return nullptr;
    }
}

bool ReadAt(plat::TStream& file, int64_t position, char* buffer, int64_t count)
{
    return file.Seek(position, plat::soBeginning) == position && file.Read(buffer, count) == count;
}

struct EndRecordPlace
{
    int64_t offset = -1;   // of the end record in the file; -1 when there is none or a read failed
    int64_t dirOffset = 0; // its directory offset, signed as the record's offsets are kept
};

// The end record, searched backwards in blocks of 4096 bytes that overlap by 22 bytes.
EndRecordPlace FindEndRecord(plat::TStream& file, int64_t size)
{
    const int64_t block = std::min(size, SearchBlock);
    int64_t position = size - block;
    std::vector<char> buffer(static_cast<size_t>(block) + 1);
    for (;;) {
        if (!ReadAt(file, position, buffer.data(), block))
            return {};
        // Only where the whole fixed record lies inside the block; the highest hit is the record.
        for (int64_t i = block - EndCentralSize; i >= 0; --i) {
            if (buffer[static_cast<size_t>(i)] != 'P' || GetU32(buffer.data() + i) != EndCentralSignature)
                continue;
            EndCentralRecord end;
            ReadEndCentral(std::string_view(buffer.data() + i, EndCentralSize), end);
            return {position + i, static_cast<int32_t>(end.CentralOffset)};
        }
        if (position == 0)
            return {};
        position = std::max<int64_t>(0, position - (block - EndCentralSize));
    }
}

// Fills rec from the central record at NextOffset and steps past it.
int ParseCentralEntry(TZipScanRec& rec)
{
    if (!rec.DirImage || rec.NextOffset < 0 || rec.NextOffset > rec.DirSize)
        return uzrNoMoreEntries;
    const char* r = rec.DirImage.get() + rec.NextOffset;
    const std::string_view rest(r, static_cast<size_t>(rec.DirSize - rec.NextOffset));
    // The end record's signature closes the directory.
    if (HasSignatureAt(rest, 0, EndCentralSignature))
        return uzrNoMoreEntries;
    // A record that is short, runs past the image or lacks its signature ends the listing as well.
    CentralFileHeader header;
    if (!ReadCentralHeader(rest, header) || header.Signature != CentralHeaderSignature ||
        header.TotalLength() > static_cast<int64_t>(rest.size()))
        return uzrNoMoreEntries;
    // The stored values, signed where the record keeps them signed.
    rec.UncompressedSize = static_cast<int32_t>(header.UncompressedSize);
    rec.CompressedSize = static_cast<int32_t>(header.CompressedSize);
    rec.DosDateTime = header.DosDateTime;
    rec.LocalHeaderOffset = static_cast<int32_t>(header.LocalHeaderOffset);
    rec.Method = header.Method;
    rec.Attributes = header.HostSystem() == HostMsDos ? static_cast<uint8_t>(header.ExternalAttributes & 0xFF) : 0;
    // At most 259 bytes of the name, ending early at a NUL inside it.
    const char* name = r + CentralHeaderSize;
    const size_t length = std::min<size_t>(header.NameLength, MaxZipName);
    const char* nul = static_cast<const char*>(std::memchr(name, '\0', length));
    const size_t copied = nul ? static_cast<size_t>(nul - name) : length;
    std::memcpy(rec.EntryName, name, copied);
    rec.EntryName[copied] = '\0';
    SlashesToBackslashes(rec.EntryName);
    rec.NextOffset += static_cast<int32_t>(header.TotalLength());
    return uzrOk;
}

} // namespace

int ZipScanFirst(std::string_view zipName, TZipScanRec& rec)
{
    // A listing still open in rec is closed first, not leaked.
    ZipScanClose(rec);
    std::unique_ptr<plat::TFileStream> file = OpenForReading(zipName);
    if (!file)
        return uzrFileFailed;
    errno = 0;
    const int64_t size = file->Size();
    if (size < 0)
        RaiseInOutError();
    if (size == 0)
        return uzrFileFailed;

    // The end record, from the end of the file towards its start.
    const EndRecordPlace end = FindEndRecord(*file, size);
    if (end.offset < 0)
        return uzrFileFailed;

    // Offsets into the directory image count from its start.
    const int64_t endOffset = end.offset;
    const int64_t dirOffset = end.dirOffset;
    rec.NextOffset = 0;

    // No central record fits in front of the end record; nor does a directory said to start before the
    // archive or behind its own end record.
    if (endOffset < CentralHeaderSize || dirOffset < 0 || dirOffset > endOffset)
        return uzrBadDirectory;

    // The directory and the end record's signature, read whole; a short read is a failed read.
    const int64_t length = std::min(endOffset - dirOffset + 4, MaxDirImage);
    std::unique_ptr<char[]> image(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
    if (!image || !ReadAt(*file, dirOffset, image.get(), length))
        return uzrFileFailed;
    image[static_cast<size_t>(length)] = '\0';
    rec.DirImage = std::move(image);
    rec.DirSize = static_cast<int32_t>(length);
    rec.ArchiveFile = std::move(file);

    // The first entry, read at once: a directory without one closes the listing.
    const int result = ParseCentralEntry(rec);
    if (result != uzrOk)
        ZipScanClose(rec);
    return result;
}

int ZipScanNext(TZipScanRec& rec)
{
    if (!rec.DirImage)
        return uzrNoMoreEntries;
    const int result = ParseCentralEntry(rec);
    if (result != uzrOk)
        ZipScanClose(rec);
    return result;
}

void ZipScanClose(TZipScanRec& rec)
{
    if (!rec.DirImage)
        return;
    rec.ArchiveFile.reset();
    rec.DirImage.reset();
}

bool ProbeZipFile(std::string_view zipName, int32_t* offset)
{
    if (offset)
        *offset = -1;
    try {
        // Names longer than the reader's buffers are treated as missing files. "/" stays as it is: the file
        // layer takes both separators, and "\" in front would make an absolute path look like a drive root.
        const std::string_view upToNul = zipName.substr(0, zipName.find('\0'));
        if (upToNul.size() > static_cast<size_t>(MaxZipName))
            return false;
        std::string name(upToNul);
        if (!name.empty() && (name.back() == '\\' || name.back() == '/'))
            name.pop_back();
        // A folder is no archive.
        if (plat::DirectoryExists(name))
            return false;
        // An ordinary archive begins with a local header.
        char head[4];
        int64_t got = 0;
        {
            std::unique_ptr<plat::TFileStream> file = OpenForReading(name);
            if (!file)
                return false;
            got = file->Read(head, 4);
        }
        if (got == 4 && GetU32(head) == LocalHeaderSignature) {
            if (offset)
                *offset = 0;
            return true;
        }
        // Else the zip data may begin behind a stub, as in a self-extractor.
        const int32_t start = LocateZipStart(upToNul);
        if (offset)
            *offset = start;
        return start > 0;
    } catch (...) {
        // Every failure, an input/output error or a lack of memory among them, answers "not an archive".
        if (offset)
            *offset = -1;
        return false;
    }
}

int32_t LocateZipStart(std::string_view zipName)
{
    if (zipName.empty())
        return -1;
    std::unique_ptr<plat::TFileStream> file = OpenForReading(zipName);
    if (!file)
        return -1;
    errno = 0;
    const int64_t size = file->Size();
    if (size < 0)
        RaiseInOutError();
    if (size < 5)
        return -1;
    // Only the first three quarters of at most 256 KB are searched.
    const int64_t window = std::min(size, ProbeWindow);
    const int64_t wanted = window - window / 4;
    std::string buffer(static_cast<size_t>(wanted), '\0');
    errno = 0;
    if (file->Read(buffer.data(), wanted) != wanted)
        RaiseInOutError();
    // The first signature that starts no later than five bytes before the end of what was read.
    const size_t at = buffer.find(std::string_view("PK\x03\x04", 4));
    if (at == std::string::npos || at > static_cast<size_t>(wanted - 5))
        return -1;
    return static_cast<int32_t>(at);
}

} // namespace zip
