/*
 * Writes and reads zip records one field at a time, low byte first, so neither the host's byte
 * order nor struct padding matters. The append functions push fields onto the end of a string
 * through PutU16 and PutU32, which makes the order of their calls the layout in the archive; the
 * read functions take fields from fixed offsets. Names, extra fields and comments are left to the
 * caller. Two further functions convert between packed MS-DOS times and separate fields.
 */
#include "zip/common/zip_format.h"

#include <algorithm>

namespace zip {

void PutU16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& out, uint32_t value)
{
    // The low half goes first: 0x06054B50 is appended as the bytes 50 4B 05 06.
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

bool HasSignatureAt(std::string_view bytes, size_t offset, uint32_t signature)
{
    // The offset is tested first because the unsigned subtraction would wrap for an offset beyond
    // the end.
    return offset <= bytes.size() && bytes.size() - offset >= 4 && GetU32(bytes.data() + offset) == signature;
}

bool ReadEndCentral(std::string_view bytes, EndCentralRecord& record)
{
    // Bytes behind the fixed 22 are ignored, so the view may include the comment; CommentLength is
    // not compared with what is left.
    if (bytes.size() < static_cast<size_t>(EndCentralSize))
        return false;
    const char* p = bytes.data();
    record.Signature = GetU32(p);
    record.ThisDisk = GetU16(p + 4);
    record.CentralDisk = GetU16(p + 6);
    record.EntriesThisDisk = GetU16(p + 8);
    record.TotalEntries = GetU16(p + 10);
    record.CentralSize = GetU32(p + 12);
    record.CentralOffset = GetU32(p + 16);
    record.CommentLength = GetU16(p + 20);
    return true;
}

bool ReadDataDescriptor(std::string_view bytes, DataDescriptor& record)
{
    if (bytes.size() < static_cast<size_t>(DataDescriptorSize))
        return false;
    const char* p = bytes.data();
    record.Crc32 = GetU32(p);
    record.CompressedSize = GetU32(p + 4);
    record.UncompressedSize = GetU32(p + 8);
    return true;
}

void AppendEndCentral(std::string& out, const EndCentralRecord& record)
{
    PutU32(out, record.Signature);
    PutU16(out, record.ThisDisk);
    PutU16(out, record.CentralDisk);
    PutU16(out, record.EntriesThisDisk);
    PutU16(out, record.TotalEntries);
    PutU32(out, record.CentralSize);
    PutU32(out, record.CentralOffset);
    PutU16(out, record.CommentLength);
}

void AppendCentralHeader(std::string& out, const CentralFileHeader& record)
{
    // These fields add up to 46 bytes and must stay in step with the offsets in ReadCentralHeader.
    // The three lengths are written as given, so they have to match the name, extra field and
    // comment the caller appends next.
    PutU32(out, record.Signature);
    PutU16(out, record.VersionMadeBy);
    PutU16(out, record.VersionNeeded);
    PutU16(out, record.Flags);
    PutU16(out, record.Method);
    PutU32(out, record.DosDateTime);
    PutU32(out, record.Crc32);
    PutU32(out, record.CompressedSize);
    PutU32(out, record.UncompressedSize);
    PutU16(out, record.NameLength);
    PutU16(out, record.ExtraLength);
    PutU16(out, record.CommentLength);
    PutU16(out, record.DiskNumberStart);
    PutU16(out, record.InternalAttributes);
    PutU32(out, record.ExternalAttributes);
    PutU32(out, record.LocalHeaderOffset);
}

void AppendLocalHeader(std::string& out, const LocalFileHeader& record)
{
    PutU32(out, record.Signature);
    PutU16(out, record.VersionNeeded);
    PutU16(out, record.Flags);
    PutU16(out, record.Method);
    PutU32(out, record.DosDateTime);
    PutU32(out, record.Crc32);
    PutU32(out, record.CompressedSize);
    PutU32(out, record.UncompressedSize);
    PutU16(out, record.NameLength);
    PutU16(out, record.ExtraLength);
}

void AppendDataDescriptor(std::string& out, const DataDescriptor& record, bool withSignature)
{
    if (withSignature)
        PutU32(out, DataDescriptorSignature);
    PutU32(out, record.Crc32);
    PutU32(out, record.CompressedSize);
    PutU32(out, record.UncompressedSize);
}

DosDateTimeParts UnpackDosDateTime(uint32_t dosDateTime)
{
    const uint16_t time = DosTimeOf(dosDateTime);
    const uint16_t date = DosDateOf(dosDateTime);
    DosDateTimeParts parts;
    // For example, 0x586F6C5A splits into time 0x6C5A and date 0x586F, giving 13:34:52 on 15 March
    // 2024. Five bits times two let Second reach 62.
    parts.Second = (time & 0x1F) * 2;
    parts.Minute = (time >> 5) & 0x3F;
    parts.Hour = time >> 11;
    parts.Day = date & 0x1F;
    parts.Month = (date >> 5) & 0x0F;
    parts.Year = 1980 + (date >> 9);
    return parts;
}

uint32_t PackDosDateTime(const DosDateTimeParts& parts)
{
    // Clamping keeps a field from spilling into its neighbour: 70 minutes unclamped would set bit
    // 11, the lowest bit of the hour, but is stored as 63. Negative values are stored as 0.
    const uint32_t second = static_cast<uint32_t>(std::clamp(parts.Second, 0, 62) / 2);
    const uint32_t minute = static_cast<uint32_t>(std::clamp(parts.Minute, 0, 63));
    const uint32_t hour = static_cast<uint32_t>(std::clamp(parts.Hour, 0, 31));
    const uint32_t day = static_cast<uint32_t>(std::clamp(parts.Day, 0, 31));
    const uint32_t month = static_cast<uint32_t>(std::clamp(parts.Month, 0, 15));
    const uint32_t year = static_cast<uint32_t>(std::clamp(parts.Year, 1980, 1980 + 127) - 1980);
    const uint32_t time = second | (minute << 5) | (hour << 11);
    const uint32_t date = day | (month << 5) | (year << 9);
    return time | (date << 16);
}

} // namespace zip
