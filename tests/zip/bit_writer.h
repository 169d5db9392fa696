#pragma once
// Hand-made compressed streams for the decoder tests of both zip readers.
#include <cstdint>
#include <string>

namespace testing_support {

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
    // A symbol of the fixed literal/length code.
    BitWriter& Fixed(uint32_t symbol)
    {
        if (symbol < 144)
            return Code(0x30 + symbol, 8);
        if (symbol < 256)
            return Code(0x190 + symbol - 144, 9);
        if (symbol < 280)
            return Code(symbol - 256, 7);
        return Code(0xC0 + symbol - 280, 8);
    }
    BitWriter& Align()
    {
        if (used_ > 0)
            Flush();
        return *this;
    }
    // Whole bytes, from the next byte boundary (stored blocks).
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

} // namespace testing_support
