/*
 * Input and output helpers for decoders built on DecoderRun: FillBitBuffer pulls bytes through the
 * virtual FetchInputByte, and FlushWindow hands full output buffers to the virtual EmitWindow.
 */
#include "zip/component/decoder_run.h"

#include "platform/core/hooks.h"

#include <algorithm>
#include <cstring>

namespace zip {

const uint16_t MaskBits[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F, 0x007F, 0x00FF,
                               0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

void DecoderRun::ReportOutOfMemory(const std::string& text)
{
    plat::MessageBox(text, "Error", plat::MsgKind::Error, plat::mbOK);
}

void DecoderRun::FillBitBuffer()
{
    bool added = false;
    uint8_t b;
    while (bitCount < 25 && FetchInputByte(b) != 0) {
        bitBuffer |= static_cast<uint32_t>(b) << bitCount;
        bitCount += 8;
        added = true;
    }
    endOfInput = !added;
}

void DecoderRun::FlushWindow(uint32_t n)
{
    const uint8_t* from = slide;
    while (n > 0) {
        // Relies on EmitWindow resetting outputCount; otherwise part would stay 0 and the loop
        // would not end. Starting at 32000, 1000 bytes split into 768 and 232.
        uint32_t part = std::min(n, kOutputSize - outputCount);
        std::memcpy(output + outputCount, from, part);
        outputCount += part;
        from += part;
        n -= part;
        if (outputCount == kOutputSize)
            EmitWindow();
    }
}

} // namespace zip
