#pragma once
// The per-method decoders of the unzip component. Each decodes the current entry of a TDecodeRun (see
// decode_run.h for what a decoder may use) and ends quietly on bad data: the entry then fails its CRC check.
#include "zip/component/decode_run.h"

#include <cstdint>

namespace zip {

// Method 0: copies the entry's data in blocks of up to 32768 bytes, emitting each. Input exceptions pass on.
void CopyStoredData(TDecodeRun& run);

// Method 8 (RFC 1951) with a 32768-byte window in the slide buffer. Bad data ends the decoding and drops the
// bytes not yet emitted; so does every exception from input or output except EUserCanceled, which passes on.
// True when the final block was decoded; the run's BitCount then holds the bits read ahead of the stream's end.
bool DecodeDeflate(TDecodeRun& run);

// Calls the decoder of the method; false for a method no decoder handles (nothing is read or written).
// A new method's decoder is added to the switch in decoders.cpp.
bool DecodeEntry(TDecodeRun& run, int method);

} // namespace zip
