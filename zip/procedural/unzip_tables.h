#pragma once
// Lookup tables for the Huffman and Shannon-Fano codes of deflate and implode, built from code lengths.
// A table is a first level of 2^RootBits entries indexed by the next bits of the input (low bit first) and,
// for longer codes, second-level tables behind entries whose operation is 16 + their index bits.
#include "zip/procedural/unzip_engine.h"

#include <cstdint>
#include <vector>

namespace zip {

// Operation codes of a table entry; 0 to 14 are the number of extra bits of a length or distance code.
inline constexpr uint8_t opEndOfBlock = 15;
inline constexpr uint8_t opLiteral = 16;
inline constexpr uint8_t opInvalid = 99;

struct HuffEntry
{
    uint16_t Value; // literal, base value, or the start of the second-level table
    uint8_t Op;
    uint8_t Bits; // bits this entry takes from the input
};

struct DecodeTable
{
    std::vector<HuffEntry> Entries;
    unsigned RootBits = 0;
};

enum MakeTablesResult : int { mdtComplete = 0, mdtIncomplete = 1, mdtBadLengths = 2, mdtNoMemory = 3 };

// Builds the table for count codes of the given lengths (0 = unused). Codes below simple stand for themselves
// (bytes as literals, 256 as the end of a block); code c from simple on has base[c - simple] as its value and
// extra[c - simple] extra bits (opInvalid for a code that must not occur). bits is the wanted first-level size;
// it comes back reduced to the longest code when that is shorter. An incomplete code set still gives a
// usable table whose unused codes are invalid.
int MakeDecodeTables(const uint8_t* lengths, unsigned count, unsigned simple, const uint16_t* base,
                     const uint8_t* extra, unsigned& bits, DecodeTable& table);
void FreeDecodeTables(DecodeTable& table);

// The next code from the input. Implode stores its codes bit-inverted, so its tables are looked up with the
// complement of the input bits.
template <bool Inverted> inline const HuffEntry& DecodeSymbol(ExtractionState& s, const DecodeTable& t)
{
    s.NeedBits(t.RootBits);
    uint32_t b = Inverted ? ~s.BitBuf : s.BitBuf;
    const HuffEntry* e = &t.Entries[b & ((1u << t.RootBits) - 1)];
    if (e->Op > opLiteral && e->Op != opInvalid) {
        const unsigned sub = e->Op - opLiteral;
        s.DropBits(t.RootBits);
        s.NeedBits(sub);
        b = Inverted ? ~s.BitBuf : s.BitBuf;
        e = &t.Entries[e->Value + (b & ((1u << sub) - 1))];
    }
    if (e->Op != opInvalid)
        s.DropBits(e->Bits);
    return *e;
}

} // namespace zip
