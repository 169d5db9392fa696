#pragma once
// Runs the procedural reader's decoders on bytes in memory, and writes the bit streams that hand-made cases need.
#include "bit_writer.h"
#include "platform/core/streams.h"
#include "zip/procedural/unzip_crc.h"
#include "zip/procedural/unzip_decoders.h"

#include <cstdint>
#include <string>

namespace testing_support {

struct Decoded
{
    int result = 0;
    std::string out;
    uint32_t crc = 0;
};

// method 0, 1, 6 or 8 over data; the compressed size defaults to the data's length.
inline Decoded Decode(uint16_t method, const std::string& data, int32_t uncompressedSize = zip::SizeUnknown,
                      uint16_t flags = 0, int64_t compressedSize = -1)
{
    plat::TMemoryStream in, out;
    in.WriteString(data);
    in.SetPosition(0);
    zip::ExtractionState s(
        in, out, compressedSize < 0 ? static_cast<int32_t>(data.size()) : static_cast<int32_t>(compressedSize),
        uncompressedSize);
    Decoded d;
    switch (method) {
    case 0:
        d.result = zip::CopyStoredData(s);
        break;
    case 1:
        d.result = zip::DecodeShrink(s);
        break;
    case 6:
        d.result = zip::DecodeImplode(s, flags);
        break;
    default:
        d.result = zip::DecodeDeflate(s);
        break;
    }
    d.out = std::string(out.View());
    d.crc = zip::CrcFinish(s.Crc);
    return d;
}

} // namespace testing_support
