/*
 * Turns BMP, PNG and JPEG data into bitmaps fit for the screen, with a mask where one applies. A
 * file is read into memory and handed to LoadBitmapFromStream, which picks a decoder by the first
 * bytes, makes the mask and passes the bitmap through FitToDisplayDepth. That step keeps, dithers
 * or rebuilds it. The choices depend on ScreenDepth and SharedPalette, so InitSharedGraphics has
 * to run first.
 */
#include "html/images/image_loading.h"

#include "html/images/dib.h"
#include "html/images/image_kinds.h"
#include "html/images/shared_graphics.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/gui/image_decoders.h"

namespace html {

namespace {

std::unique_ptr<plat::TBitmap> DecodeJpeg(std::string_view data)
{
    plat::TJpegImage jpeg;
    if (!jpeg.LoadFromData(data))
        return nullptr;
    // Shallow screens get 8-bit output. At depth 8 a colour picture also takes a copy of the
    // shared palette, while a greyscale one is left without it.
    if (ScreenDepth <= 8) {
        jpeg.SetPixelFormat(plat::TJpegImage::jf8Bit);
        if (ScreenDepth == 8 && !jpeg.Grayscale())
            if (auto palette = ClonePalette(SharedPalette.get()))
                jpeg.SetPalette(std::move(palette->Entries));
    } else
        jpeg.SetPixelFormat(plat::TJpegImage::jf24Bit);
    return jpeg.Bitmap();
}

} // namespace

std::unique_ptr<plat::TBitmap> LoadBitmapFromStream(plat::TStream* stream, uint8_t& transparency,
                                                    std::unique_ptr<plat::TBitmap>& mask)
{
    mask.reset();
    // A null stream fails the cast as well, so it ends at the same test.
    auto* memory = dynamic_cast<plat::TMemoryStream*>(stream);
    if (!memory || memory->Size() < 20)
        return nullptr;
    const std::string_view data = memory->View();
    const TImageKind kind = SniffImageKind(data);
    if (kind != ikBmp && kind != ikPng && kind != ikJpeg)
        return nullptr;
    try {
        std::unique_ptr<plat::TBitmap> bitmap;
        switch (kind) {
        case ikJpeg:
            transparency = NotTransp;
            bitmap = DecodeJpeg(data);
            break;
        case ikPng:
            if (PngHasTransparency(*memory))
                transparency = TrPng;
            bitmap = plat::DecodePng(data);
            break;
        default:
            bitmap = plat::DecodeBmp(data);
            break;
        }
        if (!bitmap)
            return nullptr;
        // The mask is taken before FitToDisplayDepth, since dithering may alter the colour it
        // looks for. A PNG decoded without a palette gets no mask under TrPng.
        if (transparency == LLCorner)
            mask = MakeTransparencyMask(*bitmap, false, 0);
        else if (transparency == TrPng && !bitmap->Palette().empty())
            mask = MakeTransparencyMask(*bitmap, true, plat::ColorOf(bitmap->Palette().front()));
        return FitToDisplayDepth(std::move(bitmap));
    } catch (const plat::Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<plat::TBitmap> LoadBitmapFromFile(const std::string& fileName, uint8_t& transparency,
                                                  std::unique_ptr<plat::TBitmap>& mask)
{
    // Cleared here too, so that a missing or unreadable file leaves no earlier mask behind.
    mask.reset();
    if (!plat::FileExists(fileName))
        return nullptr;
    auto stream = std::make_unique<plat::TMemoryStream>();
    try {
        stream->LoadFromFile(fileName);
    } catch (const plat::Exception&) {
        return nullptr;
    }
    return LoadBitmapFromStream(stream.get(), transparency, mask);
}

std::unique_ptr<plat::TBitmap> MakeTransparencyMask(plat::TBitmap& bitmap, bool useColor, plat::TColor color)
{
    try {
        if (bitmap.Empty())
            return nullptr;
        // Rows count from the top, so the lower-left pixel of a 16 by 16 bitmap is (0, 15).
        if (useColor)
            bitmap.SetTransparentColor(color);
        else
            bitmap.SetTransparentColor(bitmap.Canvas().Pixel(0, bitmap.Height() - 1));
        // The flag is on only while the mask is made; the error path clears it as well.
        bitmap.SetTransparent(true);
        auto mask = plat::MaskOfColor(bitmap, bitmap.TransparentColor());
        bitmap.SetTransparent(false);
        return mask;
    } catch (const plat::Exception&) {
        bitmap.SetTransparent(false);
        return nullptr;
    }
}

std::unique_ptr<plat::TBitmap> FitToDisplayDepth(std::unique_ptr<plat::TBitmap> bitmap)
{
    if (!bitmap)
        return nullptr;
    const plat::TPixelFormat format = bitmap->PixelFormat();
    // At this depth only bitmaps of up to 8 bits and device-format ones are rebuilt; others come
    // back as they are.
    if (ScreenDepth == 24) {
        const bool fewColours = format == plat::pf1bit || format == plat::pf4bit || format == plat::pf8bit;
        if (fewColours || format == plat::pfDevice)
            return RebuildWithPalette(std::move(bitmap));
        return bitmap;
    }
    if (bitmap->HandleType() == plat::bmDIB) {
        // Without a shared palette (16-colour screens) the picture goes onto the screen's own colours.
        const std::vector<plat::TPaletteEntry> target =
            SharedPalette ? SharedPalette->Entries : plat::SystemPaletteFor(ScreenDepth);
        auto dithered = plat::DitherToPalette(*bitmap, target);
        // DitherToPalette is only lent the bitmap, so the undithered picture is still there to
        // return when it gives nothing.
        return dithered ? std::move(dithered) : std::move(bitmap);
    }
    return RebuildWithPalette(std::move(bitmap));
}

std::unique_ptr<plat::TBitmap> RebuildWithPalette(std::unique_ptr<plat::TBitmap> bitmap)
{
    // MakeDeviceBitmap raises instead of returning nullptr, so result needs no test below. The
    // argument must not be null; FitToDisplayDepth checks that first.
    std::unique_ptr<plat::TBitmap> result;
    {
        TDib dib(*bitmap, SharedPalette.get());
        result = dib.MakeDeviceBitmap();
    }
    bitmap.reset();
    // ClonePalette gives a copy, so its entries can be moved out without emptying SharedPalette.
    if (ScreenDepth == 8 && result->Palette().empty())
        if (auto palette = ClonePalette(SharedPalette.get()))
            result->SetPalette(std::move(palette->Entries));
    return result;
}

} // namespace html
