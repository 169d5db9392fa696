// BMP and GIF through Qt's readers.
#include "platform/gui/image_decoders.h"

#include "platform/gui/dib_bits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace plat {

namespace {

QByteArray Bytes(std::string_view data)
{
    return QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
}

int ReadLE16(std::string_view data, size_t offset)
{
    return static_cast<unsigned char>(data[offset]) | (static_cast<unsigned char>(data[offset + 1]) << 8);
}

int ReadLE32(std::string_view data, size_t offset)
{
    return static_cast<int>(static_cast<uint32_t>(ReadLE16(data, offset)) |
                            (static_cast<uint32_t>(ReadLE16(data, offset + 2)) << 16));
}

// What Qt's reader may allocate for one picture, a second guard behind the size budget.
constexpr int MaxImageMegabytes = 256;

// The reader composes every frame on a canvas as large as the logical screen and every frame's extent, so each
// of them must fit the budget; the walk follows the blocks only as far as the data goes.
bool GifWithinBudget(std::string_view data)
{
    if (data.size() < 13 || !WithinImageBudget(ReadLE16(data, 6), ReadLE16(data, 8)))
        return false;
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(data[at]); };
    const auto colourTable = [](unsigned char flags) { return (flags & 0x80) ? size_t(3) << ((flags & 7) + 1) : 0; };
    const auto skipSubBlocks = [&](size_t at) {
        while (at < data.size() && byte(at) != 0)
            at += size_t(byte(at)) + 1;
        return at + 1;
    };
    size_t at = 13 + colourTable(byte(10));
    while (at < data.size()) {
        const unsigned char kind = byte(at);
        if (kind == 0x21 && at + 1 < data.size())
            at = skipSubBlocks(at + 2);
        else if (kind == 0x2C && at + 10 <= data.size()) {
            const int64_t right = int64_t(ReadLE16(data, at + 1)) + ReadLE16(data, at + 5);
            const int64_t bottom = int64_t(ReadLE16(data, at + 3)) + ReadLE16(data, at + 7);
            if (!WithinImageBudget(right, bottom))
                return false;
            at = skipSubBlocks(at + 10 + colourTable(byte(at + 9)) + 1);
        } else
            break;
    }
    return true;
}

} // namespace

std::unique_ptr<TBitmap> DecodeBmp(std::string_view data)
{
    // File header (14 bytes), then the info header: its size tells the old 12-byte form from the 40-byte one.
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    const int infoSize = ReadLE16(data, 14);
    const int bitCount = infoSize == 12 ? ReadLE16(data, 24) : data.size() >= 30 ? ReadLE16(data, 28) : 0;
    // The old header holds 16-bit sizes; the newer one 32-bit, a negative height for rows stored top down.
    const int64_t width = infoSize == 12 ? ReadLE16(data, 18) : ReadLE32(data, 18);
    const int64_t height = infoSize == 12 ? ReadLE16(data, 20) : ReadLE32(data, 22);
    if (width < 0 || !WithinImageBudget(width, height < 0 ? -height : height))
        return nullptr;
    QByteArray bytes = Bytes(data);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(MaxImageMegabytes);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    // The colour table as the file orders it (Qt's reader may reorder it): after the info header, 4 bytes
    // (B, G, R, 0) an entry, or 3 in the old form; as many as the header counts, else all the bit count allows.
    std::vector<TPaletteEntry> palette;
    if (bitCount >= 1 && bitCount <= 8) {
        const size_t entrySize = infoSize == 12 ? 3 : 4;
        size_t count = size_t(1) << bitCount;
        if (infoSize >= 40 && data.size() >= 50) {
            const size_t used = ReadLE16(data, 46) | (size_t(ReadLE16(data, 48)) << 16);
            if (used > 0 && used < count)
                count = used;
        }
        for (size_t i = 0, at = 14 + size_t(infoSize); i < count && at + 3 <= data.size(); ++i, at += entrySize)
            palette.push_back({uint8_t(data[at + 2]), uint8_t(data[at + 1]), uint8_t(data[at]), 0});
    }
    bitmap->Image() = image.convertToFormat(QImage::Format_RGB32);
    bitmap->SetPixelFormat(FormatOfBitCount(bitCount));
    if (bitCount <= 8)
        bitmap->SetPalette(std::move(palette));
    return bitmap;
}

std::unique_ptr<TGifImage> TGifImage::FromData(std::string_view data)
{
    if (data.size() < 6 || data.substr(0, 4) != "GIF8" || !GifWithinBudget(data))
        return nullptr;
    QByteArray bytes = Bytes(data);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    reader.setAllocationLimit(MaxImageMegabytes);
    auto gif = std::unique_ptr<TGifImage>(new TGifImage);
    QImage frame;
    while (reader.read(&frame)) {
        TGifFrame out;
        const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
        out.Bitmap = std::make_unique<TBitmap>();
        out.Bitmap->Image() = argb.convertToFormat(QImage::Format_RGB32);
        out.Bitmap->SetPixelFormat(pf8bit);
        bool anyTransparent = false;
        QImage mask(argb.size(), QImage::Format_RGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                const bool clear = qAlpha(in[x]) == 0;
                anyTransparent |= clear;
                m[x] = clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
        }
        if (anyTransparent) {
            out.Mask = std::make_unique<TBitmap>();
            out.Mask->Image() = mask;
            out.Mask->SetPixelFormat(pf1bit);
            out.Mask->SetPalette({{0, 0, 0, 0}, {255, 255, 255, 0}});
        }
        out.DelayMs = reader.nextImageDelay();
        gif->width_ = std::max(gif->width_, argb.width());
        gif->height_ = std::max(gif->height_, argb.height());
        gif->frames_.push_back(std::move(out));
        if (!reader.supportsAnimation() || reader.imageCount() == 1)
            break;
    }
    if (gif->frames_.empty())
        return nullptr;
    gif->loopCount_ = reader.loopCount();
    return gif;
}

void TGifImage::SetCurrentFrame(int frame)
{
    current_ = std::clamp(frame, 1, FrameCount()) - 1;
}

void TGifImage::Draw(TCanvas& canvas, int x, int y, int w, int h) const
{
    const TGifFrame& frame = frames_[current_];
    if (w <= 0 || h <= 0 || frame.Bitmap->Empty())
        return;
    if (!frame.Mask) {
        canvas.StretchDraw(Rect(x, y, x + w, y + h), *frame.Bitmap);
        return;
    }
    TBitmap picture, mask;
    picture.Image() = frame.Bitmap->Image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    mask.Image() = frame.Mask->Image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    DrawMasked(canvas, x, y, picture, mask);
}

std::unique_ptr<TGifImage> TGifImage::Clone() const
{
    auto copy = std::unique_ptr<TGifImage>(new TGifImage);
    copy->width_ = width_;
    copy->height_ = height_;
    copy->loopCount_ = loopCount_;
    copy->frames_.reserve(frames_.size());
    for (const TGifFrame& frame : frames_) {
        TGifFrame out;
        out.Bitmap = std::make_unique<TBitmap>();
        out.Bitmap->Assign(*frame.Bitmap);
        if (frame.Mask) {
            out.Mask = std::make_unique<TBitmap>();
            out.Mask->Assign(*frame.Mask);
        }
        out.DelayMs = frame.DelayMs;
        copy->frames_.push_back(std::move(out));
    }
    return copy;
}

} // namespace plat
