/*
 * Copies a bitmap into plain memory, with header and colour table in one block and the rows in
 * another. The steps have a fixed order: the header gives the buffer size, and the buffer must
 * exist before the rows are read. MakeDeviceBitmap then needs all of them. Failed platform calls
 * are raised as the out-of-memory error.
 */
#include "html/images/dib.h"

#include "platform/core/exceptions.h"

#include <string>

namespace html {

namespace {

[[noreturn]] void OutOfMemory()
{
    throw plat::EOutOfMemory(std::string(plat::msg::OutOfMemory));
}

} // namespace

int DwordRowBytes(int bits)
{
    // Three pixels of 24 bits make 72 bits, which round up to 3 words, so 12 bytes.
    return ((bits + 31) / 32) * 4;
}

TDib::TDib(const plat::TBitmap& bitmap, const plat::TPalette* palette)
{
    BuildHeader(bitmap);
    AllocBits(static_cast<int>(Info().biSizeImage));
    // A constructor that throws never gets its destructor run, so the block is given back here.
    try {
        ReadBits(bitmap, palette);
    } catch (...) {
        FreeBits();
        throw;
    }
}

TDib::~TDib()
{
    FreeBits();
}

void TDib::BuildHeader(const plat::TBitmap& bitmap)
{
    plat::BITMAP object;
    if (!plat::GetObjectBitmap(bitmap, object))
        OutOfMemory();
    const int bits = object.bmPlanes * object.bmBitsPixel;
    // Up to 8 bits per pixel, a table of 4-byte colours follows the 40-byte header: 1064 bytes at
    // 8 bits, 48 at 1 bit.
    InfoSize = 40 + (bits <= 8 ? 4 * (1 << bits) : 0);
    info_ = std::make_unique<uint32_t[]>(static_cast<size_t>(InfoSize) / 4);
    plat::BITMAPINFOHEADER& header = Info();
    header = plat::BITMAPINFOHEADER{};
    header.biWidth = object.bmWidth;
    header.biHeight = object.bmHeight;
    header.biPlanes = 1;
    // 16 and 32 bits become 24, so the size below must use biBitCount, not bits.
    header.biBitCount = static_cast<uint16_t>(bits == 16 || bits == 32 ? 24 : bits);
    header.biCompression = plat::BI_RGB;
    const int64_t size = int64_t(DwordRowBytes(header.biBitCount * object.bmWidth)) * object.bmHeight;
    // AllocBits takes an int, hence the 64-bit product and this limit.
    if (size > INT32_MAX)
        OutOfMemory();
    header.biSizeImage = static_cast<uint32_t>(size);
}

void TDib::AllocBits(int bytes)
{
    // The block decides where large buffers come from.
    BitsSize = bytes;
    block_ = AllocBlock(bytes);
    Bits = block_->Memory;
}

void TDib::ReadBits(const plat::TBitmap& bitmap, const plat::TPalette* palette)
{
    // Selecting and realising the palette changes nothing on a 24-bit context; it only gives the colour table.
    if (plat::GetDIBits(bitmap, palette ? &palette->Entries : nullptr, Bits, Info(), Colors()) == 0)
        OutOfMemory();
}

std::unique_ptr<plat::TBitmap> TDib::MakeDeviceBitmap()
{
    auto bitmap = plat::CreateDIBitmap(Info(), Colors(), Bits);
    if (!bitmap)
        OutOfMemory();
    return bitmap;
}

void TDib::FreeBits()
{
    if (block_)
        FreeBlock(std::move(block_));
    Bits = nullptr;
    info_.reset();
}

} // namespace html
