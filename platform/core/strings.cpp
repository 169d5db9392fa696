/*
 * Implements 1-based editing, trimming, case folding, comparison and number conversion on byte
 * strings. Positions arrive as 1-based ints and are checked or clamped before being shifted to
 * 0-based offsets for the standard string calls. StrToInt and StrToIntDef both rest on TryStrToInt
 * and differ only in how they answer a failure. The numeric helpers work in 64 bits or double and
 * check the range before narrowing to int.
 */
#include "platform/core/strings.h"

#include "platform/core/exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace plat {

namespace {

int Length(std::string_view s)
{
    // Capped so that a huge size cannot turn negative when it becomes an int.
    return static_cast<int>(std::min<size_t>(s.size(), std::numeric_limits<int>::max()));
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

} // namespace

std::string Copy(std::string_view s, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > Length(s))
        return {};
    // substr cuts count at the end of s, so Copy("abc", 2, 9) gives "bc".
    return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int Pos(std::string_view sub, std::string_view s)
{
    return PosEx(sub, s, 1);
}

int PosEx(std::string_view sub, std::string_view s, int offset)
{
    if (sub.empty() || offset < 1 || offset > Length(s))
        return 0;
    // The result counts from the start of s, not from offset: PosEx("a", "banana", 3) is 4.
    size_t at = s.find(sub, static_cast<size_t>(offset - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void Delete(std::string& s, int index, int count)
{
    // Unlike Copy, an index below 1 is not raised to 1; nothing is deleted.
    if (index < 1 || index > Length(s) || count <= 0)
        return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view sub, std::string& s, int index)
{
    if (index < 1)
        index = 1;
    size_t at = std::min(static_cast<size_t>(index - 1), s.size());
    s.insert(at, sub);
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    // The unsigned cast keeps bytes from 0x80 up from comparing as negative, and so as blanks,
    // where char is signed.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s)
{
    size_t b = 0;
    while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s)
{
    size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(0, e));
}

std::string IntToStr(int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars always has room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Strips blanks, then one sign, then a hexadecimal prefix, and parses the rest as an unsigned
// magnitude. value is written only on success.
bool TryStrToInt(std::string_view s, int& value)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    s = s.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Catches blank input as well as a lone sign or prefix, such as "-" or "0x".
    if (s.empty())
        return false;
    uint64_t magnitude = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // The whole rest must be digits. Parsing as unsigned also rejects a second sign, as in "--5",
    // and overflow beyond 64 bits arrives as an error code.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    // "$FFFFFFFF" gives -1. With a minus sign the ordinary limit below applies, so "-$FFFFFFFF"
    // fails.
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull) {
        // Hexadecimal may spell the full 32-bit pattern, as the class library allows.
        value = static_cast<int>(static_cast<uint32_t>(magnitude));
        return true;
    }
    // The negative side reaches one further, so "-2147483648" is accepted; it is negated in 64
    // bits because its magnitude does not fit an int.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit)
        return false;
    value = negative ? static_cast<int>(-static_cast<int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

int StrToIntDef(std::string_view s, int def)
{
    int value;
    return TryStrToInt(s, value) ? value : def;
}

int StrToInt(std::string_view s)
{
    int value;
    if (!TryStrToInt(s, value))
        throw EConvertError(FormatMessage(msg::InvalidInteger, s));
    return value;
}

char UpCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = UpCase(c);
    return out;
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

int CompareText(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Folded to upper case, as the class library does: "_" sorts after the letters.
        int ca = static_cast<unsigned char>(UpCase(a[i]));
        int cb = static_cast<unsigned char>(UpCase(b[i]));
        // Only the sign of the result has meaning; its size is the distance between the two
        // differing bytes.
        if (ca != cb)
            return ca - cb;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareStr(std::string_view a, std::string_view b)
{
    int r = a.compare(b); // char_traits<char>::compare compares as unsigned char
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Differing lengths settle the answer without looking at the bytes.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string StringOfChar(char c, int count)
{
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

int ClampToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t product = static_cast<int64_t>(a) * b;
    int64_t q = product / c;
    int64_t r = product % c;
    // Round half away from zero: compare twice the remainder with the divisor, in magnitude.
    uint64_t r2 = static_cast<uint64_t>(r < 0 ? -r : r) * 2;
    // Widened before negating, since the smallest int has no positive counterpart.
    uint64_t cm = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
    // The signs come from product and c because q may already be 0: for -1 * 1 / 2, q is 0, twice
    // the remainder is 2, and the result becomes -1.
    if (r2 >= cm)
        q += ((product < 0) != (c < 0)) ? -1 : 1;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(q);
}

int Round(double value)
{
    if (std::isnan(value))
        return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(value);
    if (r >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    // Checked before the cast, because converting a double outside the int range is undefined;
    // infinities are caught here too.
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace plat
