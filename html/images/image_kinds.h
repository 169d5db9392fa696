#pragma once
// Image kinds by their first bytes, and whether a PNG's colour key applies.
#include "platform/core/streams.h"

#include <cstdint>
#include <string_view>

namespace html {

enum TImageKind : uint8_t {
    ikUnknown = 0,
    ikBmp = 1,
    ikGif87 = 2,
    ikGif89 = 3,
    ikPng = 4,
    ikJpeg = 5,
};

// A signature counts only when all its bytes are there: "GIF8" and one more byte for the two GIF kinds.
TImageKind SniffImageKind(std::string_view data);
uint32_t SwapEndian32(uint32_t value);
// True when a truecolour or palette PNG has a tRNS chunk before its image data. The position is kept.
bool PngHasTransparency(plat::TStream& stream);

} // namespace html
