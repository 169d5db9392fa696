#pragma once
// Sums of document coordinates and sizes, kept inside 32 bits.
#include "platform/core/strings.h"

#include <cstdint>

namespace html {

inline int32_t ClampedSum(int64_t a, int64_t b, int64_t c = 0, int64_t d = 0)
{
    return plat::ClampToInt(a + b + c + d);
}

} // namespace html
