#include "zip/component/huffman_tables.h"

#include "platform/core/hooks.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zip {

using namespace huff;

namespace {

struct ByteReversal
{
    uint8_t r[256];
    constexpr ByteReversal() : r()
    {
        for (int i = 0; i < 256; ++i)
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b))
                    r[i] |= static_cast<uint8_t>(0x80 >> b);
    }
};
constexpr ByteReversal Reversal;

// The low length bits of code in reverse order (Huffman codes are packed starting with their top bit).
inline uint32_t Reversed(uint32_t code, int length)
{
    const uint32_t r16 = static_cast<uint32_t>(Reversal.r[code & 0xFF]) << 8 | Reversal.r[(code >> 8) & 0xFF];
    return r16 >> (16 - length);
}

uint32_t SymbolEntry(int symbol, int s, const uint16_t* bases, const uint8_t* extras, int baseCount, int bits)
{
    if (symbol < s)
        return MakeEntry(symbol, symbol == 256 ? OpEndOfBlock : OpLiteral, bits);
    const int i = symbol - s;
    if (i >= baseCount || extras[i] == OpInvalid)
        return MakeEntry(0, OpInvalid, bits);
    return MakeEntry(bases[i], extras[i], bits);
}

} // namespace

TTableResult MakeDecodeTables(const uint8_t* lengths, int n, int s, const uint16_t* bases, const uint8_t* extras,
                              int baseCount, TDecodeTable& table, int lookupBits)
{
    // Four histograms in turn, so that runs of equal lengths do not wait on one counter after another.
    int counts[4][MaxCodeLength + 1] = {};
    int i4 = 0;
    for (; i4 + 4 <= n; i4 += 4) {
        ++counts[0][lengths[i4]];
        ++counts[1][lengths[i4 + 1]];
        ++counts[2][lengths[i4 + 2]];
        ++counts[3][lengths[i4 + 3]];
    }
    for (; i4 < n; ++i4)
        ++counts[0][lengths[i4]];
    int count[MaxCodeLength + 1];
    for (int len = 0; len <= MaxCodeLength; ++len)
        count[len] = counts[0][len] + counts[1][len] + counts[2][len] + counts[3][len];
    count[0] = 0;
    int minLen = 0, maxLen = 0;
    for (int len = 1; len <= MaxCodeLength; ++len)
        if (count[len]) {
            if (!minLen)
                minLen = len;
            maxLen = len;
        }
    table.Entries.clear();
    table.LookupBits = 0;
    if (maxLen == 0)
        return tbComplete;

    // Kraft sum: codes left unassigned after each length.
    int left = 1;
    for (int len = 1; len <= MaxCodeLength; ++len) {
        left = (left << 1) - count[len];
        if (left < 0)
            return tbOversubscribed;
    }
    const TTableResult result = left > 0 ? tbIncomplete : tbComplete;

    const int root = std::clamp(lookupBits, minLen, maxLen);
    const uint32_t rootSize = 1u << root;

    // Symbols in canonical order (by length, then symbol) with their codes.
    int offset[MaxCodeLength + 2] = {};
    for (int len = 1; len <= MaxCodeLength; ++len)
        offset[len + 1] = offset[len] + count[len];
    uint16_t sorted[320]; // enough for every alphabet of inflate and explode
    std::vector<uint16_t> sortedHeap;
    uint16_t* order = sorted;
    if (n > static_cast<int>(sizeof sorted / sizeof sorted[0])) {
        sortedHeap.resize(n);
        order = sortedHeap.data();
    }
    for (int sym = 0; sym < n; ++sym)
        if (lengths[sym])
            order[offset[lengths[sym]]++] = static_cast<uint16_t>(sym);
    const int used = offset[MaxCodeLength + 1];

    try {
        // First-level slots take the codes up to root bits, each repeated under every value of the bits above it.
        // The table grows by doubling, one length at a time: the copy repeats every shorter code, and the codes of
        // the new length go into slots no shorter code holds. Slots no code reaches stay invalid.
        uint32_t size = rootSize;
        table.Entries.resize(size);
        table.LookupBits = root;
        uint32_t* const first = table.Entries.data();
        first[0] = first[1] = MakeEntry(0, OpInvalid, 1);
        uint32_t code = 0;
        int i = 0;
        for (int len = 1; len <= root; ++len, code <<= 1) {
            if (len > 1)
                std::memcpy(first + (1u << (len - 1)), first, sizeof(uint32_t) << (len - 1));
            for (int k = 0; k < count[len]; ++k, ++i, ++code)
                first[Reversed(code, len)] = SymbolEntry(order[i], s, bases, extras, baseCount, len);
        }
        // Longer codes sharing their first root bits follow one another in canonical order: each such group gets
        // a second-level table as wide as its longest (last) code needs.
        int len = root + 1;
        while (i < used) {
            while (i >= offset[len]) {
                code <<= 1;
                ++len;
            }
            // offset[len] now marks the end of this length's symbols.
            const uint32_t prefix = code >> (len - root);
            // Find the group's longest code without consuming it.
            int groupLongest = len;
            {
                uint32_t c = code;
                int l = len, j = i;
                while (j < used) {
                    while (j >= offset[l]) {
                        c <<= 1;
                        ++l;
                    }
                    if ((c >> (l - root)) != prefix)
                        break;
                    groupLongest = l;
                    ++j;
                    ++c;
                }
            }
            const int subBits = groupLongest - root;
            const uint32_t start = size;
            size += 1u << subBits;
            table.Entries.resize(size);
            uint32_t* e = table.Entries.data();
            if (result == tbIncomplete)
                std::fill(e + start, e + size, MakeEntry(0, OpInvalid, 1));
            const uint32_t slot = Reversed(prefix, root);
            e[slot] = MakeEntry(start, OpLinkBase + subBits, root);
            while (i < used) {
                while (i >= offset[len]) {
                    code <<= 1;
                    ++len;
                }
                if ((code >> (len - root)) != prefix)
                    break;
                const int extra = len - root;
                const uint32_t entry = SymbolEntry(order[i], s, bases, extras, baseCount, extra);
                const uint32_t rev = Reversed(code, len) >> root;
                for (uint32_t k = rev; k < (1u << subBits); k += 1u << extra)
                    e[start + k] = entry;
                ++i;
                ++code;
            }
        }
    } catch (const std::bad_alloc&) {
        table.Entries.clear();
        table.Entries.shrink_to_fit();
        table.LookupBits = 0;
        plat::MessageBox("*** inflate out of memory ***", "Error", plat::MsgKind::Error, plat::mbOK);
        return tbOutOfMemory;
    }
    return result;
}

} // namespace zip
