#pragma once
// Hand-made compressed streams for the decoder tests of both zip readers.
#include <cstdint>
#include <map>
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

// A final dynamic deflate block's header: HLIT, HDIST, and lengths for the code-length symbols that have one (all
// 19 sent, the rest 0).
inline BitWriter DynamicHeader(int hlit, int hdist, const std::map<int, int>& codeLengthLengths)
{
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    BitWriter w;
    w.Bits(1, 1).Bits(2, 2).Bits(hlit, 5).Bits(hdist, 5).Bits(15, 4);
    for (int sym : order) {
        const auto found = codeLengthLengths.find(sym);
        w.Bits(found == codeLengthLengths.end() ? 0 : found->second, 3);
    }
    return w;
}

// A dynamic block of 258 literal/length codes and one distance code of one bit, the lone code RFC 1951 allows:
// an incomplete code that both readers accept. It decodes to "aaaa".
inline std::string LoneDistanceCodeStream()
{
    // Code-length codes 0 '00', 1 '01', 2 '10', 18 '11'.
    BitWriter w = DynamicHeader(1, 0, {{0, 2}, {1, 2}, {2, 2}, {18, 2}});
    w.Code(3, 2).Bits(97 - 11, 7);  // 0..96: none
    w.Code(1, 2);                   // 'a': 1
    w.Code(3, 2).Bits(138 - 11, 7); // 98..235: none
    w.Code(3, 2).Bits(20 - 11, 7);  // 236..255: none
    w.Code(2, 2).Code(2, 2);        // 256 and 257: 2
    w.Code(1, 2);                   // distance code 0: 1
    // 'a' = '0', 257 = '11' (length 3) at distance code 0 = '0', 256 = '10'.
    w.Code(0, 1).Code(3, 2).Code(0, 1).Code(2, 2);
    return w.Done();
}

} // namespace testing_support
