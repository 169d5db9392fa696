#pragma once
#include "zip/component/decoder_run.h"

namespace zip {

// Method 6: Shannon-Fano coded literals, lengths and distances over a 4 KB or 8 KB dictionary (flag bit 1) with
// or without a literal tree (flag bit 2). Bad data ends the decoding: bytes still in the window are dropped,
// those in the output buffer are emitted.
void DecodeImplode(DecoderRun& run);

// Explode's compressed code lengths: a byte B, then B + 1 bytes, each (high nibble + 1) codes of length
// (low nibble + 1). Answers 0, or 4 when they give more or fewer than N codes or the data ends.
int ReadImplodeLengths(DecoderRun& run, uint8_t* lengths, int n);

} // namespace zip
