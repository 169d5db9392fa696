// Implode: Shannon-Fano trees sent as compressed bit-length lists, then literals and matches over a 4 KB or
// 8 KB dictionary.
#include "zip/procedural/unzip_decoders.h"
#include "zip/procedural/unzip_tables.h"

#include <algorithm>
#include <array>

namespace zip {

namespace {

constexpr uint16_t FlagLargeDictionary = 0x0002;
constexpr uint16_t FlagLiteralTree = 0x0004;

constexpr unsigned LiteralRootBits = 9;
constexpr unsigned LengthRootBits = 7;

// A tree's bit lengths: one byte n, then n + 1 bytes of (count - 1) << 4 | (length - 1). The counts must
// cover the tree's codes exactly.
int ReadImplodeLengths(ExtractionState& s, uint8_t* lengths, unsigned count)
{
    const unsigned bytes = s.TakeBits(8) + 1;
    unsigned at = 0;
    for (unsigned i = 0; i < bytes; ++i) {
        const unsigned b = s.TakeBits(8);
        const unsigned repeat = (b >> 4) + 1;
        const uint8_t length = static_cast<uint8_t>((b & 0x0F) + 1);
        if (at + repeat > count)
            return uzrBadFormat;
        std::fill_n(lengths + at, repeat, length);
        at += repeat;
    }
    return at == count ? uzrOk : uzrBadFormat;
}

int ReadTree(ExtractionState& s, unsigned count, const uint16_t* base, const uint8_t* extra, unsigned bits,
             DecodeTable& table)
{
    std::array<uint8_t, 256> lengths{};
    if (const int r = ReadImplodeLengths(s, lengths.data(), count); r != uzrOk)
        return r;
    const unsigned simple = base ? 0 : count;
    return MakeDecodeTables(lengths.data(), count, simple, base, extra, bits, table) == mdtComplete ? uzrOk
                                                                                                    : uzrBadFormat;
}

// One of the four decoders: with or without a literal tree, 8 KB or 4 KB dictionary (its low distance bits).
template <bool LiteralTree, unsigned LowBits>
void ExplodeData(ExtractionState& s, const DecodeTable& literals, const DecodeTable& lengths,
                 const DecodeTable& distances, int64_t& remaining, bool& writeFailed)
{
    while (remaining > 0 && !s.Aborted && !s.EndOfInput) {
        if (s.TakeBits(1) != 0) {
            unsigned b;
            if constexpr (LiteralTree) {
                const HuffEntry& e = DecodeSymbol<true>(s, literals);
                if (e.Op == opInvalid)
                    return;
                b = e.Value;
            } else {
                b = s.TakeBits(8);
            }
            if (!s.PutByte(static_cast<unsigned char>(b))) {
                writeFailed = true;
                return;
            }
            --remaining;
            continue;
        }
        const uint32_t low = s.TakeBits(LowBits);
        const HuffEntry& d = DecodeSymbol<true>(s, distances);
        if (d.Op == opInvalid)
            return;
        const uint32_t distance = d.Value + low;
        const HuffEntry& l = DecodeSymbol<true>(s, lengths);
        if (l.Op == opInvalid)
            return;
        const uint32_t length = l.Value + s.TakeBits(l.Op);
        const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(length, remaining));
        if (!s.CopyMatch(distance, n)) {
            writeFailed = true;
            return;
        }
        remaining -= n;
    }
}

} // namespace

int DecodeImplode(ExtractionState& s, uint16_t flags)
{
    s.ResetInput();
    const bool literalTree = (flags & FlagLiteralTree) != 0;
    const bool large = (flags & FlagLargeDictionary) != 0;

    // Length codes 0 to 63 from the minimum match (3 with a literal tree, else 2); code 63 takes 8 more bits.
    std::array<uint16_t, 64> lengthBase;
    std::array<uint8_t, 64> lengthExtra{};
    for (unsigned i = 0; i < 64; ++i)
        lengthBase[i] = static_cast<uint16_t>(i + (literalTree ? 3 : 2));
    lengthExtra[63] = 8;
    // Distance codes carry the high bits above the low bits read before them.
    const unsigned lowBits = large ? 7 : 6;
    std::array<uint16_t, 64> distanceBase;
    const std::array<uint8_t, 64> distanceExtra{};
    for (unsigned i = 0; i < 64; ++i)
        distanceBase[i] = static_cast<uint16_t>(1 + (i << lowBits));

    DecodeTable literals, lengths, distances;
    const unsigned distanceBits = s.CompressedSize > 200000 ? 8 : 7;
    int r = literalTree ? ReadTree(s, 256, nullptr, nullptr, LiteralRootBits, literals) : uzrOk;
    if (r == uzrOk)
        r = ReadTree(s, 64, lengthBase.data(), lengthExtra.data(), LengthRootBits, lengths);
    if (r == uzrOk)
        r = ReadTree(s, 64, distanceBase.data(), distanceExtra.data(), distanceBits, distances);
    if (r != uzrOk)
        return s.EndOfInput ? uzrReadFailed : r;

    int64_t remaining = s.UncompressedSize;
    bool writeFailed = false;
    if (literalTree && large)
        ExplodeData<true, 7>(s, literals, lengths, distances, remaining, writeFailed);
    else if (literalTree)
        ExplodeData<true, 6>(s, literals, lengths, distances, remaining, writeFailed);
    else if (large)
        ExplodeData<false, 7>(s, literals, lengths, distances, remaining, writeFailed);
    else
        ExplodeData<false, 6>(s, literals, lengths, distances, remaining, writeFailed);

    if (writeFailed)
        return uzrWriteFailed;
    if (remaining > 0 && !s.Aborted && !s.EndOfInput)
        return uzrBadFormat; // stopped at an invalid code, inside the data
    if (s.Aborted)
        return uzrAborted;
    if (s.OutCount > 0 && !s.WriteOutWindow(s.OutCount))
        return uzrWriteFailed;
    s.OutCount = 0;
    return s.EndOfInput ? uzrReadFailed : uzrOk;
}

} // namespace zip
