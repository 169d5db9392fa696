#pragma once
// Where the data of an entry ends when its local header leaves the sizes and the CRC to a data descriptor
// (archives written to a stream that could not seek back). A deflated entry shows its own end; the descriptor
// behind it must then state exactly what the decoding found.
#include "platform/core/streams.h"
#include "zip/component/decode_run.h"

#include <cstdint>

namespace zip {

struct TDescribedData
{
    uint32_t Crc32 = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    int64_t End = 0; // offset behind the descriptor
};

// Keeps one run's buffers for every entry of a scan.
class TDescriptorProbe : private TDecodePort
{
public:
    TDescriptorProbe() : run_(*this) {}

    // Decodes the deflated data at dataStart of stream to the end of its final block and reads the descriptor
    // behind it, with or without its signature. False when the data does not decode, or no descriptor there
    // states the CRC and both sizes the decoding found. The stream's position is left anywhere.
    bool Measure(plat::TStream& stream, int64_t dataStart, TDescribedData& found);

private:
    void ReadInput(uint8_t* buffer, int32_t count) override;
    void WriteOutput(uint8_t* data, int32_t count) override;

    TDecodeRun run_;
    plat::TStream* stream_ = nullptr;
    uint32_t crc_ = 0;
    int64_t produced_ = 0;
};

} // namespace zip
