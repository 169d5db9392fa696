// Deflate (RFC 1951): stored, fixed and dynamic blocks over the 32 KB window.
#include "zip/procedural/unzip_decoders.h"

#include "zip/common/byte_loads.h"
#include "zip/common/match_copy.h"
#include "zip/procedural/unzip_tables.h"

#include <algorithm>
#include <array>

namespace zip {

namespace {

// Literal/length codes 257 to 287 and distance codes 0 to 31; the last two of each never occur.
constexpr uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19,  23, 27, 31,
                                     35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
constexpr uint8_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,         2,        2,
                                     3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, opInvalid, opInvalid};
constexpr uint16_t DistanceBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,   33,
                                       49,   65,   97,   129,  193,  257,   385,   513,   769, 1025, 1537,
                                       2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 0,   0};
constexpr uint8_t DistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,         6,
                                       7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, opInvalid, opInvalid};
// The order in which a dynamic block sends its code-length code lengths.
constexpr uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr unsigned LiteralRootBits = 9;
constexpr unsigned DistanceRootBits = 6;

// One code through a table and its second level, with the bits for it at hand; its bits dropped.
inline const HuffEntry& TakeCode(const DecodeTable& t, uint64_t& bits, unsigned& cnt)
{
    const HuffEntry* e = &t.Entries[bits & ((1u << t.RootBits) - 1)];
    if (e->Op > opLiteral && e->Op != opInvalid) {
        bits >>= t.RootBits;
        cnt -= t.RootBits;
        e = &t.Entries[e->Value + (bits & ((1u << (e->Op - opLiteral)) - 1))];
    }
    if (e->Op != opInvalid) {
        bits >>= e->Bits;
        cnt -= e->Bits;
    }
    return *e;
}

inline uint32_t TakeExtra(unsigned n, uint64_t& bits, unsigned& cnt)
{
    const auto v = static_cast<uint32_t>(bits & ((1u << n) - 1));
    bits >>= n;
    cnt -= n;
    return v;
}

// Decodes literals and matches while the input block holds 16 more bytes and the window has room for a longest
// match, so that no refill (with its message pump, progress and end-of-input tests) and no window write falls in
// between. Anything else (the end of the block, a bad code) is left to the careful loop, with the bit reader
// back at that code's start and the whole bytes it does not hold given back to the input block.
void DecodeFast(ExtractionState& s, const DecodeTable& literals, const DecodeTable& distances)
{
    const int32_t limit = s.InLast + 1 - 16;
    if (s.Aborted || s.EndOfInput || s.InPos > limit || distances.Entries.empty())
        return;
    const int32_t entryPos = s.InPos;
    int32_t pos = s.InPos;
    uint64_t bits = s.BitBuf;
    unsigned cnt = s.BitCount;
    unsigned char* const win = s.Window.get();
    uint32_t w = s.OutCount;
    while (pos <= limit && w <= WindowSize - 259) {
        bits |= LoadLittle64(s.Input + pos) << cnt;
        pos += static_cast<int32_t>((63 - cnt) >> 3);
        cnt |= 56;
        const uint64_t atBits = bits;
        const unsigned atCnt = cnt;
        const HuffEntry& e = TakeCode(literals, bits, cnt);
        if (e.Op == opLiteral) {
            win[w++] = static_cast<unsigned char>(e.Value);
            continue;
        }
        uint32_t length = 0;
        const HuffEntry* d = nullptr;
        if (e.Op <= 14) {
            length = e.Value + TakeExtra(e.Op, bits, cnt);
            d = &TakeCode(distances, bits, cnt);
        }
        if (!d || d->Op > 14) {
            bits = atBits;
            cnt = atCnt;
            break;
        }
        const uint32_t distance = d->Value + TakeExtra(d->Op, bits, cnt);
        // Before the window first fills, what lies ahead of the target is the window's zeros.
        if (distance <= w)
            CopyBehind(win + w, distance, length);
        else
            CopyFromPreviousPass(win, w, distance, length);
        w += length;
    }
    const auto back = std::min(static_cast<int32_t>(cnt / 8), pos - entryPos);
    pos -= back;
    cnt -= static_cast<unsigned>(back) * 8;
    s.InPos = pos;
    s.BitBuf = static_cast<uint32_t>(bits & ((uint64_t{1} << cnt) - 1));
    s.BitCount = cnt;
    s.OutCount = w;
}

int DecodeCodedData(ExtractionState& s, const DecodeTable& literals, const DecodeTable& distances)
{
    for (;;) {
        DecodeFast(s, literals, distances);
        if (s.Aborted)
            return uzrAborted;
        if (s.EndOfInput)
            return uzrReadFailed;
        const HuffEntry& e = DecodeSymbol<false>(s, literals);
        if (e.Op == opLiteral) {
            if (!s.PutByte(static_cast<unsigned char>(e.Value)))
                return uzrWriteFailed;
            continue;
        }
        if (e.Op == opEndOfBlock)
            return uzrOk;
        if (e.Op > 14)
            return s.EndOfInput ? uzrReadFailed : uzrBadFormat;
        const uint32_t length = e.Value + s.TakeBits(e.Op);
        const HuffEntry& d = DecodeSymbol<false>(s, distances);
        if (d.Op > 14)
            return s.EndOfInput ? uzrReadFailed : uzrBadFormat;
        const uint32_t distance = d.Value + s.TakeBits(d.Op);
        if (!s.CopyMatch(distance, length))
            return uzrWriteFailed;
    }
}

int DecodeStoredBlock(ExtractionState& s)
{
    s.DropBits(s.BitCount & 7);
    const uint32_t length = s.TakeBits(16);
    const uint32_t complement = s.TakeBits(16);
    if (length != (~complement & 0xFFFF))
        return uzrBadFormat;
    for (uint32_t left = length; left > 0;) {
        if (s.Aborted)
            return uzrAborted;
        if (s.EndOfInput)
            return uzrReadFailed;
        // Whole bytes still in the bit buffer first, then straight from the input block.
        uint32_t n;
        if (s.BitCount >= 8) {
            s.Window[s.OutCount] = static_cast<unsigned char>(s.TakeBits(8));
            n = 1;
        } else {
            if (s.InPos > s.InLast)
                s.RefillInput();
            n = std::min({left, WindowSize - s.OutCount, static_cast<uint32_t>(s.InLast - s.InPos + 1)});
            std::copy_n(s.Input + s.InPos, n, s.Window.get() + s.OutCount);
            s.InPos += static_cast<int32_t>(n);
        }
        s.OutCount += n;
        left -= n;
        if (s.OutCount == WindowSize) {
            s.OutCount = 0;
            if (!s.WriteOutWindow(WindowSize))
                return uzrWriteFailed;
        }
    }
    return s.EndOfInput ? uzrReadFailed : uzrOk;
}

// The fixed code is the same for every block; built once per entry.
struct FixedTables
{
    DecodeTable literals, distances;
    bool built = false;
};

int DecodeFixedBlock(ExtractionState& s, FixedTables& fixed)
{
    if (!fixed.built) {
        std::array<uint8_t, 288> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.end(), 8);
        unsigned bits = 7;
        if (MakeDecodeTables(lengths.data(), 288, 257, LengthBase, LengthExtra, bits, fixed.literals) != mdtComplete)
            return uzrBadFormat;
        // All 32 five-bit codes, so the code is complete; 30 and 31 decode as invalid.
        std::array<uint8_t, 32> distanceLengths;
        distanceLengths.fill(5);
        bits = 5;
        if (MakeDecodeTables(distanceLengths.data(), 32, 0, DistanceBase, DistanceExtra, bits, fixed.distances) !=
            mdtComplete)
            return uzrBadFormat;
        fixed.built = true;
    }
    return DecodeCodedData(s, fixed.literals, fixed.distances);
}

int DecodeDynamicBlock(ExtractionState& s)
{
    const unsigned literalCount = 257 + s.TakeBits(5);
    const unsigned distanceCount = 1 + s.TakeBits(5);
    const unsigned codeLengthCount = 4 + s.TakeBits(4);
    if (literalCount > 288 || distanceCount > 32)
        return uzrBadFormat;

    std::array<uint8_t, 19> codeLengthLengths{};
    for (unsigned i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[CodeLengthOrder[i]] = static_cast<uint8_t>(s.TakeBits(3));
    DecodeTable codeLengths;
    unsigned bits = 7;
    if (MakeDecodeTables(codeLengthLengths.data(), 19, 19, nullptr, nullptr, bits, codeLengths) != mdtComplete)
        return uzrBadFormat;

    // Literal/length and distance lengths form one sequence; a repeat may cross from one into the other.
    const unsigned total = literalCount + distanceCount;
    std::array<uint8_t, 288 + 32> lengths{};
    for (unsigned i = 0; i < total;) {
        if (s.EndOfInput)
            return uzrReadFailed;
        const HuffEntry& e = DecodeSymbol<false>(s, codeLengths);
        if (e.Op != opLiteral)
            return uzrBadFormat;
        unsigned repeat;
        uint8_t value = 0;
        if (e.Value < 16) {
            lengths[i++] = static_cast<uint8_t>(e.Value);
            continue;
        } else if (e.Value == 16) {
            if (i == 0)
                return uzrBadFormat;
            value = lengths[i - 1];
            repeat = 3 + s.TakeBits(2);
        } else if (e.Value == 17) {
            repeat = 3 + s.TakeBits(3);
        } else {
            repeat = 11 + s.TakeBits(7);
        }
        if (i + repeat > total)
            return uzrBadFormat;
        std::fill_n(lengths.begin() + i, repeat, value);
        i += repeat;
    }

    DecodeTable literals, distances;
    bits = LiteralRootBits;
    if (MakeDecodeTables(lengths.data(), literalCount, 257, LengthBase, LengthExtra, bits, literals) != mdtComplete)
        return uzrBadFormat;
    bits = DistanceRootBits;
    const int r =
        MakeDecodeTables(lengths.data() + literalCount, distanceCount, 0, DistanceBase, DistanceExtra, bits, distances);
    if (r != mdtComplete && r != mdtIncomplete)
        return uzrBadFormat;
    return DecodeCodedData(s, literals, distances);
}

int DecodeOneBlock(ExtractionState& s, bool& last, FixedTables& fixed)
{
    last = s.TakeBits(1) != 0;
    switch (s.TakeBits(2)) {
    case 0:
        return DecodeStoredBlock(s);
    case 1:
        return DecodeFixedBlock(s, fixed);
    case 2:
        return DecodeDynamicBlock(s);
    default:
        return uzrBadFormat;
    }
}

} // namespace

int DecodeDeflate(ExtractionState& s)
{
    s.ResetInput();
    FixedTables fixed;
    bool last = false;
    while (!last) {
        const int r = DecodeOneBlock(s, last, fixed);
        // What looks corrupt after the data ran out is the truncation itself.
        if (r == uzrBadFormat && s.EndOfInput)
            return uzrReadFailed;
        if (r != uzrOk)
            return r;
    }
    if (s.OutCount > 0 && !s.WriteOutWindow(s.OutCount))
        return uzrWriteFailed;
    s.OutCount = 0;
    return uzrOk;
}

} // namespace zip
