#pragma once
// CRC-32 of the zip format: reflected polynomial 0xEDB88320, register preset to all ones and complemented at
// the end by the caller.
#include <cstddef>
#include <cstdint>

namespace zip {

// The usual 256-entry table.
const uint32_t* CrcTable();

// One byte into the register.
inline uint32_t CrcTableStep(uint8_t b, uint32_t crc)
{
    return CrcTable()[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

// The register after count more bytes (crc_update.h).
uint32_t CrcUpdate(uint32_t crc, const void* data, size_t count);

} // namespace zip
