#pragma once
// The decoders of the four methods the procedural reader supports. Each fills the output window of the
// state (writing it out as it fills) and returns 0 or a negative result code.
#include "zip/procedural/unzip_engine.h"

#include <cstdint>

namespace zip {

int CopyStoredData(ExtractionState& s);                // method 0
int DecodeShrink(ExtractionState& s);                  // method 1
int DecodeImplode(ExtractionState& s, uint16_t flags); // method 6; flags bits 1 and 2 choose its variant
int DecodeDeflate(ExtractionState& s);                 // method 8

} // namespace zip
