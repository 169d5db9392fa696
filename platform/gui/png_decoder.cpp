// PNG through libpng. libpng reports errors by longjmp, so the decoding frame holds nothing that needs a destructor;
// everything it fills lives in the caller's frame.
#include "platform/gui/image_decoders.h"

#include <QImage>

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace plat {

namespace {

struct MemoryInput
{
    const unsigned char* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    // The subtraction cannot wrap since pos never exceeds size, whereas pos + count could.
    // png_error does not return: it goes through QuietError to the setjmp in DecodeRows.
    if (count > in->size - in->pos)
        png_error(png, "read past end");
    std::memcpy(out, in->data + in->pos, count);
    in->pos += count;
}

// Passed so that libpng does not print warnings to stderr by itself.
void IgnoreWarning(png_structp, png_const_charp) {}

// A broken file is an ordinary answer here: back to the decoding frame without a message.
[[noreturn]] void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// What survives of the file once libpng's structures are destroyed: pixels as plain RGB, plus the
// original colour type, depth and transparency that choose the bitmap's format and palette.
struct Decoded
{
    int width = 0;
    int height = 0;
    int colorType = 0;
    int bitDepth = 0;
    std::vector<png_byte> rgb; // 3 bytes per pixel
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    bool hasTransparentColor = false;
    png_color transparentColor{};
};

// Deflate expands at most about 1032 to 1: a file cannot hold more rows than that, whatever its header says.
constexpr uint64_t MaxExpansion = 1032;

// Fills out and rows, or returns false with them partly filled, so the caller must drop them on
// failure. The setjmp has to come before the first read, because a libpng error from there on
// lands in it a second time and returns false.
bool DecodeRows(png_structp png, png_infop info, MemoryInput* input, Decoded* out, std::vector<png_bytep>* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, input, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // Checked before rgb is sized from the header. Dividing by 8 assumes the smallest pixel, 1
    // bit: 1000 x 1000 pixels need 125000 bytes unpacked, so a file under 122 bytes is refused.
    if (width == 0 || height == 0 || !WithinImageBudget(width, height) ||
        uint64_t(width) * height / 8 > uint64_t(input->size) * MaxExpansion)
        return false;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->colorType = colorType;
    out->bitDepth = bitDepth;

    png_colorp palette = nullptr;
    int paletteSize = 0;
    // The pointer belongs to info, which DecodePng destroys before it uses the palette, so the
    // entries are copied.
    if (png_get_PLTE(png, info, &palette, &paletteSize) && palette)
        out->palette.assign(palette, palette + paletteSize);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p transColor = nullptr;
    if (png_get_tRNS(png, info, &alpha, &alphaCount, &transColor)) {
        if (colorType == PNG_COLOR_TYPE_PALETTE && alpha)
            out->paletteAlpha.assign(alpha, alpha + alphaCount);
        else if (colorType == PNG_COLOR_TYPE_RGB && transColor) {
            // transparentColor must match pixels that png_set_strip_16 cuts to their high byte:
            // 0xAB12 becomes 0xAB.
            const int shift = bitDepth == 16 ? 8 : 0;
            out->hasTransparentColor = true;
            out->transparentColor = {static_cast<png_byte>(transColor->red >> shift),
                                     static_cast<png_byte>(transColor->green >> shift),
                                     static_cast<png_byte>(transColor->blue >> shift)};
        }
    }

    // Everything becomes 8-bit RGB without alpha; tRNS stays a chunk, not an alpha channel.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    // Scales the samples to the full range, so a 4-bit 5 becomes 85.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Expanding a palette also turns tRNS into alpha, which goes again here.
    if ((colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // From here png_get_rowbytes reports the converted row; the check below makes sure that it is
    // the 3 bytes per pixel the buffer is laid out for, since png_read_image writes without
    // knowing its size.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 3)
        return false;

    out->rgb.resize(size_t(width) * height * 3);
    // rows points into rgb, which must not be resized again before the image is read.
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = out->rgb.data() + size_t(y) * width * 3;
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so a file cut off after its pixels fails as well.
    png_read_end(png, nullptr);
    return true;
}

TPixelFormat PaletteFormat(int bitDepth)
{
    // PNG's 2-bit palettes have no format of their own here and take pf4bit.
    return bitDepth == 1 ? pf1bit : bitDepth <= 4 ? pf4bit : pf8bit;
}

} // namespace

std::unique_ptr<TBitmap> DecodePng(std::string_view data)
{
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    MemoryInput input{reinterpret_cast<const unsigned char*>(data.data()), data.size(), 0};
    Decoded decoded;
    std::vector<png_bytep> rows;
    const bool ok = DecodeRows(png, info, &input, &decoded, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return nullptr;

    auto bitmap = std::make_unique<TBitmap>(decoded.width, decoded.height);
    QImage& image = bitmap->Image();
    for (int y = 0; y < decoded.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const png_byte* in = decoded.rgb.data() + size_t(y) * decoded.width * 3;
        for (int x = 0; x < decoded.width; ++x)
            line[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
    }

    std::vector<TPaletteEntry> palette;
    switch (decoded.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
        for (const png_color& c : decoded.palette)
            palette.push_back({c.red, c.green, c.blue, 0});
        // Brings the first fully transparent entry to index 0, the place where the default case
        // below puts its transparent colour too. With alphas 255, 255, 0 entries 0 and 2 change
        // places; the pixels are already RGB, so they keep their colours.
        for (size_t i = 0; i < decoded.paletteAlpha.size() && i < palette.size(); ++i)
            if (decoded.paletteAlpha[i] == 0) {
                std::swap(palette[0], palette[i]);
                break;
            }
        bitmap->SetPixelFormat(PaletteFormat(decoded.bitDepth));
        break;
    }
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        for (int i = 0; i < 256; ++i)
            palette.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
        bitmap->SetPixelFormat(pf8bit);
        break;
    default:
        if (decoded.hasTransparentColor)
            palette.push_back(
                {decoded.transparentColor.red, decoded.transparentColor.green, decoded.transparentColor.blue, 0});
        bitmap->SetPixelFormat(pf24bit);
        break;
    }
    bitmap->SetPalette(std::move(palette));
    return bitmap;
}

} // namespace plat
