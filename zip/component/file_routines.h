#pragma once
// The zip component's small helpers: numbers, name separators, string heads and tails, MS-DOS date-times, and thin
// wrappers around file, folder and volume queries.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace zip {

int32_t LesserInt(int32_t a, int32_t b);
int32_t GreaterInt(int32_t a, int32_t b);

// part as a whole percentage of whole, halves to even, at most 100 (no lower bound); 0 when whole < 1.
int32_t PercentOfWhole(int32_t whole, int32_t part);
int64_t PercentOfWhole64(int64_t whole, int64_t part);

// Every "/" becomes "\", in place; answers name.
std::string& BackslashSeparators(std::string& name);

// The last n characters of s (all of s when shorter), the first n characters of s.
std::string TailChars(std::string_view s, int n);
std::string HeadChars(std::string_view s, int n);

// Whether every field of an MS-DOS date-time (date in the high word) is in its valid range: hours to 23,
// minutes to 59, two-second units to 29, years to 2099, months 1 to 12, days from 1 (their five bits reach 31
// at most).
inline bool DosDateTimeInRange(uint32_t dosDateTime)
{
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t date = dosDateTime >> 16;
    return (time >> 11) <= 23 && ((time >> 5) & 0x3F) <= 59 && (time & 0x1F) <= 29 && (date >> 9) <= 2099 - 1980 &&
           ((date >> 5) & 0x0F) - 1 < 12 && (date & 0x1F) != 0;
}

// The date-time with every field forced into its valid range: hour 0-23, minute and second 0-59, year
// 1980-2099, month 1-12, day 1-31. A value with nothing out of range comes back unchanged; that check is inline,
// since a directory read makes it for every entry and nearly every value passes.
uint32_t ClampDosDateTime(uint32_t dosDateTime);
inline uint32_t SaneDosDateTime(uint32_t dosDateTime)
{
    return DosDateTimeInRange(dosDateTime) ? dosDateTime : ClampDosDateTime(dosDateTime);
}

// Creates the folder and every missing parent.
bool MakeFolderPath(std::string_view path);
bool FileIsThere(std::string_view name);
bool FolderIsThere(std::string_view name);
// The current folder of a drive: 0 is the current drive, the only one this system has; any other drive answers
// its root ("D:\"), as for a drive without a current folder.
void CurrentFolder(int drive, std::string& s);
// The label of the volume that holds root, at most 13 characters; empty when there is none or root is not there.
void DriveVolumeLabel(std::string_view root, std::string& s);

// s := the zero-terminated text at p, empty for nullptr.
void TextFromPChar(const char* p, std::string& s);
// A new zero-terminated copy of s; nullptr for an empty s.
std::unique_ptr<char[]> NewPCharCopy(std::string_view s);
inline const char* PCharOfText(const std::string& s)
{
    return s.c_str();
}

inline char* PtrAdvance(char* p, int64_t n)
{
    return p + n;
}
inline const char* PtrAdvance(const char* p, int64_t n)
{
    return p + n;
}
// Overlapping ranges are allowed.
inline void PtrMove(void* dest, const void* src, int64_t n)
{
    if (n > 0)
        std::memmove(dest, src, static_cast<size_t>(n));
}

} // namespace zip
