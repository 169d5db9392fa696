#include "zip/component/explode.h"

#include "zip/component/copy_window.h"
#include "zip/component/huffman_tables.h"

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
    explicit ExplodeBits(TDecodeRun& run) : run_(run) {}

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
        uint32_t v = buffer_ & ((1u << n) - 1);
        Drop(n);
        return v;
    }
    bool Overrun() const { return overrun_; }

private:
    TDecodeRun& run_;
    uint32_t buffer_ = 0;
    int count_ = 0;
    int padding_ = 0;
    bool overrun_ = false;
};

// One Shannon-Fano code, or false for an invalid one; implode sends its codes with every bit complemented.
bool DecodeCode(ExplodeBits& bits, const TDecodeTable& table, uint32_t& entry)
{
    const int lookupBits = table.LookupBits;
    bits.Need(lookupBits);
    entry = table.Entries[~bits.Peek() & ((1u << lookupBits) - 1)];
    uint32_t op = huff::Op(entry);
    if (op > huff::OpLinkBase && op < huff::OpInvalid) {
        bits.Drop(static_cast<int>(huff::Bits(entry)));
        int subBits = static_cast<int>(op - huff::OpLinkBase);
        bits.Need(subBits);
        entry = table.Entries[huff::Value(entry) + (~bits.Peek() & ((1u << subBits) - 1))];
    }
    if (huff::Op(entry) == huff::OpInvalid)
        return false;
    bits.Drop(static_cast<int>(huff::Bits(entry)));
    return true;
}

// A byte B, then B + 1 bytes, each (high nibble + 1) codes of length (low nibble + 1): 0, or 4 when they give
// more or fewer than N codes or the data ends.
int ReadImplodeLengths(ExplodeBits& bits, uint8_t* lengths, int n)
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
bool BuildTree(ExplodeBits& bits, int n, int s, const uint16_t* bases, const uint8_t* extras, TDecodeTable& table,
               int lookupBits)
{
    uint8_t lengths[256];
    if (ReadImplodeLengths(bits, lengths, n) != 0)
        return false;
    return MakeDecodeTables(lengths, n, s, bases, extras, bases ? 64 : 0, table, lookupBits) == tbComplete;
}

} // namespace

int DecodeImplode(TDecodeRun& run)
{
    // Flag bit 1 picks the 8 KB dictionary, bit 2 a tree for literals.
    const bool bigDictionary = (run.Entry().GeneralFlags & 2) != 0;
    const bool literalTree = (run.Entry().GeneralFlags & 4) != 0;
    const int lowBits = bigDictionary ? 7 : 6;

    // Larger entries use wider distance lookups.
    const int distanceBits = run.Entry().CompressedSize > kSizeForWideDistances ? 8 : 7;

    // The trees, in stream order.
    ExplodeBits bits(run);
    TDecodeTable literals, lengths, distances;
    bool built = (!literalTree || BuildTree(bits, 256, 256, nullptr, nullptr, literals, 9)) &&
                 BuildTree(bits, 64, 0, literalTree ? kBases.lengthsWithLiterals : kBases.lengthsNoLiterals,
                           kBases.lengthExtras, lengths, 7) &&
                 BuildTree(bits, 64, 0, bigDictionary ? kBases.distances8k : kBases.distances4k, kBases.distanceExtras,
                           distances, distanceBits);

    CopyWindow window(run, kWindowSize);
    bool sound = built;
    // Literals and matches until the entry's size is reached or the data turns out bad.
    const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(run.Entry().UncompressedSize, 0));
    while (sound && window.Written() < size) {
        if (bits.Take(1) != 0) {
            uint32_t literal;
            if (literalTree) {
                uint32_t e;
                if (!DecodeCode(bits, literals, e))
                    break;
                literal = huff::Value(e);
            } else
                literal = bits.Take(8);
            if (bits.Overrun())
                break;
            window.Put(static_cast<uint8_t>(literal));
        } else {
            uint32_t low = bits.Take(lowBits);
            uint32_t d, l;
            if (!DecodeCode(bits, distances, d) || !DecodeCode(bits, lengths, l))
                break;
            uint32_t length = huff::Value(l);
            if (huff::Op(l) != 0)
                length += bits.Take(static_cast<int>(huff::Op(l)));
            if (bits.Overrun())
                break;
            window.Copy(low + huff::Value(d), length);
        }
    }
    sound = sound && !bits.Overrun() && window.Written() >= size;
    // After bad data the window's bytes are dropped; the output buffer is still written.
    if (sound)
        window.Finish();
    run.EmitWindow();
    return built ? distances.LookupBits : 0;
}

} // namespace zip
