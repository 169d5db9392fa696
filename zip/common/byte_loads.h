#pragma once
// Little-endian loads of 4 and 8 bytes from any address, for the bit readers and the CRC.
#include <bit>
#include <cstdint>
#include <cstring>

namespace zip {

template <typename T> inline T LoadLittle(const void* p)
{
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof(T) == 4)
            v = __builtin_bswap32(v);
        else
            v = __builtin_bswap64(v);
    }
    return v;
}

inline uint32_t LoadLittle32(const void* p)
{
    return LoadLittle<uint32_t>(p);
}

inline uint64_t LoadLittle64(const void* p)
{
    return LoadLittle<uint64_t>(p);
}

} // namespace zip
