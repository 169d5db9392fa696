#pragma once
// The arithmetic of a frame set's ROWS and COLS: reading the size codes, sharing a length out among them, and
// scaling the shares to the length a layout has.
#include <cstdint>
#include <string_view>
#include <vector>

namespace html {

// ROWS and COLS keep at most this many codes.
inline constexpr int MaxDimensions = 20;
// A code >= 0 is pixels (at most 5000), -1 to -99 a star weight, below -99 a percentage + 100 (at most 900).
inline constexpr int32_t MaxPixelCode = 5000;
inline constexpr int32_t MaxStarWeight = 99;
inline constexpr int32_t MaxPercentCode = 1000;

// The codes of a ROWS or COLS value, one per comma-separated entry, at most MaxDimensions; an empty value is one
// star. A number too large for 32 bits counts as the largest one, so it meets the caps.
std::vector<int32_t> ReadSizeCodes(std::string_view value);
// Shares total out: pixels first, then percentages of the whole, the rest to the stars; when the pixels alone
// do not fit, they are scaled down and the others get nothing. Never negative.
std::vector<int32_t> SharesOfCodes(const std::vector<int32_t>& codes, int32_t total);
// Scales sizes that add up to totalSize to extent, each on its own (nearest pixel); 0 each when totalSize is 0.
std::vector<int32_t> ScaleSizes(const std::vector<int32_t>& sizes, int32_t totalSize, int32_t extent);

} // namespace html
