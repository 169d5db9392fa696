#pragma once
// Test data for the inflate tests: sample texts, zlib's raw deflate of them, and a bit writer for hand-made
// streams that no compressor writes.
#include <cstdint>
#include <string>
#include <zlib.h>

namespace testing_support {

// Deflate without a zlib header, as zip entries hold it.
inline std::string RawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Forum-like text: repeated phrases with varying numbers, so it compresses as real pages do.
inline std::string SampleText(size_t size, uint32_t seed = 1)
{
    static const char* words[] = {"<p>",   "</p>",  "Beitrag", "forum",   "der",    "und",      "<a href=\"", "\">",
                                  "</a>", "Antwort", "Zitat",  "<br>\r\n", "Thema", "Mitglied", "heute",      "um"};
    std::string s;
    uint32_t x = seed;
    while (s.size() < size)
    {
        x = x * 1103515245u + 12345u;
        s += words[(x >> 16) & 15];
        if ((x >> 8) % 5 == 0)
            s += std::to_string((x >> 4) % 10000);
        s += ' ';
    }
    s.resize(size);
    return s;
}

inline std::string RandomBytes(size_t size, uint32_t seed = 7)
{
    std::string s(size, '\0');
    uint32_t x = seed;
    for (auto& c : s)
    {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// Writes bits least significant first; Huffman codes most significant first, as RFC 1951 packs them.
class BitWriter
{
public:
    BitWriter& Bits(uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i)
            Bit((value >> i) & 1);
        return *this;
    }
    BitWriter& Code(uint32_t code, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            Bit((code >> i) & 1);
        return *this;
    }
    // A symbol of the fixed literal/length code.
    BitWriter& Fixed(uint32_t sym)
    {
        if (sym < 144)
            return Code(0x30 + sym, 8);
        if (sym < 256)
            return Code(0x190 + sym - 144, 9);
        if (sym < 280)
            return Code(sym - 256, 7);
        return Code(0xC0 + sym - 280, 8);
    }
    BitWriter& Bytes(const std::string& s)
    {
        for (char c : s)
            Bits(static_cast<uint8_t>(c), 8);
        return *this;
    }
    std::string Done() const { return out_; }

private:
    void Bit(uint32_t b)
    {
        if (n_ == 0)
            out_ += '\0';
        out_.back() = static_cast<char>(out_.back() | (b << n_));
        n_ = (n_ + 1) & 7;
    }
    std::string out_;
    int n_ = 0;
};

} // namespace testing_support
