#include "zip/component/unshrink.h"

#include "zip/component/legacy_bits.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {

constexpr int kCodes = 8192;
constexpr int kControl = 256;
constexpr int kFirstFree = 257;
constexpr int kMaxCodeBits = 13;
// Marks a code in the prefix table as free; the low bits keep its old prefix.
constexpr uint16_t kFree = 0x8000;
constexpr uint16_t kPrefixMask = 0x1FFF;

// The three tables live in the slide buffer: 16-bit prefixes, then suffixes, then the decode stack.
struct ShrinkTables
{
    uint8_t* prefixBytes; // kCodes 16-bit entries
    uint8_t* suffix;      // kCodes entries
    uint8_t* stack;       // kCodes bytes, filled from the top

    uint16_t Prefix(int code) const
    {
        uint16_t v;
        std::memcpy(&v, prefixBytes + 2 * code, 2);
        return v;
    }
    void SetPrefix(int code, uint16_t v) const { std::memcpy(prefixBytes + 2 * code, &v, 2); }
};

ShrinkTables TablesIn(uint8_t* slide)
{
    return {slide, slide + 2 * kCodes, slide + 3 * kCodes};
}

bool IsFree(const ShrinkTables& t, int code)
{
    return code >= kFirstFree && (t.Prefix(code) & kFree) != 0;
}

int LowestFree(const ShrinkTables& t, int from)
{
    while (from < kCodes && !IsFree(t, from))
        ++from;
    return from;
}

// 256, 2: every code from 257 up that no assigned code uses as prefix becomes free.
void PartialClear(const ShrinkTables& t)
{
    uint8_t* isPrefix = t.stack; // the stack is idle between codes
    std::memset(isPrefix, 0, kCodes);
    for (int code = kFirstFree; code < kCodes; ++code)
        if (!IsFree(t, code))
            isPrefix[t.Prefix(code) & kPrefixMask] = 1;
    for (int code = kFirstFree; code < kCodes; ++code)
        if (!isPrefix[code])
            t.SetPrefix(code, t.Prefix(code) | kFree);
}

// Appends a decoded string to the output buffer in block moves.
void WriteString(TDecodeRun& run, const uint8_t* from, int n)
{
    while (n > 0) {
        int part = std::min(n, TDecodeRun::WindowSize - run.OutputCount);
        std::memcpy(run.Output + run.OutputCount, from, static_cast<size_t>(part));
        run.OutputCount += part;
        from += part;
        n -= part;
        if (run.OutputCount == TDecodeRun::WindowSize)
            run.EmitWindow();
    }
}

} // namespace

void DecodeShrink(TDecodeRun& run)
{
    ShrinkTables t = TablesIn(run.Slide);
    for (int code = 0; code < kCodes; ++code) {
        t.SetPrefix(code, code >= kFirstFree ? kFree : 0);
        t.suffix[code] = static_cast<uint8_t>(code);
    }
    int codeBits = 9;
    int nextFree = kFirstFree;

    // The first code is a byte of its own.
    int previous = static_cast<int>(TakeBits(run, codeBits));
    if (!run.EndOfInput && previous < kControl) {
        uint8_t previousFirst = static_cast<uint8_t>(previous);
        run.OutputByte(previousFirst);

        // Until the input ends inside a code.
        for (;;) {
            int code = static_cast<int>(TakeBits(run, codeBits));
            if (run.EndOfInput)
                break;
            if (code == kControl) {
                int sub = static_cast<int>(TakeBits(run, codeBits));
                if (run.EndOfInput)
                    break;
                if (sub == 1) {
                    if (codeBits == kMaxCodeBits)
                        break; // widening beyond 13 bits: bad data
                    ++codeBits;
                } else if (sub == 2) {
                    PartialClear(t);
                    nextFree = LowestFree(t, kFirstFree);
                }
                continue;
            }
            if (code >= kCodes)
                break;

            // Expand onto the stack, last byte first.
            int sp = kCodes;
            int walk = code;
            if (IsFree(t, code)) {
                // Only the code about to be defined may be sent before it exists: the previous string plus
                // its own first byte.
                if (code != nextFree)
                    break;
                t.stack[--sp] = previousFirst;
                walk = previous;
            }
            while (walk >= kFirstFree && sp > 0) {
                t.stack[--sp] = t.suffix[walk];
                walk = t.Prefix(walk) & kPrefixMask;
            }
            if (sp == 0)
                break; // a chain longer than the stack: bad data (a loop made by corrupt clears)
            t.stack[--sp] = static_cast<uint8_t>(walk);
            uint8_t first = t.stack[sp];
            WriteString(run, t.stack + sp, kCodes - sp);

            // The new code: previous string plus the first byte of this one.
            if (nextFree < kCodes) {
                t.SetPrefix(nextFree, static_cast<uint16_t>(previous));
                t.suffix[nextFree] = first;
                nextFree = LowestFree(t, nextFree + 1);
            }
            previous = code;
            previousFirst = first;
        }
    }
    // What is left in the output buffer, also after bad data.
    run.EmitWindow();
}

} // namespace zip
