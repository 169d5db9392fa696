#pragma once
// Two-level lookup tables for prefix codes sent first bit first, shared by the Huffman and Shannon-Fano decoders.
#include <cstdint>
#include <span>

namespace zip {

class DecoderRun;

struct DecodeEntry
{
    // 16 literal (value is the byte), 15 end of block, 0 to 14 a base (value) with that many extra bits,
    // 17 to 31 a link to a sub-table indexed by (op - 16) further bits, 99 an invalid code.
    uint8_t op = 99;
    uint8_t bits = 0; // bits this entry consumes at its level
    uint16_t value = 0;
    DecodeEntry* sub = nullptr; // linked sub-table; in a table's header entry, the next table of the chain
};

inline constexpr uint8_t kOpLiteral = 16;
inline constexpr uint8_t kOpEndOfBlock = 15;
inline constexpr uint8_t kOpInvalid = 99;

enum TableResult : int { tbComplete = 0, tbIncomplete = 1, tbOverSubscribed = 2, tbOutOfMemory = 3 };

// Builds the tables for N code lengths (0 = unused, at most 16). Codes below S are literals (15 for code 256);
// the others take base and extra bits from Bases and Extras at (code - S), invalid when beyond them. LookupBits
// is moved into the range of the lengths in use. All lengths 0 give no table and lookup bits 0. Run, when
// given, is told of an allocation failure.
int MakeDecodeTables(const uint8_t* lengths, int n, int s, std::span<const uint16_t> bases,
                     std::span<const uint8_t> extras, DecodeEntry*& table, int& lookupBits, DecoderRun* run = nullptr);

// Frees every table of the chain that Table heads and sets it to nil.
void FreeTableChain(DecodeEntry*& table);

// Owns a chain for the length of a scope.
class TableChain
{
public:
    TableChain() = default;
    ~TableChain() { FreeTableChain(head); }
    TableChain(const TableChain&) = delete;
    TableChain& operator=(const TableChain&) = delete;
    DecodeEntry* head = nullptr;
};

} // namespace zip
