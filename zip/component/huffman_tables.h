#pragma once
// Huffman decoding tables for inflate and explode: a first-level table indexed by LookupBits input bits
// (least significant bit first) and second-level tables for longer codes, in one array.
//
// An entry is 32 bits: value << 16 | operation << 8 | bit count. Operations:
//   0..14  a length or distance base (the value) followed by that many extra bits
//   15     end of block
//   16     a literal, the value
//   17..31 a link: the value is the index of a second-level table read with (operation - 16) further bits
//   99     an invalid code
// The bit count is the code's length (for a link, LookupBits; inside a second-level table, the bits beyond it).
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zip {

namespace huff {
constexpr uint32_t OpEndOfBlock = 15;
constexpr uint32_t OpLiteral = 16;
constexpr uint32_t OpLinkBase = 16;
constexpr uint32_t OpInvalid = 99;
constexpr int MaxCodeLength = 16;

inline uint32_t Op(uint32_t entry)
{
    return (entry >> 8) & 0xFF;
}
inline uint32_t Bits(uint32_t entry)
{
    return entry & 0xFF;
}
inline uint32_t Value(uint32_t entry)
{
    return entry >> 16;
}
inline uint32_t MakeEntry(uint32_t value, uint32_t op, uint32_t bits)
{
    return value << 16 | op << 8 | bits;
}
} // namespace huff

// Leaves new elements uninitialised: a table builder writes every entry it makes room for.
template <typename T> struct TUninitialisedAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = TUninitialisedAllocator<U>;
    };
    TUninitialisedAllocator() = default;
    template <typename U> TUninitialisedAllocator(const TUninitialisedAllocator<U>&) {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... A> void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

struct TDecodeTable
{
    std::vector<uint32_t, TUninitialisedAllocator<uint32_t>> Entries; // empty: no table (every length was 0)
    int LookupBits = 0;
};

enum TTableResult : int { tbComplete = 0, tbIncomplete = 1, tbOversubscribed = 2, tbOutOfMemory = 3 };

// Builds the table for the code lengths of n symbols (each 0 to 16). Symbols below s are literals (256 is the
// end of block); from s on, symbol s + i takes bases[i] and extras[i] (i < baseCount; an extra count of 99 or
// i >= baseCount makes the code invalid). lookupBits is the wanted first-level width, lowered to the longest
// code and raised to the shortest. Unused entries of an incomplete code are invalid. Out of memory shows the
// message box and answers tbOutOfMemory with the table emptied.
TTableResult MakeDecodeTables(const uint8_t* lengths, int n, int s, const uint16_t* bases, const uint8_t* extras,
                              int baseCount, TDecodeTable& table, int lookupBits);

} // namespace zip
