/*
 * Stateless helpers: rounded percentages, heads and tails of strings, repair of packed MS-DOS
 * date-times, and file, folder and volume queries that mostly pass straight to the platform layer.
 * Both percentage functions reject a whole below 1 and then share one 128-bit calculation,
 * narrowing its result at the end. The volume label is found by matching device numbers against
 * the system's label directory, and its escaped name is decoded before it is cut to length.
 */
#include "zip/component/file_routines.h"

#include "platform/core/files.h"

#include <algorithm>
#include <dirent.h>
#include <limits>
#include <sys/stat.h>

namespace zip {

namespace {

// num / den rounded to the nearest integer, halves to even; den > 0.
__int128 DivideHalfEven(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    // Division truncates toward zero, so a negative num leaves a negative remainder: -5 / 2 gives
    // q = -2, r = -1, which becomes q = -3, r = 1. The tie then meets an odd q and rounds up to
    // the even -2.
    if (r < 0) { // make q the floor and r non-negative
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0))
        q += 1;
    return q;
}

// The caller guarantees whole > 0. The product is formed in 128 bits, so it cannot overflow even
// for 64-bit arguments; only the upper end is capped here.
__int128 Percent(__int128 whole, __int128 part)
{
    return std::min<__int128>(DivideHalfEven(part * 100, whole), 100);
}

// udev writes unsafe bytes of a label as "\xNN".
std::string DecodeLabel(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // An escape needs all four characters and two valid hex digits, otherwise the backslash is
        // copied as it stands. "My\x20Disk" becomes "My Disk"; i moves on by 3 here and by 1 in
        // the loop header.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            auto hex = [](char c) {
                return c >= '0' && c <= '9'   ? c - '0'
                       : c >= 'a' && c <= 'f' ? c - 'a' + 10
                       : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
            };
            int hi = hex(name[i + 2]), lo = hex(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

} // namespace

int32_t LesserInt(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t GreaterInt(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

int32_t PercentOfWhole(int32_t whole, int32_t part)
{
    // Also keeps the divisor positive, as the rounding requires. With whole = 8, part = 1 gives
    // 12.5 and so 12, part = 3 gives 37.5 and so 38.
    if (whole < 1)
        return 0;
    return static_cast<int32_t>(
        std::max<__int128>(Percent(whole, part), std::numeric_limits<int32_t>::min())); // part * 100 may not fit
}

int64_t PercentOfWhole64(int64_t whole, int64_t part)
{
    if (whole <= 0)
        return 0;
    return static_cast<int64_t>(std::max<__int128>(Percent(whole, part), std::numeric_limits<int64_t>::min()));
}

std::string& BackslashSeparators(std::string& name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::string TailChars(std::string_view s, int n)
{
    // Must come before the cast, which would turn a negative n into a huge count.
    if (n <= 0)
        return {};
    if (static_cast<size_t>(n) >= s.size())
        return std::string(s);
    return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

std::string HeadChars(std::string_view s, int n)
{
    if (n <= 0)
        return {};
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

uint32_t ClampDosDateTime(uint32_t dosDateTime)
{
    // The fields of the date and the time.
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t date = dosDateTime >> 16;
    if (DosDateTimeInRange(dosDateTime))
        return dosDateTime;
    uint32_t hour = time >> 11, minute = (time >> 5) & 0x3F, second = 2 * (time & 0x1F);
    uint32_t year = 1980 + (date >> 9), month = (date >> 5) & 0x0F, day = date & 0x1F;

    // Each forced into its range.
    bool clamped = false;
    auto clamp = [&clamped](uint32_t& v, uint32_t lo, uint32_t hi) {
        uint32_t c = std::clamp(v, lo, hi);
        clamped = clamped || c != v;
        v = c;
    };
    clamp(hour, 0, 23);
    clamp(minute, 0, 59);
    // Seconds are stored halved, so a stored 30 means 60, is forced to 59 and goes back as 29.
    clamp(second, 0, 59);
    clamp(year, 1980, 2099);
    clamp(month, 1, 12);
    // The day is not checked against the month, so 31 February passes through.
    clamp(day, 1, 31);

    // A valid value comes back as it was, bit for bit.
    if (!clamped)
        return dosDateTime;
    const uint32_t newTime = (hour << 11) | (minute << 5) | (second / 2);
    const uint32_t newDate = ((year - 1980) << 9) | (month << 5) | day;
    return (newDate << 16) | newTime;
}

bool MakeFolderPath(std::string_view path)
{
    return plat::ForceDirectories(path);
}

bool FileIsThere(std::string_view name)
{
    return plat::FileExists(name);
}

bool FolderIsThere(std::string_view name)
{
    return plat::DirectoryExists(name);
}

void CurrentFolder(int drive, std::string& s)
{
    if (drive == 0)
        s = plat::GetCurrentDir();
    else
        s = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
}

void DriveVolumeLabel(std::string_view root, std::string& s)
{
    // Cleared first, so that each early return leaves an empty label; root must therefore not be a
    // view of s.
    s.clear();
    const std::string path = plat::ResolveDiskPath(root);
    struct stat target;
    if (path.empty() || ::stat(path.c_str(), &target) != 0)
        return;
    const std::string labels = "/dev/disk/by-label/";
    DIR* dir = ::opendir(labels.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        struct stat device;
        if (entry->d_name[0] == '.' || ::stat((labels + entry->d_name).c_str(), &device) != 0)
            continue;
        // stat follows the links in this directory to the device nodes, so the number a node
        // stands for (st_rdev) is compared with the device that holds root (st_dev).
        if (S_ISBLK(device.st_mode) && device.st_rdev == target.st_dev) {
            s = DecodeLabel(entry->d_name).substr(0, 13); // labels are kept to 13 characters, a 14-byte field with its NUL
            break;
        }
    }
    ::closedir(dir);
}

void TextFromPChar(const char* p, std::string& s)
{
    if (p)
        s = p;
    else
        s.clear();
}

std::unique_ptr<char[]> NewPCharCopy(std::string_view s)
{
    // TextFromPChar turns this nullptr back into an empty string.
    if (s.empty())
        return nullptr;
    auto copy = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(copy.get(), s.data(), s.size());
    copy[s.size()] = '\0';
    return copy;
}

} // namespace zip
