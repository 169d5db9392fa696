#pragma once
// The state one extraction run shares with its decoders, and the seam through which a decoder plugs in.
//
// A decoder (one per compression method, dispatched by DecodeEntry in decoders.h) sees only a TDecodeRun:
// - Entry(): the method, general-purpose flags and sizes of the entry being decoded.
// - Input: FetchInputByte answers 8 and the next compressed byte, or 0 once the entry's data is used up; the
//   shared bit buffer (FillBitBuffer, GetBits, BitBuffer, BitCount, EndOfInput) sits on top of it, least
//   significant bit first. A decoder with a fast path may read the unread part of the input buffer directly
//   (InputPos..InputEnd, refilled by RefillInput; InputSlack bytes behind InputEnd may be loaded, never used).
// - Output: OutputByte appends to the 32768-byte output buffer and emits it when full; FlushWindow(n) copies
//   the first n bytes of the slide buffer there; EmitWindow writes what the buffer holds and must end every
//   entry. A decoder that keeps its window in the slide buffer may emit straight from it with EmitBytes.
// - Slide: the decoder's 32780 bytes of window and table space; not cleared between entries, so a decoder
//   must never read a part it has not written for the current entry.
// - Huffman decoding tables: huffman_tables.h.
// The port behind the run reads the archive (message pumping, next disks, decryption) and writes, size-checks
// and checksums the output. Its exceptions (EFatalUnzipError, EUserCanceled, EBiggerThanUncompressed,
// ECantWriteUCF) pass through a decoder unless its own failure policy says otherwise.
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

    // What a decoder may need to know about its entry.
    struct TEntryFacts
    {
        int32_t Method = 0;
        uint16_t GeneralFlags = 0;    // explode reads its dictionary size and literal tree from bits 1 and 2
        int64_t CompressedSize = 0;   // without an encryption header
        int64_t UncompressedSize = 0; // -1 when unknown (raw streams)
    };

    // Prepares for an entry: empty buffers and bit input, all of its compressed bytes unread.
    void StartEntry(const TEntryFacts& facts);
    const TEntryFacts& Entry() const { return entry_; }
    int32_t Method() const { return entry_.Method; }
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
    TEntryFacts entry_;
};

} // namespace zip
