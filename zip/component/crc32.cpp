/*
 * Forwards to the shared CRC code; the first slice table serves as the byte-wise table.
 */
#include "zip/component/crc32.h"

#include "zip/common/crc_update.h"

namespace zip {

const uint32_t* CrcTable()
{
    return CrcSliceTables()[0];
}

uint32_t CrcUpdate(uint32_t crc, const void* data, size_t count)
{
    return CrcRegisterUpdate(crc, data, count);
}

} // namespace zip
