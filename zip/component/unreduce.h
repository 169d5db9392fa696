#pragma once
#include "zip/component/decode_run.h"

namespace zip {

// Methods 2 to 5: follower-set coding under a run-length escape, compression factor = method - 1. Decodes while
// uncompressed bytes remain and input lasts; bad follower sets end the decoding after the bytes so far are
// emitted.
void DecodeReduce(TDecodeRun& run, int method);

} // namespace zip
