#pragma once
#include "zip/component/decode_run.h"

namespace zip {

// Method 1: LZW with codes of 9 to 13 bits and partial clearing. Bad data ends the decoding after the bytes
// decoded so far have been emitted; the entry then fails its CRC check.
void DecodeShrink(TDecodeRun& run);

} // namespace zip
