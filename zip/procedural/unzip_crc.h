#pragma once
// CRC-32 of the procedural reader (reflected polynomial 0xEDB88320): start at 0xFFFFFFFF, update with each
// part, and complement the result once at the end.
#include <cstddef>
#include <cstdint>

namespace zip {

inline constexpr uint32_t CrcStart = 0xFFFFFFFFu;

void CrcOverBuffer(uint32_t& crc, const void* data, size_t count);

inline uint32_t CrcFinish(uint32_t crc)
{
    return ~crc;
}

} // namespace zip
