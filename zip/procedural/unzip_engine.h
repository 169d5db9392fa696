#pragma once
// The working state of one running extraction: a buffered bit reader over the archive, the 32 KB output
// window that is also the history for back-references, the running CRC, and the message pump with the
// progress percentage and the abort test.
#include "platform/core/streams.h"
#include "zip/procedural/unzip_state.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zip {

// The sizes of an entry whose sizes follow its data: the data is read until the decoder finds its end.
inline constexpr int32_t SizeUnknown = 2147483647;
inline constexpr uint32_t WindowSize = 32768;
inline constexpr int32_t InputBlockSize = 4096;

// Stands in for the notify window: receives the command code and the percentage word, and asks for an abort
// by setting the word to -1. An empty receiver means no window; the code is then the virtual key that aborts.
using TNotifyReceiver = std::function<void(int32_t notifyCode, int16_t& percent)>;

// Records the tick of this pump for the busy guard's stale rule, then lets pending messages run.
void ServiceMessages();

struct ExtractionState
{
    ExtractionState(plat::TStream& archive, plat::TStream& output, int32_t compressedSize, int32_t uncompressedSize);

    plat::TStream& Archive;
    plat::TStream& Output;

    unsigned char Input[InputBlockSize] = {};
    int32_t InPos = 0;
    int32_t InLast = -1; // -1 forces a refill
    int32_t BytesRead = 0;
    int32_t CompressedSize;
    int32_t UncompressedSize;
    bool EndOfInput = false;
    bool Aborted = false;

    uint32_t BitBuf = 0; // bits are taken from the low end; bytes enter above the bits held
    unsigned BitCount = 0;

    std::unique_ptr<unsigned char[]> Window; // zero-filled, so a reference before the first byte reads zeros
    uint32_t OutCount = 0;
    uint32_t Crc;
    int64_t TotalWritten = 0;
    int LastPercent = 0;
    TNotifyReceiver Notify;
    int32_t NotifyCode = 0;
    TReportHandler Report;    // the handler installed when the extraction began
    TEntryReport EntryReport; // and the report of its entry, so a nested run cannot change what it shows

    void ProgressOrAbort();
    void RefillInput();
    // Empties the input buffer and the bit reader; every decoder starts so.
    void ResetInput();

    unsigned ReadByte()
    {
        if (InPos > InLast)
            RefillInput();
        return Input[InPos++];
    }
    void NeedBits(unsigned n)
    {
        while (BitCount < n) {
            BitBuf |= static_cast<uint32_t>(ReadByte()) << BitCount;
            BitCount += 8;
        }
    }
    void DropBits(unsigned n)
    {
        BitBuf >>= n;
        BitCount -= n;
    }
    uint32_t TakeBits(unsigned n)
    {
        NeedBits(n);
        const uint32_t v = BitBuf & ((1u << n) - 1);
        DropBits(n);
        return v;
    }
    // Bytes of the entry's data consumed by the bit reader, once it stands on a byte boundary.
    int64_t ConsumedBytes() const { return int64_t{BytesRead} - (InLast - InPos + 1) - BitCount / 8; }

    // Writes bytes to the output, adds them to the CRC (also when the write fails) and reports the progress.
    bool WriteOutput(const unsigned char* data, uint32_t count);
    bool WriteOutWindow(uint32_t count) { return WriteOutput(Window.get(), count); }
    // Puts one byte into the window, writing the window out when it is full.
    bool PutByte(unsigned char b)
    {
        Window[OutCount++] = b;
        if (OutCount < WindowSize)
            return true;
        OutCount = 0;
        return WriteOutWindow(WindowSize);
    }
    // Copies length bytes from distance back in the window history (distance at most WindowSize).
    bool CopyMatch(uint32_t distance, uint32_t length);
};

} // namespace zip
