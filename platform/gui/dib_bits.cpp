#include "platform/gui/dib_bits.h"

#include <QImage>

#include <cstring>
#include <unordered_map>

namespace plat {

int BitCountOfFormat(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf32bit:
        return 32;
    default:
        return 24;
    }
}

TPixelFormat FormatOfBitCount(int bits)
{
    switch (bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        return pf15bit;
    case 32:
        return pf32bit;
    default:
        return pf24bit;
    }
}

namespace {

bool ReadableHeader(const BITMAPINFOHEADER& h)
{
    const int bits = h.biBitCount;
    return h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0 &&
           (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

int TableSize(int bits)
{
    return bits <= 8 ? 1 << bits : 0;
}

std::vector<TPaletteEntry> ColourTable(const TBitmap& bitmap, const std::vector<TPaletteEntry>* selected, int bits)
{
    const size_t size = TableSize(bits);
    std::vector<TPaletteEntry> table;
    if (!bitmap.Palette().empty() && bitmap.Palette().size() <= size)
        table = bitmap.Palette();
    else if (bits == 1)
        table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    else if (selected && !selected->empty())
        table.assign(selected->begin(), selected->begin() + std::min(size, selected->size()));
    else
        table = SystemPaletteFor(bits);
    table.resize(size);
    return table;
}

// Nearest-entry lookups, remembered per colour: pictures repeat few colours.
class IndexCache
{
public:
    explicit IndexCache(const std::vector<TPaletteEntry>& table) : table_(table) {}
    int operator()(QRgb rgb)
    {
        const uint32_t key = rgb & 0xFFFFFFu;
        auto it = known_.find(key);
        if (it != known_.end())
            return it->second;
        const int index = NearestPaletteIndex(table_, RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        known_.emplace(key, index);
        return index;
    }

private:
    const std::vector<TPaletteEntry>& table_;
    std::unordered_map<uint32_t, int> known_;
};

} // namespace

bool GetObjectBitmap(const TBitmap& bitmap, BITMAP& info)
{
    if (bitmap.Empty())
        return false;
    info.bmWidth = bitmap.Width();
    info.bmHeight = bitmap.Height();
    info.bmPlanes = 1;
    info.bmBitsPixel = BitCountOfFormat(bitmap.PixelFormat());
    info.bmWidthBytes = DibRowBytes(info.bmWidth, info.bmBitsPixel);
    return true;
}

int GetDIBits(const TBitmap& bitmap, const std::vector<TPaletteEntry>* palette, void* bits,
              const BITMAPINFOHEADER& header, RGBQUAD* colors)
{
    if (!bits || bitmap.Empty() || !ReadableHeader(header))
        return 0;
    const int width = header.biWidth, height = std::abs(header.biHeight), count = header.biBitCount;
    if (width != bitmap.Width() || height != bitmap.Height())
        return 0;
    const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    std::vector<TPaletteEntry> table;
    if (count <= 8) {
        table = ColourTable(bitmap, palette, count);
        if (colors)
            for (size_t i = 0; i < table.size(); ++i)
                colors[i] = {table[i].peBlue, table[i].peGreen, table[i].peRed, 0};
    }
    IndexCache indexOf(table);
    const int rowBytes = DibRowBytes(width, count);
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const int sourceRow = header.biHeight > 0 ? height - 1 - y : y;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(sourceRow));
        uint8_t* row = out + static_cast<int64_t>(y) * rowBytes;
        std::memset(row, 0, rowBytes);
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x];
            switch (count) {
            case 1:
            case 4:
            case 8: {
                const int index = indexOf(c);
                const int bitPos = x * count;
                row[bitPos / 8] |= static_cast<uint8_t>(index << (8 - count - bitPos % 8));
                break;
            }
            case 16: {
                const uint16_t v =
                    static_cast<uint16_t>(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
                row[x * 2] = static_cast<uint8_t>(v & 0xFF);
                row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            default: {
                const int step = count / 8;
                row[x * step] = static_cast<uint8_t>(qBlue(c));
                row[x * step + 1] = static_cast<uint8_t>(qGreen(c));
                row[x * step + 2] = static_cast<uint8_t>(qRed(c));
                break;
            }
            }
        }
    }
    return height;
}

std::unique_ptr<TBitmap> DibToBitmap(const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits)
{
    if (!bits || !ReadableHeader(header) || (header.biBitCount <= 8 && !colors))
        return nullptr;
    const int width = header.biWidth, height = std::abs(header.biHeight), count = header.biBitCount;
    auto bitmap = std::make_unique<TBitmap>(width, height);
    std::vector<TPaletteEntry> table;
    std::vector<QRgb> rgbTable;
    for (int i = 0; i < TableSize(count); ++i) {
        table.push_back({colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0});
        rgbTable.push_back(qRgb(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue));
    }
    QImage& image = bitmap->Image();
    const int rowBytes = DibRowBytes(width, count);
    const auto* in = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const int targetRow = header.biHeight > 0 ? height - 1 - y : y;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(targetRow));
        const uint8_t* row = in + static_cast<int64_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            switch (count) {
            case 1:
            case 4:
            case 8: {
                const int bitPos = x * count;
                const int index = (row[bitPos / 8] >> (8 - count - bitPos % 8)) & ((1 << count) - 1);
                line[x] = rgbTable[index];
                break;
            }
            case 16: {
                const int v = row[x * 2] | (row[x * 2 + 1] << 8);
                const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                line[x] = qRgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2);
                break;
            }
            default: {
                const int step = count / 8;
                line[x] = qRgb(row[x * step + 2], row[x * step + 1], row[x * step]);
                break;
            }
            }
        }
    }
    bitmap->SetPixelFormat(FormatOfBitCount(count));
    if (count <= 8)
        bitmap->SetPalette(std::move(table));
    return bitmap;
}

std::unique_ptr<TBitmap> CreateDIBitmap(const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits)
{
    auto bitmap = DibToBitmap(header, colors, bits);
    if (bitmap) {
        bitmap->SetPixelFormat(pfDevice);
        bitmap->SetPalette({});
    }
    return bitmap;
}

int StretchDIBits(TCanvas& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFOHEADER& header, const RGBQUAD* colors, unsigned rop)
{
    auto source = DibToBitmap(header, colors, bits);
    if (!source)
        return 0;
    // Bottom-up rows count their source y from the bottom of the picture.
    const int top = header.biHeight > 0 ? source->Height() - sy - sh : sy;
    StretchBlt(dc, x, y, w, h, source->Canvas(), sx, top, sw, sh, rop);
    return sh;
}

} // namespace plat
