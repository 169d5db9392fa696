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

// An MS-DOS date-time (date in the high word) with every field forced into its valid range: hour 0-23, minute
// and second 0-59, year 1980-2099, month 1-12, day 1-31. A value with nothing out of range comes back unchanged.
uint32_t SaneDosDateTime(uint32_t dosDateTime);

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
