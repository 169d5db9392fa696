/*
 * Turns a list of code lengths into lookup tables indexed by the next input bits. MakeDecodeTables
 * checks that the lengths fit the code space, assigns canonical codes and bit-reverses them, then
 * fills a root table of 2^lookupBits entries plus a sub-table for each root slot that longer codes
 * share. Tables are linked through a header entry in front of each, so FreeTableChain can free the
 * whole set from the root pointer alone. The caller owns the tables after tbComplete or
 * tbIncomplete; the other results leave table null.
 */
#include "zip/component/decode_tables.h"

#include "zip/component/decoder_run.h"

#include <new>
#include <vector>

namespace zip {

namespace {

constexpr int kMaxLength = 16;

// A table with one header entry in front of it, which links the tables of one tree.
DecodeEntry* AllocateTable(int size, DecodeEntry*& chainTail)
{
    // Entries start with op 99 from their member defaults, so a slot no code fills decodes as
    // invalid.
    auto* block = new (std::nothrow) DecodeEntry[size + 1];
    if (!block)
        return nullptr;
    DecodeEntry* table = block + 1;
    if (chainTail)
        (chainTail - 1)->sub = table;
    chainTail = table;
    return table;
}

// Input arrives lowest bit first while canonical codes are numbered from the highest, so 110
// becomes 011 and can index a table directly.
uint32_t Reverse(uint32_t code, int length)
{
    uint32_t r = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        r = (r << 1) | (code & 1);
    return r;
}

DecodeEntry LeafFor(int symbol, int s, std::span<const uint16_t> bases, std::span<const uint8_t> extras, int bits)
{
    DecodeEntry e;
    e.bits = static_cast<uint8_t>(bits);
    if (symbol < s) {
        e.op = symbol == 256 ? kOpEndOfBlock : kOpLiteral;
        e.value = static_cast<uint16_t>(symbol);
    } else if (size_t index = static_cast<size_t>(symbol - s); index < bases.size() && index < extras.size()) {
        e.op = extras[index];
        e.value = bases[index];
    }
    return e;
}

} // namespace

int MakeDecodeTables(const uint8_t* lengths, int n, int s, std::span<const uint16_t> bases,
                     std::span<const uint8_t> extras, DecodeEntry*& table, int& lookupBits, DecoderRun* run)
{
    table = nullptr;
    int count[kMaxLength + 1] = {};
    // A length above 16 counts as unused, here and in both later passes.
    for (int i = 0; i < n; ++i)
        ++count[lengths[i] <= kMaxLength ? lengths[i] : 0];
    int shortest = 1, longest = kMaxLength;
    while (shortest <= kMaxLength && count[shortest] == 0)
        ++shortest;
    while (longest > 0 && count[longest] == 0)
        --longest;
    if (longest == 0) {
        lookupBits = 0;
        return tbComplete;
    }
    if (lookupBits < shortest)
        lookupBits = shortest;
    if (lookupBits > longest)
        lookupBits = longest;

    // Room left in the code space at each length: below zero the lengths are over-subscribed.
    int32_t left = 1;
    // Each length doubles the free codes and takes its own: lengths 1, 2, 2 give 2 - 1 = 1, then 2
    // - 2 = 0, a complete set.
    for (int len = 1; len <= kMaxLength; ++len) {
        left = left * 2 - count[len];
        if (left < 0)
            return tbOverSubscribed;
    }
    // A single one-bit code counts as complete: deflaters write a lone distance code that way.
    int result = left == 0 || (longest == 1 && count[1] == 1) ? tbComplete : tbIncomplete;

    // Canonical codes: shorter first, in symbol order within a length.
    uint32_t next[kMaxLength + 2] = {};
    // Lengths 2, 1, 3, 3 give the first codes 0, 10 and 110 in binary for lengths 1, 2 and 3.
    for (int len = 1; len <= kMaxLength; ++len)
        next[len + 1] = (next[len] + count[len]) << 1;

    const int rootBits = lookupBits;
    const uint32_t rootSize = 1u << rootBits;
    // Longest code below each root slot decides the size of its sub-table.
    std::vector<uint8_t> subLongest(rootSize);
    std::vector<uint32_t> codes(static_cast<size_t>(n));
    {
        uint32_t nextCode[kMaxLength + 2];
        for (int len = 0; len <= kMaxLength + 1; ++len)
            nextCode[len] = next[len];
        for (int i = 0; i < n; ++i) {
            int len = lengths[i] <= kMaxLength ? lengths[i] : 0;
            if (len == 0)
                continue;
            codes[i] = Reverse(nextCode[len]++, len);
            if (len > rootBits) {
                uint32_t slot = codes[i] & (rootSize - 1);
                if (len > subLongest[slot])
                    subLongest[slot] = static_cast<uint8_t>(len);
            }
        }
    }

    DecodeEntry* tail = nullptr;
    DecodeEntry* root = AllocateTable(static_cast<int>(rootSize), tail);
    if (!root) {
        if (run)
            run->ReportOutOfMemory("*** inflate out of memory ***");
        return tbOutOfMemory;
    }
    // Set before the sub-tables are allocated, so the failure path below can free the chain built
    // so far.
    table = root;
    for (uint32_t slot = 0; slot < rootSize; ++slot) {
        if (subLongest[slot] == 0)
            continue;
        int subBits = subLongest[slot] - rootBits;
        DecodeEntry* sub = AllocateTable(1 << subBits, tail);
        if (!sub) {
            FreeTableChain(table);
            if (run)
                run->ReportOutOfMemory("*** inflate out of memory ***");
            return tbOutOfMemory;
        }
        // With 9 root bits and a longest code of 12, the sub-table has 8 entries and op is 19.
        root[slot].op = static_cast<uint8_t>(16 + subBits);
        root[slot].bits = static_cast<uint8_t>(rootBits);
        root[slot].sub = sub;
    }
    for (int i = 0; i < n; ++i) {
        int len = lengths[i] <= kMaxLength ? lengths[i] : 0;
        if (len == 0)
            continue;
        if (len <= rootBits) {
            DecodeEntry leaf = LeafFor(i, s, bases, extras, len);
            // Bits above the code may be anything, so the leaf repeats: reversed code 01 of length
            // 2 in a 4-bit root fills slots 1, 5, 9 and 13.
            for (uint32_t j = codes[i]; j < rootSize; j += 1u << len)
                root[j] = leaf;
        } else {
            // Already a link, because the loop above gave a sub-table to each slot with a longer
            // code.
            DecodeEntry& link = root[codes[i] & (rootSize - 1)];
            int subBits = link.op - 16;
            int rest = len - rootBits;
            DecodeEntry leaf = LeafFor(i, s, bases, extras, rest);
            for (uint32_t j = codes[i] >> rootBits; j < (1u << subBits); j += 1u << rest)
                link.sub[j] = leaf;
        }
    }
    return result;
}

void FreeTableChain(DecodeEntry*& table)
{
    DecodeEntry* t = table;
    while (t) {
        DecodeEntry* block = t - 1;
        // The link lives inside the block, so it is read before the block is deleted.
        t = block->sub;
        delete[] block;
    }
    table = nullptr;
}

} // namespace zip
