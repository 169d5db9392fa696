#pragma once
// Test data for the inflate tests: sample texts, zlib's raw deflate of them, and a bit writer for hand-made
// streams that no compressor writes.
#include "bit_writer.h"
#include <cstdint>
#include <string>
#include <zlib.h>

namespace testing_support {

// Deflate without a zlib header, as zip entries hold it.
inline std::string RawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION,
                              int strategy = Z_DEFAULT_STRATEGY)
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
    static const char* words[] = {"<p>",  "</p>",    "Beitrag", "forum",    "der",   "und",      "<a href=\"", "\">",
                                  "</a>", "Antwort", "Zitat",   "<br>\r\n", "Thema", "Mitglied", "heute",      "um"};
    std::string s;
    uint32_t x = seed;
    while (s.size() < size) {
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
    for (auto& c : s) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

} // namespace testing_support
