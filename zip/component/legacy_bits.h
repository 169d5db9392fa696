#pragma once
// Bit input for unshrink and unreduce, on the run's shared bit buffer.
#include "zip/component/decode_run.h"

namespace zip {

// The low n bits (n <= 16). When the data ends inside them, EndOfInput is set and nothing is taken: the zero
// bits that pad the last byte never count as a value.
inline uint32_t TakeBits(TDecodeRun& run, int n)
{
    if (run.BitCount < n) {
        run.FillBitBuffer();
        if (run.BitCount < n) {
            run.EndOfInput = true;
            return 0;
        }
    }
    uint32_t v = run.BitBuffer & ((1u << n) - 1);
    run.BitBuffer >>= n;
    run.BitCount -= n;
    return v;
}

} // namespace zip
