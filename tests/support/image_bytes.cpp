/*
 * Builds small image files in memory for tests. The PNG functions put rows into a stored zlib
 * stream, wrap it in chunks with PngChunk and join them with PngFile; the BMP functions pack
 * padded rows, bottom row first, and leave the headers to BmpOf. Gif writes a code stream that
 * compresses nothing, and Jpeg goes through Qt. Pixels and indices are read as y * width + x, so
 * callers must pass at least width * height of them.
 */
#include "image_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace testing_support {

namespace {

uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Be32(std::string& out, uint32_t v)
{
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

void Le16(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void Le32(std::string& out, uint32_t v)
{
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// The chunks in before land between IHDR and IDAT, where PNG wants PLTE and tRNS.
std::string PngOf(int width, int height, int colorType, const std::string& raw, const std::vector<std::string>& before)
{
    std::vector<std::string> chunks = {PngChunk("IHDR", PngIhdr(width, height, 8, colorType))};
    chunks.insert(chunks.end(), before.begin(), before.end());
    chunks.push_back(PngChunk("IDAT", ZlibStored(raw)));
    chunks.push_back(PngChunk("IEND", ""));
    return PngFile(chunks);
}

} // namespace

std::string PngChunk(const std::string& type, const std::string& data, int64_t length)
{
    std::string out;
    Be32(out, length >= 0 ? static_cast<uint32_t>(length) : static_cast<uint32_t>(data.size()));
    out += type + data;
    // The CRC covers type and data but not the length field, so a chunk with an overridden length
    // still carries a matching CRC.
    Be32(out, Crc32(type + data));
    return out;
}

std::string PngIhdr(int width, int height, int bitDepth, int colorType)
{
    std::string d;
    Be32(d, width);
    Be32(d, height);
    d += char(bitDepth);
    d += char(colorType);
    d += std::string(3, '\0');
    return d;
}

std::string ZlibStored(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t pos = 0;
    // The body runs once even for empty input, since a deflate stream needs a final block. A
    // stored block counts its bytes in 16 bits, so 70000 bytes become blocks of 65535 and 4465,
    // and just the last carries the final bit.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        out += char(pos + n == raw.size() ? 1 : 0);
        Le16(out, static_cast<uint32_t>(n));
        Le16(out, static_cast<uint32_t>(~n & 0xFFFF));
        out.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, which closes a zlib stream; unlike the block lengths it is stored
    // big-endian.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(out, (b << 16) | a);
    return out;
}

std::string PngFile(const std::vector<std::string>& chunks)
{
    std::string out = "\x89PNG\r\n\x1A\n";
    for (const std::string& c : chunks)
        out += c;
    return out;
}

std::string PngRgb(int width, int height, const std::vector<Rgb>& pixels, const Rgb* transparent)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[y * width + x];
            raw += char(p.r);
            raw += char(p.g);
            raw += char(p.b);
        }
    }
    std::vector<std::string> before;
    if (transparent) {
        std::string t;
        // For RGB images tRNS holds 16 bits per sample, so an 8-bit value goes in the low byte
        // behind a zero.
        for (uint8_t v : {transparent->r, transparent->g, transparent->b}) {
            t += '\0';
            t += char(v);
        }
        before.push_back(PngChunk("tRNS", t));
    }
    return PngOf(width, height, 2, raw, before);
}

std::string PngPalette(int width, int height, const std::vector<Rgb>& palette, const std::vector<uint8_t>& indices,
                       const std::vector<uint8_t>& alpha)
{
    std::string plte;
    for (const Rgb& p : palette) {
        plte += char(p.r);
        plte += char(p.g);
        plte += char(p.b);
    }
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x)
            raw += char(indices[y * width + x]);
    }
    std::vector<std::string> before = {PngChunk("PLTE", plte)};
    // alpha may be shorter than the palette; PNG takes the remaining entries as opaque.
    if (!alpha.empty())
        before.push_back(PngChunk("tRNS", std::string(alpha.begin(), alpha.end())));
    return PngOf(width, height, 3, raw, before);
}

namespace {

std::string BmpOf(int width, int height, int bitCount, const std::vector<Rgb>& palette, const std::string& rows)
{
    const uint32_t tableBytes = static_cast<uint32_t>(palette.size() * 4);
    // Pixels start behind the 14-byte file header, the info header and the table: at 62 for two
    // colours.
    const uint32_t offset = 14 + 40 + tableBytes;
    std::string out = "BM";
    Le32(out, offset + static_cast<uint32_t>(rows.size()));
    Le32(out, 0);
    Le32(out, offset);
    Le32(out, 40);
    Le32(out, width);
    Le32(out, height);
    Le16(out, 1);
    Le16(out, bitCount);
    Le32(out, 0);
    Le32(out, static_cast<uint32_t>(rows.size()));
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, static_cast<uint32_t>(palette.size()));
    Le32(out, 0);
    for (const Rgb& p : palette) {
        out += char(p.b);
        out += char(p.g);
        out += char(p.r);
        out += '\0';
    }
    return out + rows;
}

} // namespace

std::string BmpIndexed(int width, int height, int bitCount, const std::vector<Rgb>& palette,
                       const std::vector<uint8_t>& indices)
{
    // Rows are padded to whole 32-bit units: 5 pixels of 4 bits are 20 bits, which take 4 bytes.
    const int rowBytes = ((width * bitCount + 31) / 32) * 4;
    std::string rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitCount;
            // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0. An index must fit in bitCount bits or it spills into its neighbour.
            row[bit / 8] = char(row[bit / 8] | (indices[y * width + x] << (8 - bitCount - bit % 8)));
        }
        rows += row;
    }
    return BmpOf(width, height, bitCount, palette, rows);
}

std::string Bmp24(int width, int height, const std::vector<Rgb>& pixels)
{
    const int rowBytes = ((width * 24 + 31) / 32) * 4;
    std::string rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[y * width + x];
            row[3 * x] = char(p.b);
            row[3 * x + 1] = char(p.g);
            row[3 * x + 2] = char(p.r);
        }
        rows += row;
    }
    return BmpOf(width, height, 24, {}, rows);
}

std::string Gif(int width, int height, const std::vector<Rgb>& palette, const std::vector<std::vector<uint8_t>>& frames,
                int transparent, int delay, bool gif89)
{
    std::string out = gif89 ? "GIF89a" : "GIF87a";
    Le16(out, width);
    Le16(out, height);
    out += char(0x80 | 0x01); // global table of 4 entries
    out += '\0';
    out += '\0';
    // The header promises four colours, so a short palette is filled up with black.
    for (int i = 0; i < 4; ++i) {
        const Rgb p = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{};
        out += char(p.r);
        out += char(p.g);
        out += char(p.b);
    }
    // The length is spelled out because the literal contains zero bytes, which would otherwise end
    // it.
    if (frames.size() > 1)
        out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const std::vector<uint8_t>& frame : frames) {
        if (gif89) {
            out += "\x21\xF9\x04";
            out += char((transparent >= 0 ? 1 : 0) | (1 << 2)); // keep the frame in place
            Le16(out, delay);
            out += char(transparent >= 0 ? transparent : 0);
            out += '\0';
        }
        out += ',';
        Le16(out, 0);
        Le16(out, 0);
        Le16(out, width);
        Le16(out, height);
        out += '\0';
        out += char(2); // minimum code size
        // Every pixel as a clear code and a literal: 3-bit codes, no table entry ever made.
        std::string data;
        uint32_t acc = 0;
        int bits = 0;
        auto put = [&](uint32_t code) {
            acc |= code << bits;
            bits += 3;
            while (bits >= 8) {
                data += char(acc & 0xFF);
                acc >>= 8;
                bits -= 8;
            }
        };
        for (uint8_t index : frame) {
            // The clear code before each pixel keeps the decoder's table from growing, so codes
            // stay 3 bits wide. A single pixel of index 1 sends 4, 1 and 5, packed from the low
            // bit up into the bytes 4C 01 in hexadecimal.
            put(4);
            put(index);
        }
        put(5);
        if (bits > 0)
            data += char(acc & 0xFF);
        // GIF data travels in sub-blocks of at most 255 bytes, each behind its length; the zero
        // written after the loop ends them.
        for (size_t pos = 0; pos < data.size(); pos += 255) {
            const size_t n = std::min<size_t>(255, data.size() - pos);
            out += char(n);
            out.append(data, pos, n);
        }
        out += '\0';
    }
    out += ';';
    return out;
}

std::string Jpeg(int width, int height, Rgb left, Rgb right, bool greyscale)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // An odd width gives the spare column to the right half: of 5 columns, 2 are left and
            // 3 right.
            const Rgb& p = x < width / 2 ? left : right;
            image.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    if (greyscale)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    // Failure, such as Qt having no JPEG writer, gives an empty string.
    if (!writer.write(image))
        return {};
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace testing_support
