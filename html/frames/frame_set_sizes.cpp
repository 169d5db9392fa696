#include "html/frames/frame_set_sizes.h"

#include "platform/core/strings.h"

#include <algorithm>
#include <limits>

namespace html {

namespace {

constexpr char EndOfValue = '\r'; // what the reader sees past the end; a CR in the value ends it too

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// MulDiv for a divisor that can be 0: nothing then, and never below 0.
int32_t Share(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return 0;
    return std::max(0, plat::MulDiv(a, b, c));
}

} // namespace

std::vector<int32_t> ReadSizeCodes(std::string_view value)
{
    size_t pos = 0;
    auto ch = [&] { return pos < value.size() ? value[pos] : EndOfValue; };
    auto atEntryEnd = [](char c) { return c == ',' || c == EndOfValue; };

    std::vector<int32_t> codes;
    while (true) {
        // Whatever stands before the number or star is passed over.
        while (!IsDigit(ch()) && ch() != '*' && !atEntryEnd(ch()))
            ++pos;
        if (IsDigit(ch())) {
            int64_t n = 0;
            for (int digits = 0; digits < 20 && IsDigit(ch()); ++digits, ++pos)
                n = std::min<int64_t>(n * 10 + (ch() - '0'), std::numeric_limits<int32_t>::max());
            n = std::max<int64_t>(1, n);
            // A decimal point and what follows it count for nothing.
            while (ch() != '%' && ch() != '*' && !atEntryEnd(ch()))
                ++pos;
            if (ch() == '*') {
                codes.push_back(static_cast<int32_t>(-std::min<int64_t>(MaxStarWeight, n)));
                ++pos;
            } else if (ch() == '%') {
                codes.push_back(static_cast<int32_t>(-std::min<int64_t>(MaxPercentCode, n + 100)));
                ++pos;
            } else
                codes.push_back(static_cast<int32_t>(std::min<int64_t>(n, MaxPixelCode)));
        } else {
            // A star alone, or nothing at all, is one star.
            codes.push_back(-1);
            if (ch() == '*')
                ++pos;
        }
        while (!atEntryEnd(ch()))
            ++pos;
        if (ch() == EndOfValue)
            break;
        ++pos;
        if (codes.size() >= static_cast<size_t>(MaxDimensions))
            break;
    }
    return codes;
}

std::vector<int32_t> SharesOfCodes(const std::vector<int32_t>& codes, int32_t total)
{
    total = std::max(0, total);
    int32_t pixels = 0, percent = 0, stars = 0;
    for (const int32_t code : codes) {
        if (code >= 0)
            pixels += code;
        else if (code < -MaxStarWeight)
            percent += -code - 100;
        else
            stars += -code;
    }

    std::vector<int32_t> sizes(codes.size(), 0);
    const int32_t rest = total - pixels;
    if (rest > 0) {
        const int32_t percentPixels = std::min(rest, Share(total, percent, 100));
        // What the division leaves over goes to nobody.
        const int32_t starUnit = stars > 0 ? (rest - percentPixels) / stars : 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            const int32_t code = codes[i];
            if (code >= 0)
                sizes[i] = code;
            else if (code < -MaxStarWeight)
                sizes[i] = Share(-code - 100, percentPixels, percent);
            else
                sizes[i] = -code * starUnit;
        }
    } else {
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] >= 0)
                sizes[i] = Share(codes[i], total, pixels);
    }
    return sizes;
}

std::vector<int32_t> ScaleSizes(const std::vector<int32_t>& sizes, int32_t totalSize, int32_t extent)
{
    std::vector<int32_t> scaled(sizes.size(), 0);
    extent = std::max(0, extent);
    for (size_t i = 0; i < sizes.size(); ++i)
        scaled[i] = Share(sizes[i], extent, totalSize);
    return scaled;
}

} // namespace html
