#pragma once
// Graphics the whole engine shares, made once at start-up: the screen's colour depth class, the 256-colour palette
// for 8-bit screens, the placeholder bitmaps, the five screen cursors and the stream that means "image later".
#include "platform/core/streams.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/cursors.h"
#include "platform/gui/palette.h"

#include <cstdint>
#include <memory>

namespace html {

// 4 (4 bits per pixel or fewer), 8 (5 to 8) or 24 (more).
inline uint8_t ScreenDepth = 24;
// Made only when ScreenDepth is 8.
inline std::unique_ptr<plat::TPalette> SharedPalette;
// 16 x 16: drawn in an image's box while images are off or not loaded yet.
inline std::unique_ptr<plat::TBitmap> NoImageBitmap;
// 16 x 16, with its mask (white = transparent): drawn for an image that failed to load.
inline std::unique_ptr<plat::TBitmap> BrokenImageBitmap;
inline std::unique_ptr<plat::TBitmap> BrokenImageMask;
// An image request answered with this very stream will get its data later.
inline std::unique_ptr<plat::TMemoryStream> PendingImageStream;

// Slots of the screen's cursor list the engine fills.
inline constexpr int crHandCursor = 1;
inline constexpr int crIBeamCursor = 2;
inline constexpr int crUpDownCursor = 3;
inline constexpr int crUpOnlyCursor = 4;
inline constexpr int crDownOnlyCursor = 5;

// The palette of 256: the device's static colours at 0..9 and 246..255, a 6 x 6 x 6 cube without white at 10..224
// (blue slowest, red fastest), 21 greys at 225..245.
std::unique_ptr<plat::TPalette> BuildSharedPalette(plat::TCanvas& dc);
// A copy of palette (up to 256 entries); none above 8 bits per pixel, or for no palette or an empty one.
std::unique_ptr<plat::TPalette> ClonePalette(const plat::TPalette* palette);

// Start-up of the shared graphics on the screen (or on dc, whose colour depth counts as the screen's).
void InitSharedGraphics();
void InitSharedGraphics(plat::TCanvas& dc);
// Frees the palette, the bitmaps and the pending stream; the cursors stay with the screen's list.
void FreeSharedGraphics();

// Our own artwork for the shared bitmaps and for the link and text cursors (the panning arrows are the cursor
// list's own pictures).
std::unique_ptr<plat::TBitmap> MakeNoImageBitmap();
std::unique_ptr<plat::TBitmap> MakeBrokenImageBitmap();
std::unique_ptr<plat::TBitmap> MakeBrokenImageMask();
plat::TCursorPicture MakeHandCursor();
plat::TCursorPicture MakeIBeamCursor();

} // namespace html
