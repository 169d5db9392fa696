/*
 * Advances a caller's CRC register in place, leaving it uncomplemented.
 */
#include "zip/procedural/unzip_crc.h"

#include "zip/common/crc_update.h"

namespace zip {

void CrcOverBuffer(uint32_t& crc, const void* data, size_t count)
{
    crc = CrcRegisterUpdate(crc, data, count);
}

} // namespace zip
