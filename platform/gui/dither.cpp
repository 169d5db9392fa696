#include "platform/gui/image_decoders.h"

#include <QImage>

#include <unordered_map>

namespace plat {

std::unique_ptr<TBitmap> DitherToPalette(const TBitmap& bitmap, const std::vector<TPaletteEntry>& palette)
{
    if (bitmap.Empty() || palette.empty())
        return nullptr;
    const QImage source = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    const int w = source.width(), h = source.height();
    auto result = std::make_unique<TBitmap>(w, h);
    QImage& out = result->Image();
    // Floyd-Steinberg: the error of each pixel goes 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
    std::vector<int> error(size_t(w + 2) * 3 * 2, 0);
    int* current = error.data();
    int* next = error.data() + size_t(w + 2) * 3;
    std::unordered_map<uint32_t, int> nearest;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::fill(next, next + size_t(w + 2) * 3, 0);
        for (int x = 0; x < w; ++x) {
            int* e = current + (x + 1) * 3;
            const int r = std::clamp(qRed(in[x]) + e[0] / 16, 0, 255);
            const int g = std::clamp(qGreen(in[x]) + e[1] / 16, 0, 255);
            const int b = std::clamp(qBlue(in[x]) + e[2] / 16, 0, 255);
            const uint32_t key = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
            auto it = nearest.find(key);
            if (it == nearest.end())
                it = nearest.emplace(key, NearestPaletteIndex(palette, key)).first;
            const TPaletteEntry& p = palette[it->second];
            line[x] = qRgb(p.peRed, p.peGreen, p.peBlue);
            const int d[3] = {r - p.peRed, g - p.peGreen, b - p.peBlue};
            for (int c = 0; c < 3; ++c) {
                current[(x + 2) * 3 + c] += d[c] * 7;
                next[x * 3 + c] += d[c] * 3;
                next[(x + 1) * 3 + c] += d[c] * 5;
                next[(x + 2) * 3 + c] += d[c];
            }
        }
        std::swap(current, next);
    }
    result->SetPixelFormat(palette.size() <= 16 ? pf4bit : pf8bit);
    result->SetPalette(palette);
    return result;
}

std::unique_ptr<TBitmap> MaskOfColor(const TBitmap& bitmap, TColor color)
{
    if (bitmap.Empty())
        return nullptr;
    const QImage source = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    auto mask = std::make_unique<TBitmap>(source.width(), source.height());
    QImage& out = mask->Image();
    const QRgb key = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF) & 0xFFFFFFu;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* m = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            m[x] = (in[x] & 0xFFFFFFu) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    mask->SetPixelFormat(pf1bit);
    mask->SetPalette({{0, 0, 0, 0}, {255, 255, 255, 0}});
    return mask;
}

} // namespace plat
