#pragma once
// What the legacy decoders share with an extraction run: compressed bytes come in one at a time through
// FetchInputByte, decoded bytes go into the output buffer, which EmitWindow writes, checks and checksums.
#include <cstdint>
#include <string>

namespace zip {

inline constexpr int kSlideSize = 32780;
inline constexpr uint32_t kOutputSize = 32768;

// Bit masks 2^n - 1 for n = 0 to 16.
extern const uint16_t MaskBits[17];

class DecoderRun
{
public:
    virtual ~DecoderRun() = default;

    // 8 with B set, or 0 when the entry's compressed data is used up.
    virtual int FetchInputByte(uint8_t& b) = 0;
    // Writes the output buffer's bytes to the output target and empties the buffer.
    virtual void EmitWindow() = 0;
    // A table could not be allocated: records the text and shows the message box.
    virtual void ReportOutOfMemory(const std::string& text);

    // The work entry.
    uint16_t flags = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;

    uint8_t* slide = nullptr;  // kSlideSize bytes
    uint8_t* output = nullptr; // kOutputSize bytes
    uint32_t outputCount = 0;

    uint32_t bitBuffer = 0;
    int bitCount = 0;
    bool endOfInput = false;

    // Width of the first-level distance lookup the last explode used (0 before any).
    int distanceLookupBits = 0;

    void ResetBits()
    {
        bitBuffer = 0;
        bitCount = 0;
        endOfInput = false;
    }
    // Adds bytes while fewer than 25 bits are held; flags the end when no byte came.
    void FillBitBuffer();
    // The low N bits (N <= 16). When the data ends inside them the end flag is set and nothing is taken, so a
    // decoder never acts on a value made of padding.
    uint32_t GetBits(int n)
    {
        if (bitCount < n) {
            FillBitBuffer();
            if (bitCount < n) {
                endOfInput = true;
                return 0;
            }
        }
        uint32_t v = bitBuffer & MaskBits[n];
        bitBuffer >>= n;
        bitCount -= n;
        return v;
    }
    void OutputByte(uint8_t b)
    {
        output[outputCount++] = b;
        if (outputCount == kOutputSize)
            EmitWindow();
    }
    // Copies N bytes from the start of the slide buffer into the output buffer.
    void FlushWindow(uint32_t n);
};

} // namespace zip
