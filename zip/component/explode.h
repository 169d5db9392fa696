#pragma once
#include "zip/component/decode_run.h"

namespace zip {

// Method 6: Shannon-Fano coded literals, lengths and distances over a 4 KB or 8 KB dictionary (flag bit 1) with
// or without a literal tree (flag bit 2). Bad data ends the decoding: bytes still in the window are dropped,
// those in the output buffer are emitted. Answers the first-level width of the distance table, 0 when the trees
// did not build.
int DecodeImplode(TDecodeRun& run);

} // namespace zip
