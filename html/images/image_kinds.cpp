/*
 * Recognises image data by its leading bytes and searches a PNG for a tRNS chunk.
 * PngHasTransparency saves and restores the stream position around WalkChunks, which checks the
 * signature through SniffImageKind and then steps from chunk to chunk without decoding the image.
 * A short read or a length that leads past the end stops the walk with the answer false.
 */
#include "html/images/image_kinds.h"

#include "platform/core/exceptions.h"

#include <cstring>

namespace html {

TImageKind SniffImageKind(std::string_view data)
{
    if (data.size() >= 5 && data.substr(0, 4) == "GIF8")
        return data[4] == '9' ? ikGif89 : ikGif87;
    if (data.size() >= 2 && data.substr(0, 2) == "BM")
        return ikBmp;
    if (data.size() >= 4 && data.substr(0, 4) == "\x89PNG")
        return ikPng;
    if (data.size() >= 2 && data.substr(0, 2) == "\xFF\xD8")
        return ikJpeg;
    return ikUnknown;
}

uint32_t SwapEndian32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

namespace {

bool ReadExactly(plat::TStream& stream, void* buffer, int64_t count)
{
    return stream.Read(buffer, count) == count;
}

uint32_t BigEndian(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    // The bytes 00 00 00 0D load as 0x0D000000 on a little-endian machine and swap to 13.
    return SwapEndian32(v);
}

bool WalkChunks(plat::TStream& stream)
{
    char signature[8];
    stream.SetPosition(0);
    if (!ReadExactly(stream, signature, 8) || SniffImageKind(std::string_view(signature, 8)) != ikPng)
        return false;
    const uint64_t size = static_cast<uint64_t>(stream.Size());
    uint64_t offset = 8;
    for (;;) {
        unsigned char header[8];
        // The absolute seek makes up for any IHDR data already read.
        stream.SetPosition(static_cast<int64_t>(offset));
        if (!ReadExactly(stream, header, 8))
            return false;
        // Lengths are unsigned: a huge one runs past the end instead of stepping back.
        const uint64_t length = BigEndian(header);
        const std::string_view type(reinterpret_cast<const char*>(header + 4), 4);
        if (type == "IHDR") {
            unsigned char data[13];
            if (length < sizeof data || !ReadExactly(stream, data, sizeof data))
                return false;
            // Byte 9 follows width (4), height (4) and bit depth (1). Types 2 and 3 are truecolour
            // and palette; greyscale and the alpha types end the search.
            const int colorType = data[9];
            if (colorType != 2 && colorType != 3)
                return false;
        } else if (type == "tRNS")
            return true;
        else if (type == "IDAT")
            return false;
        // Eight bytes of length and type, the data, then a 4-byte CRC: IHDR at offset 8 with 13
        // bytes of data puts the next chunk at 33.
        const uint64_t next = offset + 8 + length + 4;
        if (next <= offset || next > size)
            return false;
        offset = next;
    }
}

} // namespace

bool PngHasTransparency(plat::TStream& stream)
{
    const int64_t position = stream.Position();
    bool found = false;
    try {
        found = WalkChunks(stream);
    } catch (const plat::Exception&) {
        found = false;
    }
    stream.SetPosition(position);
    return found;
}

} // namespace html
