#pragma once
// The state one extraction run shares with its decoders, and the seam through which a decoder plugs in.
//
// A decoder (one per compression method, dispatched by DecodeEntry in decoders.h) sees only a TDecodeRun:
// - compressed bytes come from FetchInputByte (or, for a decoder that reads whole blocks, from the unread part
//   of the input buffer, InputPos..InputEnd, refilled by RefillInput);
// - decoded bytes go either through OutputByte / FlushWindow into the output buffer, which EmitWindow writes,
//   or, for a decoder that builds its output in the slide buffer, straight from there through EmitBytes;
// - Slide is the decoder's window and table space, 32780 bytes; it is not cleared between entries.
// The port behind the run reads the archive (with message pumping, disk continuation and decryption) and writes,
// size-checks and checksums the output; its exceptions pass through the decoders unless a decoder's own failure
// policy says otherwise.
#include <cstdint>
#include <memory>

namespace zip {

// What a run reads from and writes to; the extractor implements it, tests and benchmarks use memory.
class TDecodePort
{
public:
    virtual ~TDecodePort() = default;
    // Fills exactly count (1 to 32768) compressed bytes, decrypted, or raises.
    virtual void ReadInput(uint8_t* buffer, int32_t count) = 0;
    // Takes count decoded bytes (EmitWindow's size check, write, checksum and progress). The bytes may be
    // changed in place (a stored entry is decrypted here).
    virtual void WriteOutput(uint8_t* data, int32_t count) = 0;
};

class TDecodeRun
{
public:
    static constexpr int32_t WindowSize = 32768;
    static constexpr int32_t SlideSize = 32780;
    static constexpr int32_t BlockSize = 32768; // largest read of compressed bytes
    // Bytes behind the input buffer's end that fast decoders may load (never used as data).
    static constexpr int32_t InputSlack = 16;

    explicit TDecodeRun(TDecodePort& port);
    TDecodeRun(const TDecodeRun&) = delete;
    TDecodeRun& operator=(const TDecodeRun&) = delete;

    // Prepares for an entry of compressedSize bytes.
    void StartEntry(int64_t compressedSize, int32_t method);

    int32_t Method() const { return method_; }
    // Compressed bytes not yet read into the input buffer.
    int64_t UnreadInput() const { return unread_; }

    // 8 with the next compressed byte in b, or 0 when none is left (b unchanged).
    int FetchInputByte(uint8_t& b)
    {
        if (InputPos == InputEnd && !RefillInput())
            return 0;
        b = *InputPos++;
        return 8;
    }
    // Reads the next block of compressed bytes into the (empty) input buffer; false when none is left.
    bool RefillInput();
    // Reads count bytes of the entry's data (count <= UnreadInput(), <= BlockSize) into dest, bypassing the
    // input buffer (the stored copy).
    void ReadRaw(uint8_t* dest, int32_t count);

    // The shared bit input (least significant bit first) for decoders that use it.
    void FillBitBuffer();
    uint32_t GetBits(int n);
    uint32_t BitBuffer = 0;
    int BitCount = 0;
    bool EndOfInput = false;

    void OutputByte(uint8_t b)
    {
        Output[OutputCount++] = b;
        if (OutputCount == WindowSize)
            EmitWindow();
    }
    // Copies n bytes from the start of the window into the output buffer, emitting whenever it fills.
    void FlushWindow(int32_t n);
    // Writes the output buffer and empties it.
    void EmitWindow();
    // Writes bytes held elsewhere (a decoder's window).
    void EmitBytes(uint8_t* data, int32_t count) { port_.WriteOutput(data, count); }

    uint8_t* Slide;
    uint8_t* Output;
    int32_t OutputCount = 0;
    const uint8_t* InputPos;
    const uint8_t* InputEnd;

private:
    TDecodePort& port_;
    std::unique_ptr<uint8_t[]> slide_, input_, output_;
    int64_t unread_ = 0;
    int32_t method_ = 0;
};

} // namespace zip
