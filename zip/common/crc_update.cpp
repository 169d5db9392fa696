/*
 * Advances a CRC-32 register over a run of bytes. CrcRegisterUpdate gives the leading whole
 * 16-byte blocks to CrcFolded when the run is long enough and the processor can fold, then passes
 * the register and the leftover bytes to CrcSlicedUpdate, which does the whole job otherwise. Both
 * routes yield the same register, so data may be fed in pieces by passing each result into the
 * next call. The tables are built at compile time and only read afterwards.
 */
#include "zip/common/crc_update.h"

#include "zip/common/byte_loads.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zip {

namespace {

struct SliceTables
{
    uint32_t t[16][256];
    constexpr SliceTables() : t{}
    {
        // Eight shifts, one per bit, low bit first: 128 reaches 1 after seven of them, and the
        // eighth gives t[0][128] = 0xEDB88320.
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // Table k adds one zero byte to table k - 1, so table 0 must be complete and k must rise
        // from 1.
        for (uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 16; ++k)
                t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    }
};

constexpr SliceTables Tables;

#if defined(__x86_64__)

// Folds whole 16-byte blocks (count a multiple of 16, at least 64) with carry-less multiplication: four lanes
// of 128 bits are carried 512 bits ahead per step, then folded into one and reduced to 32 bits (Barrett). The
// constants are powers of x modulo the polynomial, bit-reflected.
#define ZEL_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

ZEL_FOLD_TARGET inline __m128i Load128(const uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x carried 128 bits further (by the constant pair k), with the next block added.
ZEL_FOLD_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), next);
}

ZEL_FOLD_TARGET uint32_t CrcFolded(uint32_t crc, const uint8_t* p, size_t count)
{
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load128(p + 16), x3 = Load128(p + 32), x4 = Load128(p + 48);
    p += 64;
    count -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    // With a count of 96 this loop is skipped: 64 bytes are loaded above, and the other 32 take
    // two single folds below.
    for (; count >= 64; p += 64, count -= 64) {
        x1 = Fold(x1, k, Load128(p));
        x2 = Fold(x2, k, Load128(p + 16));
        x3 = Fold(x3, k, Load128(p + 32));
        x4 = Fold(x4, k, Load128(p + 48));
    }

    // Four lanes into one, then the remaining blocks.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // x1 holds the earliest bytes, so it is carried over x2, x3 and x4 in that order.
    x1 = Fold(x1, k, x2);
    x1 = Fold(x1, k, x3);
    x1 = Fold(x1, k, x4);
    for (; count >= 16; p += 16, count -= 16)
        x1 = Fold(x1, k, Load128(p));

    // 128 bits to 64, then to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), x2);
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10), low32);
    x2 = _mm_clmulepi64_si128(x2, k, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    // The reduction leaves the register in the second 32-bit lane.
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

#undef ZEL_FOLD_TARGET

bool CanFold()
{
    // Asked once, on the first call; running CrcFolded on a processor without these instructions
    // would fault.
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

} // namespace

const uint32_t (&CrcSliceTables())[16][256]
{
    return Tables.t;
}

uint32_t CrcRegisterUpdate(uint32_t crc, const void* data, size_t count)
{
    auto p = static_cast<const uint8_t*>(data);
#if defined(__x86_64__)
    // CrcFolded loads 64 bytes before it tests count, so shorter runs must not reach it. Of 100
    // bytes, 96 are folded and 4 go to the tables.
    if (count >= 64 && CanFold()) {
        const size_t blocks = count & ~size_t{15};
        crc = CrcFolded(crc, p, blocks);
        p += blocks;
        count -= blocks;
    }
#endif
    return CrcSlicedUpdate(crc, p, count);
}

uint32_t CrcSlicedUpdate(uint32_t crc, const void* data, size_t count)
{
    const auto& t = Tables.t;
    auto p = static_cast<const uint8_t*>(data);
    while (count >= 16) {
        const uint32_t a = LoadLittle32(p) ^ crc, b = LoadLittle32(p + 4), c = LoadLittle32(p + 8), d = LoadLittle32(p + 12);
        // Byte 0 has 15 bytes behind it in the block and so uses table 15, down to table 0 for the
        // last. The 32-bit register overlaps just the first four bytes, hence only a includes it.
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
        p += 16;
        count -= 16;
    }
    while (count--)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace zip
