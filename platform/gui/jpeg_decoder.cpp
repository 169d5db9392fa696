// JPEG through libjpeg. libjpeg reports errors through error_exit, which longjmps back here; the frames it leaves
// hold nothing that needs a destructor.
#include "platform/gui/image_decoders.h"

#include <QImage>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace plat {

namespace {

struct ErrorManager
{
    // Has to stay the first member: libjpeg only knows the address of pub, and ExitByJump casts
    // that address back to the whole struct to find jump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so control goes back to the setjmp in Run, which
// then sees the value 1.
void ExitByJump(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Replaces the default output to stderr. libjpeg carries on after a mere warning, so a damaged
// picture can still decode and make Run return true.
void Silent(j_common_ptr) {}

struct Output
{
    int width = 0;
    int height = 0;
    bool grayscale = false;
    int components = 0;              // 1 (grey or palette index) or 3
    std::vector<unsigned char> rows; // width * components per row
    // Entry i is the colour of index i. Stays empty for RGB output and for a grey source, whose
    // samples are brightness values.
    std::vector<TPaletteEntry> colormap;
};

// headerOnly: stop after the header. eightBit/palette as TJpegImage asks.
bool Run(std::string_view data, bool headerOnly, bool eightBit, const std::vector<TPaletteEntry>* palette, Output* out)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ExitByJump;
    errors.pub.output_message = Silent;
    // Set before the first libjpeg call that can fail. Every later error lands here, and
    // destroying cinfo also frees what libjpeg allocated, the palette map included. out may be
    // partly filled by then, so callers drop it when the result is false.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    // TRUE makes a stream that holds only tables and no image an error.
    jpeg_read_header(&cinfo, TRUE);
    out->width = static_cast<int>(cinfo.image_width);
    out->height = static_cast<int>(cinfo.image_height);
    out->grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // Checked before jpeg_start_decompress and the resize of rows, so an oversized picture is
    // refused on its header alone.
    const bool fits = out->width > 0 && out->height > 0 && WithinImageBudget(out->width, out->height);
    if (headerOnly || !fits) {
        jpeg_destroy_decompress(&cinfo);
        return headerOnly && fits;
    }
    // A grey source skips all this and keeps libjpeg's default output of one grey byte per pixel,
    // even when eightBit is set; a given palette is then not used.
    if (!out->grayscale) {
        cinfo.out_color_space = JCS_RGB;
        if (eightBit) {
            cinfo.quantize_colors = TRUE;
            cinfo.dither_mode = JDITHER_FS;
            if (palette && !palette->empty()) {
                // An index is one byte, so entries past the first 256 could not be reached.
                const int n = static_cast<int>(std::min<size_t>(palette->size(), 256));
                // libjpeg wants the map as three rows, one per colour component, each n long. It
                // lives in the image pool, so nothing here frees it by itself.
                JSAMPARRAY map = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, n, 3);
                for (int i = 0; i < n; ++i) {
                    map[0][i] = (*palette)[i].peRed;
                    map[1][i] = (*palette)[i].peGreen;
                    map[2][i] = (*palette)[i].peBlue;
                }
                cinfo.colormap = map;
                cinfo.actual_number_of_colors = n;
            } else
                cinfo.desired_number_of_colors = 256;
        }
    }
    jpeg_start_decompress(&cinfo);
    // Only known after jpeg_start_decompress: 1 for grey or quantized output, 3 for RGB.
    out->components = static_cast<int>(cinfo.output_components);
    if (cinfo.quantize_colors && cinfo.colormap) {
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
            out->colormap.push_back({cinfo.colormap[0][i], cinfo.colormap[1][i], cinfo.colormap[2][i], 0});
    }
    // Rows are packed without padding. An RGB picture 10 wide and 4 high has 30 bytes per row and
    // 120 in all, and row 3 starts at byte 90.
    const size_t rowBytes = size_t(cinfo.output_width) * out->components;
    out->rows.resize(rowBytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->rows.data() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

bool TJpegImage::LoadFromData(std::string_view data)
{
    Output header;
    // Only the header is decoded here, so damage further on shows up later, when Bitmap() decodes
    // the rest. On failure the object keeps its former data and size.
    if (!Run(data, true, false, nullptr, &header))
        return false;
    data_.assign(data);
    width_ = header.width;
    height_ = header.height;
    grayscale_ = header.grayscale;
    return true;
}

std::unique_ptr<TBitmap> TJpegImage::Bitmap() const
{
    if (data_.empty())
        return nullptr;
    const bool eightBit = format_ == jf8Bit;
    Output out;
    if (!Run(data_, false, eightBit, &palette_, &out))
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>(out.width, out.height);
    QImage& image = bitmap->Image();
    std::vector<QRgb> table;
    // One-byte pixels are looked up in table. Without a colormap they are grey levels, so a ramp
    // of 256 greys stands in, and it also serves as the bitmap's palette below.
    if (out.components == 1) {
        if (out.colormap.empty())
            for (int i = 0; i < 256; ++i)
                out.colormap.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
        for (const TPaletteEntry& e : out.colormap)
            table.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
    }
    for (int y = 0; y < out.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned char* in = out.rows.data() + size_t(y) * out.width * out.components;
        for (int x = 0; x < out.width; ++x)
            line[x] = out.components == 1 ? table[in[x]] : qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
    }
    // Grey pixels count as 8 bit only when jf8Bit was asked for; otherwise they are marked 24 bit
    // like RGB ones. The colormap can be moved away now because table already holds its colours.
    if (out.components == 1 && eightBit) {
        bitmap->SetPixelFormat(pf8bit);
        bitmap->SetPalette(std::move(out.colormap));
    } else
        bitmap->SetPixelFormat(pf24bit);
    return bitmap;
}

} // namespace plat
