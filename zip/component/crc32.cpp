#include "zip/component/crc32.h"

#include <array>
#include <bit>
#include <cstring>

namespace zip {

namespace {

// Table k maps a byte to its register contribution k bytes further on, so eight bytes fold in with one lookup each.
struct SlicedTables
{
    std::array<std::array<uint32_t, 256>, 8> t;
    SlicedTables()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    }
};

const SlicedTables& Tables()
{
    static const SlicedTables tables;
    return tables;
}

} // namespace

const uint32_t* CrcTable()
{
    return Tables().t[0].data();
}

uint32_t CrcUpdate(uint32_t crc, const void* data, size_t count)
{
    const auto& t = Tables().t;
    auto p = static_cast<const uint8_t*>(data);
    while (count >= 8)
    {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        if constexpr (std::endian::native == std::endian::big)
        {
            lo = __builtin_bswap32(lo);
            hi = __builtin_bswap32(hi);
        }
        lo ^= crc;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        count -= 8;
    }
    while (count--)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace zip
