#pragma once
// Turning image data into bitmaps that suit the display, and transparency masks. The loaders answer every decoding
// problem with nullptr and raise nothing.
#include "platform/core/streams.h"
#include "platform/gui/bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace html {

// Transparency kinds.
inline constexpr uint8_t NotTransp = 0;
inline constexpr uint8_t LLCorner = 1; // the colour of the lower-left pixel
inline constexpr uint8_t TrGif = 2;    // a colour the host gives
inline constexpr uint8_t TrPng = 3;    // entry 0 of the decoded palette

// Decodes a BMP, PNG or JPEG memory stream (GIF goes to the GIF reader). transparency comes in as the kind asked
// for and goes out as the kind that applies; mask receives the mask or nullptr.
std::unique_ptr<plat::TBitmap> LoadBitmapFromStream(plat::TStream* stream, uint8_t& transparency,
                                                    std::unique_ptr<plat::TBitmap>& mask);
std::unique_ptr<plat::TBitmap> LoadBitmapFromFile(const std::string& fileName, uint8_t& transparency,
                                                  std::unique_ptr<plat::TBitmap>& mask);

// A monochrome mask (white = transparent) of color, or of the lower-left pixel's colour without useColor.
std::unique_ptr<plat::TBitmap> MakeTransparencyMask(plat::TBitmap& bitmap, bool useColor, plat::TColor color);

// The bitmap in a form that suits ScreenDepth; the argument may be freed and replaced.
std::unique_ptr<plat::TBitmap> FitToDisplayDepth(std::unique_ptr<plat::TBitmap> bitmap);
// A device bitmap rebuilt through its device-independent form and SharedPalette; the argument is freed. Passes on
// the out-of-memory error.
std::unique_ptr<plat::TBitmap> RebuildWithPalette(std::unique_ptr<plat::TBitmap> bitmap);

} // namespace html
