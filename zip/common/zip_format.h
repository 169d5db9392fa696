#pragma once
// The records of the zip format as both readers see them: fixed layouts, little-endian and unsigned unless a field
// says otherwise. The readers decode bytes only; whether a signature is the expected one is the caller's test,
// because the component lets its signatures be set at run time.
#include <cstdint>
#include <string>
#include <string_view>

namespace zip {

// Default record signatures ("PK" followed by two bytes).
inline constexpr uint32_t EndCentralSignature = 0x06054B50;
inline constexpr uint32_t CentralHeaderSignature = 0x02014B50;
inline constexpr uint32_t LocalHeaderSignature = 0x04034B50;
// Some writers put this in front of a data descriptor; no reader requires it.
inline constexpr uint32_t DataDescriptorSignature = 0x08074B50;

// Fixed sizes of the records, without their variable parts.
inline constexpr int EndCentralSize = 22;
inline constexpr int CentralHeaderSize = 46;
inline constexpr int LocalHeaderSize = 30;
inline constexpr int DataDescriptorSize = 12;       // CRC, compressed size, uncompressed size
inline constexpr int SignedDataDescriptorSize = 16; // the same behind a 4-byte signature
inline constexpr int EncryptionHeaderSize = 12;     // in front of the data of a traditionally encrypted entry
inline constexpr int MaxArchiveComment = 65535;
// The end record lies within this many bytes of the end of the file: the record and the longest comment.
inline constexpr int EndCentralSearchWindow = EndCentralSize + MaxArchiveComment;

// General-purpose flags that the readers interpret; the others are carried along.
inline constexpr uint16_t FlagEncrypted = 0x0001;
inline constexpr uint16_t FlagDataDescriptor = 0x0008;

enum ZipMethod : uint16_t {
    zmStored = 0,
    zmShrunk = 1,
    zmReduced1 = 2,
    zmReduced2 = 3,
    zmReduced3 = 4,
    zmReduced4 = 5,
    zmImploded = 6,
    zmDeflated = 8,
};

// High byte of "version made by": 0 is MS-DOS, whose names are in the OEM code page.
inline constexpr uint8_t HostMsDos = 0;

// Extension of the separate copy of a central directory beside its archive.
inline constexpr std::string_view SeparateDirectoryExt = ".zfc";

// Little-endian access to bytes in memory; p must hold 2 or 4 readable bytes.
inline uint16_t GetU16(const void* p)
{
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t GetU32(const void* p)
{
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

void PutU16(std::string& out, uint16_t value);
void PutU32(std::string& out, uint32_t value);

// True when the four bytes at offset exist and hold signature.
bool HasSignatureAt(std::string_view bytes, size_t offset, uint32_t signature);

struct EndCentralRecord
{
    uint32_t Signature = EndCentralSignature;
    uint16_t ThisDisk = 0;
    uint16_t CentralDisk = 0;
    uint16_t EntriesThisDisk = 0;
    uint16_t TotalEntries = 0;
    uint32_t CentralSize = 0;
    uint32_t CentralOffset = 0;
    uint16_t CommentLength = 0;
};

struct CentralFileHeader
{
    uint32_t Signature = CentralHeaderSignature;
    uint16_t VersionMadeBy = 0;
    uint16_t VersionNeeded = 0;
    uint16_t Flags = 0;
    uint16_t Method = 0;
    uint32_t DosDateTime = 0; // time in the low word, date in the high word
    uint32_t Crc32 = 0;
    uint32_t CompressedSize = 0; // includes the encryption header
    uint32_t UncompressedSize = 0;
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;
    uint16_t CommentLength = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalAttributes = 0;
    uint32_t ExternalAttributes = 0; // the MS-DOS attributes in the low byte for MS-DOS hosts
    uint32_t LocalHeaderOffset = 0;

    uint8_t HostSystem() const { return static_cast<uint8_t>(VersionMadeBy >> 8); }
    bool Encrypted() const { return (Flags & FlagEncrypted) != 0; }
    bool HasDataDescriptor() const { return (Flags & FlagDataDescriptor) != 0; }
    // The whole record: fixed part, name, extra field and comment (up to 46 + 3 * 65535, so never overflows).
    int64_t TotalLength() const { return int64_t{CentralHeaderSize} + NameLength + ExtraLength + CommentLength; }
};

struct LocalFileHeader
{
    uint32_t Signature = LocalHeaderSignature;
    uint16_t VersionNeeded = 0;
    uint16_t Flags = 0;
    uint16_t Method = 0;
    uint32_t DosDateTime = 0;
    uint32_t Crc32 = 0;            // 0 when a data descriptor follows the data
    uint32_t CompressedSize = 0;   // likewise
    uint32_t UncompressedSize = 0; // likewise
    uint16_t NameLength = 0;
    uint16_t ExtraLength = 0;

    bool Encrypted() const { return (Flags & FlagEncrypted) != 0; }
    bool HasDataDescriptor() const { return (Flags & FlagDataDescriptor) != 0; }
    // Where the data begins, counted from the start of the header.
    int64_t DataOffset() const { return int64_t{LocalHeaderSize} + NameLength + ExtraLength; }
};

struct DataDescriptor
{
    uint32_t Crc32 = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
};

// Decode the fixed part of a record from the start of bytes; false (record untouched) when bytes is too short.
bool ReadEndCentral(std::string_view bytes, EndCentralRecord& record);
// Inline, since a directory read takes one record after another.
inline bool ReadCentralHeader(std::string_view bytes, CentralFileHeader& record)
{
    if (bytes.size() < static_cast<size_t>(CentralHeaderSize))
        return false;
    const char* p = bytes.data();
    record.Signature = GetU32(p);
    record.VersionMadeBy = GetU16(p + 4);
    record.VersionNeeded = GetU16(p + 6);
    record.Flags = GetU16(p + 8);
    record.Method = GetU16(p + 10);
    record.DosDateTime = GetU32(p + 12);
    record.Crc32 = GetU32(p + 16);
    record.CompressedSize = GetU32(p + 20);
    record.UncompressedSize = GetU32(p + 24);
    record.NameLength = GetU16(p + 28);
    record.ExtraLength = GetU16(p + 30);
    record.CommentLength = GetU16(p + 32);
    record.DiskNumberStart = GetU16(p + 34);
    record.InternalAttributes = GetU16(p + 36);
    record.ExternalAttributes = GetU32(p + 38);
    record.LocalHeaderOffset = GetU32(p + 42);
    return true;
}

inline bool ReadLocalHeader(std::string_view bytes, LocalFileHeader& record)
{
    if (bytes.size() < static_cast<size_t>(LocalHeaderSize))
        return false;
    const char* p = bytes.data();
    record.Signature = GetU32(p);
    record.VersionNeeded = GetU16(p + 4);
    record.Flags = GetU16(p + 6);
    record.Method = GetU16(p + 8);
    record.DosDateTime = GetU32(p + 10);
    record.Crc32 = GetU32(p + 14);
    record.CompressedSize = GetU32(p + 18);
    record.UncompressedSize = GetU32(p + 22);
    record.NameLength = GetU16(p + 26);
    record.ExtraLength = GetU16(p + 28);
    return true;
}

// The three fields without a signature; a caller that has seen DataDescriptorSignature passes the bytes behind it.
bool ReadDataDescriptor(std::string_view bytes, DataDescriptor& record);

// Append the fixed part of a record, byte for byte as the readers decode it (for writing archives and fixtures).
void AppendEndCentral(std::string& out, const EndCentralRecord& record);
void AppendCentralHeader(std::string& out, const CentralFileHeader& record);
void AppendLocalHeader(std::string& out, const LocalFileHeader& record);
void AppendDataDescriptor(std::string& out, const DataDescriptor& record, bool withSignature);

// MS-DOS time: bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours. MS-DOS date: bits 0-4 day, 5-8 month,
// 9-15 years since 1980. The combined 32-bit value holds the time in the low and the date in the high word.
struct DosDateTimeParts
{
    int Year = 1980;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0; // even; an odd second is stored as the even one below it
};

inline uint16_t DosTimeOf(uint32_t dosDateTime)
{
    return static_cast<uint16_t>(dosDateTime & 0xFFFF);
}
inline uint16_t DosDateOf(uint32_t dosDateTime)
{
    return static_cast<uint16_t>(dosDateTime >> 16);
}

// The fields as stored, without any check that they form a real date (month 0 and 31 February come out as such).
DosDateTimeParts UnpackDosDateTime(uint32_t dosDateTime);
// Each field is clamped into what its bits can hold (years 1980 to 2107); the value is not checked as a date.
uint32_t PackDosDateTime(const DosDateTimeParts& parts);

} // namespace zip
