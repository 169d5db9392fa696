#pragma once
// A device-independent copy of a bitmap: header, colour table and rows, and a device bitmap made back from them.
#include "html/support/memory_block.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dib_bits.h"
#include "platform/gui/palette.h"

#include <cstdint>
#include <memory>

namespace html {

// A row of `bits` bits padded to whole 32-bit words, in bytes.
int DwordRowBytes(int bits);

class TDib
{
public:
    // Reads bitmap's rows; palette (may be nullptr) is the one the context would have selected. Raises the class
    // library's out-of-memory error when the rows cannot be read.
    TDib(const plat::TBitmap& bitmap, const plat::TPalette* palette);
    ~TDib();
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;

    plat::BITMAPINFOHEADER& Info() { return *reinterpret_cast<plat::BITMAPINFOHEADER*>(info_.get()); }
    // The colour table right after the header (no entries above 8 bits per pixel).
    plat::RGBQUAD* Colors() { return reinterpret_cast<plat::RGBQUAD*>(info_.get() + HeaderWords); }
    int InfoSize = 0;
    void* Bits = nullptr;
    int BitsSize = 0;

    void BuildHeader(const plat::TBitmap& bitmap);
    void AllocBits(int bytes);
    void ReadBits(const plat::TBitmap& bitmap, const plat::TPalette* palette);
    // A device bitmap of the rows; raises the out-of-memory error when none can be made.
    std::unique_ptr<plat::TBitmap> MakeDeviceBitmap();
    void FreeBits();

private:
    static constexpr int HeaderWords = sizeof(plat::BITMAPINFOHEADER) / 4;
    // Words, so that the header and the colour table are aligned.
    std::unique_ptr<uint32_t[]> info_;
    std::unique_ptr<AllocRec> block_;
};

} // namespace html
