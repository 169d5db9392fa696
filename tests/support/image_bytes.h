#pragma once
// Image files built by tests: PNG chunk by chunk (stored deflate, so every byte is known), BMP and GIF by hand,
// JPEG through Qt's writer.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Rgb
{
    uint8_t r = 0, g = 0, b = 0;
};

// One chunk with its length and CRC; length overrides the length field when given (the data stays as it is).
std::string PngChunk(const std::string& type, const std::string& data, int64_t length = -1);
std::string PngIhdr(int width, int height, int bitDepth, int colorType);
// A zlib stream holding raw in stored blocks.
std::string ZlibStored(const std::string& raw);
// The signature followed by the chunks.
std::string PngFile(const std::vector<std::string>& chunks);
// Ready images, 8 bits per sample, filter 0 on every row.
std::string PngRgb(int width, int height, const std::vector<Rgb>& pixels, const Rgb* transparent = nullptr);
std::string PngPalette(int width, int height, const std::vector<Rgb>& palette, const std::vector<uint8_t>& indices,
                       const std::vector<uint8_t>& alpha = {});

// Bottom-up BMP with a 40-byte info header: 1, 4 or 8 bits through the palette (indices), or 24 bits (pixels).
std::string BmpIndexed(int width, int height, int bitCount, const std::vector<Rgb>& palette,
                       const std::vector<uint8_t>& indices);
std::string Bmp24(int width, int height, const std::vector<Rgb>& pixels);

// A GIF of up to 4 colours; each frame lists width * height indices; transparent is an index or -1. Frames after
// the first make it animated (delay in hundredths of a second).
std::string Gif(int width, int height, const std::vector<Rgb>& palette, const std::vector<std::vector<uint8_t>>& frames,
                int transparent = -1, int delay = 10, bool gif89 = true);

// A JPEG at quality 100: the left half `left`, the right half `right`; greyscale files hold one component.
std::string Jpeg(int width, int height, Rgb left, Rgb right, bool greyscale = false);

} // namespace testing_support
