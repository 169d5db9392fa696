#include "zip/procedural/unzip_crc.h"

#include <array>

namespace zip {

namespace {

// Four tables, so the loop takes four bytes per step; table 0 is the classic byte-wise one.
using CrcTables = std::array<std::array<uint32_t, 256>, 4>;

constexpr CrcTables MakeCrcTables()
{
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 4; ++k)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

constexpr CrcTables Tables = MakeCrcTables();

} // namespace

void CrcOverBuffer(uint32_t& crc, const void* data, size_t count)
{
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t c = crc;
    for (; count >= 4; count -= 4, p += 4) {
        c ^= static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
             (static_cast<uint32_t>(p[3]) << 24);
        c = Tables[3][c & 0xFF] ^ Tables[2][(c >> 8) & 0xFF] ^ Tables[1][(c >> 16) & 0xFF] ^ Tables[0][c >> 24];
    }
    for (; count > 0; --count, ++p)
        c = Tables[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    crc = c;
}

} // namespace zip
