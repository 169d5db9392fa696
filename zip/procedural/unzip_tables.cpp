/*
 * Turns code lengths into the lookup tables that DecodeSymbol reads. MakeDecodeTables checks the
 * lengths, numbers the codes canonically, sizes the second-level tables in a first pass and fills
 * the entries in a second. Both passes must hand out codes in the same index order, or a code
 * would land in a table sized for another.
 */
#include "zip/procedural/unzip_tables.h"

#include <algorithm>
#include <array>
#include <new>

namespace zip {

namespace {

constexpr unsigned MaxCodeBits = 16;

// Codes are numbered with their first input bit highest, but tables are indexed low bit first, so
// 110 (6) of length 3 becomes 011 (3).
uint32_t Reverse(uint32_t code, unsigned length)
{
    uint32_t r = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        r = (r << 1) | (code & 1);
    return r;
}

} // namespace

int MakeDecodeTables(const uint8_t* lengths, unsigned count, unsigned simple, const uint16_t* base,
                     const uint8_t* extra, unsigned& bits, DecodeTable& table)
{
    table.Entries.clear();
    std::array<unsigned, MaxCodeBits + 1> perLength{};
    unsigned longest = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (lengths[i] > MaxCodeBits)
            return mdtBadLengths;
        ++perLength[lengths[i]];
        longest = std::max<unsigned>(longest, lengths[i]);
    }
    // Kraft sum: more codes of a length than the shorter codes leave room for is over-subscribed.
    int64_t left = 1;
    // left counts the codes still free at each length: lengths 1, 2, 2 give 1, then 0, a complete
    // set.
    for (unsigned len = 1; len <= longest; ++len) {
        left = left * 2 - perLength[len];
        if (left < 0)
            return mdtBadLengths;
    }
    const int result = (longest == 0 || left > 0) ? mdtIncomplete : mdtComplete;

    // At least one index bit is kept, even when no code is used.
    const unsigned root = std::max(1u, std::min(bits, longest));
    bits = root;
    table.RootBits = root;

    std::array<uint32_t, MaxCodeBits + 2> nextCode{};
    uint32_t code = 0;
    for (unsigned len = 1; len <= MaxCodeBits; ++len) {
        // The first code of a length follows the last shorter one, doubled: lengths 1, 2, 2 start
        // at 0 and 2, giving 0, 10 and 11.
        code = (code + (len > 1 ? perLength[len - 1] : 0)) << 1;
        nextCode[len] = code;
    }

    // First pass: how many index bits each second-level table needs (its longest code less the root bits).
    std::vector<uint8_t> subBits(size_t{1} << root, 0);
    {
        // A copy, because the second pass needs the starting codes again.
        std::array<uint32_t, MaxCodeBits + 2> c = nextCode;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned len = lengths[i];
            if (len <= root)
                continue;
            const uint32_t prefix = Reverse(c[len]++ >> (len - root), root);
            subBits[prefix] = std::max<uint8_t>(subBits[prefix], static_cast<uint8_t>(len - root));
        }
    }
    std::vector<uint32_t> subStart(size_t{1} << root, 0);
    size_t total = size_t{1} << root;
    for (size_t p = 0; p < subBits.size(); ++p)
        if (subBits[p] != 0) {
            subStart[p] = static_cast<uint32_t>(total);
            total += size_t{1} << subBits[p];
        }
    // Second-level starts must fit the 16-bit Value of an entry.
    if (total > 65536)
        return mdtNoMemory;
    try {
        // Slots that no code or second-level link fills stay opInvalid, which is how the gaps of
        // an incomplete set are recognised.
        table.Entries.assign(total, HuffEntry{0, opInvalid, static_cast<uint8_t>(root)});
    } catch (const std::bad_alloc&) {
        return mdtNoMemory;
    }
    for (size_t p = 0; p < subBits.size(); ++p)
        if (subBits[p] != 0)
            table.Entries[p] = HuffEntry{static_cast<uint16_t>(subStart[p]),
                                         static_cast<uint8_t>(opLiteral + subBits[p]), static_cast<uint8_t>(root)};

    // Second pass: every code fills the entries whose low bits are its bits in input order.
    for (unsigned i = 0; i < count; ++i) {
        const unsigned len = lengths[i];
        if (len == 0)
            continue;
        HuffEntry entry;
        if (i < simple) {
            entry.Value = static_cast<uint16_t>(i);
            entry.Op = i < 256 ? opLiteral : opEndOfBlock;
        } else {
            entry.Value = base ? base[i - simple] : 0;
            entry.Op = extra ? extra[i - simple] : 0;
        }
        const uint32_t c = nextCode[len]++;
        if (len <= root) {
            entry.Bits = static_cast<uint8_t>(len);
            // A short code repeats for all values of the higher index bits: 10 with root 3 fills
            // entries 1 and 5.
            for (uint32_t at = Reverse(c, len); at < (1u << root); at += 1u << len)
                table.Entries[at] = entry;
        } else {
            const unsigned rest = len - root;
            const uint32_t prefix = Reverse(c >> rest, root);
            const unsigned sub = subBits[prefix];
            // DecodeSymbol has already dropped the root bits by then, so only the remaining ones
            // count here.
            entry.Bits = static_cast<uint8_t>(rest);
            for (uint32_t at = Reverse(c & ((1u << rest) - 1), rest); at < (1u << sub); at += 1u << rest)
                table.Entries[subStart[prefix] + at] = entry;
        }
    }
    return result;
}

void FreeDecodeTables(DecodeTable& table)
{
    table.Entries.clear();
    table.Entries.shrink_to_fit();
    table.RootBits = 0;
}

} // namespace zip
