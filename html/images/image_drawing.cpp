#include "html/images/image_drawing.h"

#include "html/images/dib.h"
#include "html/images/shared_graphics.h"

#include <optional>

namespace html {

namespace {

// Rectangles gathered before they are joined to the region: large masks cost a few big unions, not many small.
constexpr size_t RectBatch = 2000;

void JoinBatch(std::vector<plat::TRect>& batch, const plat::XFORM& transform, std::unique_ptr<plat::TRegion>& result)
{
    if (batch.empty())
        return;
    plat::TRegion part;
    if (plat::ExtCreateRegion(&transform, batch, part)) {
        if (!result)
            result = std::make_unique<plat::TRegion>(std::move(part));
        else
            plat::CombineRgn(*result, *result, part, plat::RGN_OR);
    }
    batch.clear();
}

// A plain copy of rows top .. top + height - 1 of bitmap.
std::unique_ptr<plat::TBitmap> CutRows(plat::TBitmap& bitmap, int top, int height)
{
    auto rows = std::make_unique<plat::TBitmap>(bitmap.Width(), height);
    plat::BitBlt(rows->Canvas(), 0, 0, bitmap.Width(), height, bitmap.Canvas(), 0, top, plat::SRCCOPY);
    return rows;
}

} // namespace

void BlitMaskedGif(plat::TCanvas& dc, const plat::TBitmap& image, plat::TBitmap& mask, int x, int y, int w, int h)
{
    plat::TBitmap copy;
    copy.Assign(image);
    if (copy.Empty() || mask.Empty())
        return;
    // A bitmap compatible with a monochrome device has one plane of one bit: masks cannot be shown there.
    if (plat::GetDeviceCaps(dc, plat::BITSPIXEL) * plat::GetDeviceCaps(dc, plat::PLANES) == 1)
        return;
    const int cw = copy.Width(), ch = copy.Height();
    plat::TBitmap inverted(mask.Width(), mask.Height());
    inverted.SetPixelFormat(plat::pf1bit);
    plat::BitBlt(inverted.Canvas(), 0, 0, mask.Width(), mask.Height(), mask.Canvas(), 0, 0, plat::NOTSRCCOPY);

    const plat::TColor oldBk = plat::SetBkColor(dc, plat::clWhite);
    const plat::TColor oldText = plat::SetTextColor(dc, plat::clBlack);
    // Opaque pixels go black on the destination, transparent ones stay.
    plat::StretchBlt(dc, x, y, w, h, mask.Canvas(), 0, 0, mask.Width(), mask.Height(), plat::SRCAND);
    // The picture's transparent pixels go black, so that ORing it leaves the destination there.
    plat::BitBlt(copy.Canvas(), 0, 0, cw, ch, inverted.Canvas(), 0, 0, plat::SRCAND);
    plat::StretchBlt(dc, x, y, w, h, copy.Canvas(), 0, 0, cw, ch, plat::SRCPAINT);
    plat::SetBkColor(dc, oldBk);
    plat::SetTextColor(dc, oldText);
}

void StretchDibDraw(plat::TCanvas& canvas, int x, int y, int w, int h, const plat::TBitmap* bitmap)
{
    if (!bitmap || bitmap->Empty())
        return;
    try {
        TDib dib(*bitmap, SharedPalette.get());
        const plat::BITMAPINFOHEADER& header = dib.Info();
        plat::StretchDIBits(canvas, x, y, w, h, 0, 0, header.biWidth, header.biHeight, dib.Bits, header, dib.Colors(),
                            plat::SRCCOPY);
    } catch (...) {
        // The printer's drawing swallows every error and draws nothing.
    }
}

std::unique_ptr<plat::TRegion> OpaqueRegion(const plat::TBitmap& bitmap, const plat::XFORM& transform,
                                            plat::TColor color)
{
    if (bitmap.Empty())
        return nullptr;
    const int width = bitmap.Width(), height = bitmap.Height();
    // Top-down 32-bit rows: B, G, R, unused.
    plat::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (plat::GetDIBits(bitmap, nullptr, pixels.data(), header, nullptr) == 0)
        return nullptr;
    const uint32_t key = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);

    std::unique_ptr<plat::TRegion> result;
    std::vector<plat::TRect> batch;
    batch.reserve(RectBatch);
    for (int row = 0; row < height; ++row) {
        const uint32_t* line = pixels.data() + static_cast<size_t>(row) * width;
        int x = 0;
        while (x < width) {
            while (x < width && (line[x] & 0xFFFFFFu) == key)
                ++x;
            if (x == width)
                break;
            const int left = x;
            while (x < width && (line[x] & 0xFFFFFFu) != key)
                ++x;
            batch.push_back({left, row, x, row + 1});
            if (batch.size() == RectBatch)
                JoinBatch(batch, transform, result);
        }
    }
    JoinBatch(batch, transform, result);
    if (result && result->IsEmpty())
        result.reset();
    return result;
}

void StretchMaskedDraw(plat::TCanvas& canvas, int x, int y, int w, int h, plat::TBitmap& image, plat::TBitmap& mask,
                       int sourceY, int sourceHeight)
{
    if (image.Empty() || sourceHeight <= 0 || image.Width() == 0)
        return;
    try {
        // The rows are always a copy: whitening the transparent pixels in place would change a picture the image
        // cache shares with drawings that show it without its mask.
        std::unique_ptr<plat::TBitmap> rows = CutRows(image, sourceY, sourceHeight);
        std::unique_ptr<plat::TBitmap> maskRows;
        plat::TBitmap* rowMask = &mask;
        if (sourceHeight != image.Height()) {
            maskRows = CutRows(mask, sourceY, sourceHeight);
            rowMask = maskRows.get();
        }
        // Transparent pixels become white, which the clip region leaves out anyway.
        plat::BitBlt(rows->Canvas(), 0, 0, rows->Width(), sourceHeight, rowMask->Canvas(), 0, 0, plat::SRCPAINT);

        // Viewport over window extent: our canvases have no mapping modes, logical units are device units.
        const double fx = 1.0, fy = 1.0;
        plat::XFORM transform;
        transform.eM11 = static_cast<float>(double(w) / image.Width() * fx);
        transform.eM22 = static_cast<float>(double(h) / sourceHeight * fy);
        transform.eDx = static_cast<float>(x * fx);
        transform.eDy = static_cast<float>(y * fy);
        std::unique_ptr<plat::TRegion> region = OpaqueRegion(*rowMask, transform, plat::clWhite);
        if (!region)
            return;

        std::optional<plat::TRegion> oldClip;
        if (const plat::TRegion* clip = canvas.ClipRegion()) {
            oldClip = *clip;
            plat::CombineRgn(*region, *region, *clip, plat::RGN_AND);
        }
        plat::SelectClipRgn(canvas, region.get());
        try {
            TDib dib(*rows, SharedPalette.get());
            const plat::BITMAPINFOHEADER& header = dib.Info();
            plat::StretchDIBits(canvas, x, y, w, h, 0, 0, header.biWidth, header.biHeight, dib.Bits, header,
                                dib.Colors(), plat::SRCCOPY);
        } catch (...) {
            plat::SelectClipRgn(canvas, oldClip ? &*oldClip : nullptr);
            throw;
        }
        plat::SelectClipRgn(canvas, oldClip ? &*oldClip : nullptr);
    } catch (...) {
        // The printer's drawing swallows every error and draws nothing.
    }
}

} // namespace html
