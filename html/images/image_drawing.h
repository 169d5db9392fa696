#pragma once
// Drawing images through masks and stretched through their device-independent form (the printer's way).
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/region.h"
#include "platform/gui/region_data.h"

#include <memory>

namespace html {

// Image stretched to (x, y, w, h), transparent where mask is white. Draws nothing on a monochrome device.
void BlitMaskedGif(plat::TCanvas& dc, const plat::TBitmap& image, plat::TBitmap& mask, int x, int y, int w, int h);
// The whole bitmap stretched to (x, y, w, h) through its device-independent form; nothing for nullptr. Errors are
// swallowed.
void StretchDibDraw(plat::TCanvas& canvas, int x, int y, int w, int h, const plat::TBitmap* bitmap);
// Rows sourceY .. sourceY + sourceHeight - 1 of image stretched to (x, y, w, h), only where mask is black. image
// and mask stay as they are. Errors are swallowed.
void StretchMaskedDraw(plat::TCanvas& canvas, int x, int y, int w, int h, plat::TBitmap& image, plat::TBitmap& mask,
                       int sourceY, int sourceHeight);
// The pixels not of color as one-row rectangles mapped through transform; nullptr when every pixel is color.
std::unique_ptr<plat::TRegion> OpaqueRegion(const plat::TBitmap& bitmap, const plat::XFORM& transform,
                                            plat::TColor color);

} // namespace html
