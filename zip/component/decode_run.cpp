/*
 * Feeds a decoder compressed bytes block by block and gathers its output until a full window goes
 * to the port. StartEntry comes first for each entry, since it sets how much RefillInput may still
 * read and drops leftover bits. FetchInputByte refills when the buffer runs dry, and FillBitBuffer
 * and GetBits build on it.
 */
#include "zip/component/decode_run.h"

#include <algorithm>
#include <cstring>

namespace zip {

TDecodeRun::TDecodeRun(TDecodePort& port)
    : port_(port), slide_(new uint8_t[SlideSize]), input_(new uint8_t[BlockSize + 1 + InputSlack]),
      output_(new uint8_t[BlockSize + 1])
{
    Slide = slide_.get();
    Output = output_.get();
    InputPos = InputEnd = input_.get();
}

void TDecodeRun::StartEntry(int64_t compressedSize, int32_t method)
{
    unread_ = std::max<int64_t>(compressedSize, 0);
    method_ = method;
    InputPos = InputEnd = input_.get();
    BitBuffer = 0;
    BitCount = 0;
    EndOfInput = false;
    OutputCount = 0;
}

bool TDecodeRun::RefillInput()
{
    if (unread_ <= 0)
        return false;
    const auto n = static_cast<int32_t>(std::min<int64_t>(unread_, BlockSize));
    // Counted before the read, so a block whose read raises is not asked for again.
    unread_ -= n;
    port_.ReadInput(input_.get(), n);
    InputPos = input_.get();
    InputEnd = InputPos + n;
    return true;
}

void TDecodeRun::ReadRaw(uint8_t* dest, int32_t count)
{
    unread_ -= count;
    port_.ReadInput(dest, count);
}

void TDecodeRun::FillBitBuffer()
{
    bool added = false;
    uint8_t b;
    // Below 25 held bits a whole byte still fits: 24 + 8 = 32.
    while (BitCount < 25 && FetchInputByte(b))
    {
        BitBuffer |= static_cast<uint32_t>(b) << BitCount;
        BitCount += 8;
        added = true;
    }
    EndOfInput = !added;
}

uint32_t TDecodeRun::GetBits(int n)
{
    if (BitCount < n)
        FillBitBuffer();
    const uint32_t value = BitBuffer & ((1u << n) - 1);
    BitBuffer >>= n;
    // When input ends early the missing high bits read as zero: asking for 5 with 3 held gives
    // those 3 and leaves the count at 0.
    BitCount = std::max(BitCount - n, 0);
    return value;
}

void TDecodeRun::FlushWindow(int32_t n)
{
    const uint8_t* from = Slide;
    while (n > 0)
    {
        const int32_t take = std::min(n, WindowSize - OutputCount);
        std::memcpy(Output + OutputCount, from, take);
        OutputCount += take;
        from += take;
        n -= take;
        if (OutputCount == WindowSize)
            EmitWindow();
    }
}

void TDecodeRun::EmitWindow()
{
    if (OutputCount == 0)
        return;
    const int32_t n = OutputCount;
    // Cleared before the write, so an exception from the port leaves the buffer empty.
    OutputCount = 0;
    port_.WriteOutput(Output, n);
}

} // namespace zip
