#pragma once
// The CRC-32 register update of the zip format (reflected polynomial 0xEDB88320) that both readers use for
// their output: carry-less multiplication folding 64 bytes per step where the processor has it, sixteen bytes
// per step through sliced tables elsewhere and for the tail.
#include <cstddef>
#include <cstdint>

namespace zip {

// Table k maps a byte to its contribution to the register k bytes further on; table 0 is the classic one.
const uint32_t (&CrcSliceTables())[16][256];

// The register after count more bytes (no presetting or complementing here).
uint32_t CrcRegisterUpdate(uint32_t crc, const void* data, size_t count);
// The same through the tables alone, whatever the processor.
uint32_t CrcSlicedUpdate(uint32_t crc, const void* data, size_t count);

} // namespace zip
