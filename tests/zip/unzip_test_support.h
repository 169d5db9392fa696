#pragma once
// Runs the procedural reader's decoders on bytes in memory, and writes the bit streams that hand-made cases need.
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

// Bits low first, as deflate and shrink pack them; Huffman codes go most significant bit first.
class BitWriter
{
public:
    BitWriter& Bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << used_;
            if (++used_ == 8)
                Flush();
        }
        return *this;
    }
    BitWriter& Code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1u, 1);
        return *this;
    }
    BitWriter& Align()
    {
        if (used_ > 0)
            Flush();
        return *this;
    }
    BitWriter& Bytes(const std::string& bytes)
    {
        Align();
        out_ += bytes;
        return *this;
    }
    std::string Done()
    {
        Align();
        return out_;
    }

private:
    void Flush()
    {
        out_ += static_cast<char>(acc_);
        acc_ = 0;
        used_ = 0;
    }
    std::string out_;
    uint32_t acc_ = 0;
    int used_ = 0;
};

// Symbols of the fixed deflate code.
inline void FixedSymbol(BitWriter& w, int symbol)
{
    if (symbol < 144)
        w.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.Code(symbol - 256, 7);
    else
        w.Code(0xC0 + symbol - 280, 8);
}

} // namespace testing_support
