#include "zip/component/explode.h"

#include "zip/component/copy_window.h"
#include "zip/component/decode_tables.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {

constexpr uint32_t kWindowSize = 32768;
constexpr uint32_t kSizeForWideDistances = 200000;

struct BaseTables
{
    uint16_t lengthsNoLiterals[64], lengthsWithLiterals[64], distances4k[64], distances8k[64];
    uint8_t lengthExtras[64], distanceExtras[64];

    constexpr BaseTables()
        : lengthsNoLiterals(), lengthsWithLiterals(), distances4k(), distances8k(), lengthExtras(), distanceExtras()
    {
        for (int i = 0; i < 64; ++i) {
            lengthsNoLiterals[i] = static_cast<uint16_t>(2 + i);
            lengthsWithLiterals[i] = static_cast<uint16_t>(3 + i);
            distances4k[i] = static_cast<uint16_t>(1 + 64 * i);
            distances8k[i] = static_cast<uint16_t>(1 + 128 * i);
            lengthExtras[i] = i == 63 ? 8 : 0; // the last length code adds a byte
            distanceExtras[i] = 0;
        }
    }
};
constexpr BaseTables kBases;

// Bits taken least significant first. Past the end of the data zero bits are supplied so that a table lookup
// may look ahead; taking them is an overrun, which the decoder treats as bad data.
class ExplodeBits
{
public:
    explicit ExplodeBits(DecoderRun& run) : run_(run) {}

    void Need(int n)
    {
        while (count_ < n) {
            uint8_t b;
            if (run_.FetchInputByte(b) == 0) {
                b = 0;
                padding_ += 8;
            }
            buffer_ |= static_cast<uint32_t>(b) << count_;
            count_ += 8;
        }
    }
    uint32_t Peek() const { return buffer_; }
    void Drop(int n)
    {
        buffer_ >>= n;
        count_ -= n;
        if (count_ < padding_)
            overrun_ = true;
    }
    uint32_t Take(int n)
    {
        Need(n);
        uint32_t v = buffer_ & MaskBits[n];
        Drop(n);
        return v;
    }
    bool Overrun() const { return overrun_; }

private:
    DecoderRun& run_;
    uint32_t buffer_ = 0;
    int count_ = 0;
    int padding_ = 0;
    bool overrun_ = false;
};

// One Shannon-Fano code; implode sends its codes with every bit complemented.
const DecodeEntry* DecodeCode(ExplodeBits& bits, const DecodeEntry* table, int lookupBits)
{
    bits.Need(lookupBits);
    const DecodeEntry* e = &table[~bits.Peek() & MaskBits[lookupBits]];
    if (e->op > kOpLiteral && e->op < kOpInvalid) {
        bits.Drop(e->bits);
        int subBits = e->op - 16;
        bits.Need(subBits);
        e = &e->sub[~bits.Peek() & MaskBits[subBits]];
    }
    if (e->op == kOpInvalid)
        return nullptr;
    bits.Drop(e->bits);
    return e;
}

int ReadLengths(ExplodeBits& bits, uint8_t* lengths, int n)
{
    int bytes = static_cast<int>(bits.Take(8)) + 1;
    int k = 0;
    for (int i = 0; i < bytes; ++i) {
        uint32_t b = bits.Take(8);
        int codes = static_cast<int>(b >> 4) + 1;
        int length = static_cast<int>(b & 0x0F) + 1;
        if (k + codes > n)
            return 4;
        std::memset(lengths + k, length, static_cast<size_t>(codes));
        k += codes;
    }
    return k == n && !bits.Overrun() ? 0 : 4;
}

// A tree that reads and builds completely, or false.
bool BuildTree(ExplodeBits& bits, DecoderRun& run, int n, int s, std::span<const uint16_t> bases,
               std::span<const uint8_t> extras, TableChain& table, int& lookupBits)
{
    uint8_t lengths[256];
    if (ReadLengths(bits, lengths, n) != 0)
        return false;
    return MakeDecodeTables(lengths, n, s, bases, extras, table.head, lookupBits, &run) == tbComplete;
}

} // namespace

int ReadImplodeLengths(DecoderRun& run, uint8_t* lengths, int n)
{
    ExplodeBits bits(run);
    return ReadLengths(bits, lengths, n);
}

void DecodeImplode(DecoderRun& run)
{
    // 1.
    const bool bigDictionary = (run.flags & 2) != 0;
    const bool literalTree = (run.flags & 4) != 0;
    const int lowBits = bigDictionary ? 7 : 6;

    // 2.
    int literalBits = 9, lengthBits = 7, distanceBits = run.compressedSize > kSizeForWideDistances ? 8 : 7;

    // 3. and 4. The trees, in stream order.
    ExplodeBits bits(run);
    TableChain literals, lengths, distances;
    bool built = (!literalTree || BuildTree(bits, run, 256, 256, {}, {}, literals, literalBits)) &&
                 BuildTree(bits, run, 64, 0, literalTree ? kBases.lengthsWithLiterals : kBases.lengthsNoLiterals,
                           kBases.lengthExtras, lengths, lengthBits) &&
                 BuildTree(bits, run, 64, 0, bigDictionary ? kBases.distances8k : kBases.distances4k,
                           kBases.distanceExtras, distances, distanceBits);
    run.distanceLookupBits = built ? distanceBits : 0;

    CopyWindow window(run, kWindowSize);
    bool sound = built;
    // 5.
    while (sound && window.Written() < run.uncompressedSize) {
        if (bits.Take(1) != 0) {
            uint32_t literal;
            if (literalTree) {
                const DecodeEntry* e = DecodeCode(bits, literals.head, literalBits);
                if (!e)
                    break;
                literal = e->value;
            } else
                literal = bits.Take(8);
            if (bits.Overrun())
                break;
            window.Put(static_cast<uint8_t>(literal));
        } else {
            uint32_t low = bits.Take(lowBits);
            const DecodeEntry* d = DecodeCode(bits, distances.head, distanceBits);
            if (!d)
                break;
            const DecodeEntry* l = DecodeCode(bits, lengths.head, lengthBits);
            if (!l)
                break;
            uint32_t length = l->value;
            if (l->op != 0)
                length += bits.Take(l->op);
            if (bits.Overrun())
                break;
            window.Copy(low + d->value, length);
        }
    }
    sound = sound && !bits.Overrun() && window.Written() >= run.uncompressedSize;
    // 6. After bad data the window's bytes are dropped; the output buffer is still written.
    if (sound)
        window.Finish();
    run.EmitWindow();
}

} // namespace zip
