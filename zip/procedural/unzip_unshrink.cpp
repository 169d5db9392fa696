// Shrink: LZW with codes of 9 to 13 bits, code 256 as the escape for raising the code size and for the
// partial clear that frees every code no other code builds on.
#include "zip/procedural/unzip_decoders.h"

#include <memory>
#include <vector>

namespace zip {

namespace {

constexpr int FirstFree = 257;
constexpr int LastCode = 8192;
constexpr unsigned MaxCodeSize = 13;
constexpr int StackSize = 8193;
constexpr int OutBufferSize = 767;

// The working area, apart from the output window: codes 257 to 8192 and the string stack.
struct ShrinkTables
{
    // For a code in use its prefix code; for a free code the negated number of the next free code.
    int32_t prefix[LastCode + 1];
    unsigned char suffix[LastCode + 1];
    unsigned char stack[StackSize];
    unsigned char out[OutBufferSize];
};

class Unshrinker
{
public:
    explicit Unshrinker(ExtractionState& s) : s_(s), t_(std::make_unique<ShrinkTables>())
    {
        for (int c = FirstFree; c <= LastCode; ++c)
            t_->prefix[c] = -(c + 1);
    }

    int Run()
    {
        int64_t budget = int64_t{s_.CompressedSize} * 8;
        if (budget < codeSize_)
            return Flush();
        budget -= codeSize_;
        int previous = static_cast<int>(s_.TakeBits(codeSize_));
        if (previous > 255)
            return uzrBadFormat;
        if (!Put(static_cast<unsigned char>(previous)))
            return uzrWriteFailed;

        // The budget alone would let a compressed size larger than the file run on over the last block.
        while (!s_.Aborted && !s_.EndOfInput && budget >= codeSize_) {
            budget -= codeSize_;
            const int code = static_cast<int>(s_.TakeBits(codeSize_));
            if (code == 256) {
                if (budget < codeSize_)
                    break;
                budget -= codeSize_;
                const uint32_t control = s_.TakeBits(codeSize_);
                if (control == 1) {
                    if (++codeSize_ > MaxCodeSize)
                        return uzrBadFormat;
                } else if (control == 2) {
                    PartialClear();
                } else {
                    return uzrBadFormat;
                }
                continue;
            }
            // The string of the code, built backwards on the stack.
            int top = StackSize;
            int c = code;
            const bool definedNow = code > 256 && t_->prefix[code] < 0;
            if (definedNow) {
                // A code defined by this very step: the previous string and its own first character.
                if (code != head_)
                    return uzrBadFormat;
                --top; // its last character, filled in below
                c = previous;
            }
            while (c > 256) {
                if (t_->prefix[c] < 0 || top == 1)
                    return uzrBadFormat;
                t_->stack[--top] = t_->suffix[c];
                c = t_->prefix[c];
            }
            t_->stack[--top] = static_cast<unsigned char>(c);
            const unsigned char first = t_->stack[top];
            if (definedNow)
                t_->stack[StackSize - 1] = first;
            for (int i = top; i < StackSize; ++i)
                if (!Put(t_->stack[i]))
                    return uzrWriteFailed;

            if (head_ <= LastCode) {
                const int next = -t_->prefix[head_];
                t_->prefix[head_] = previous;
                t_->suffix[head_] = first;
                head_ = next;
            }
            previous = code;
        }
        if (const int r = Flush(); r != uzrOk)
            return r;
        if (s_.Aborted)
            return uzrAborted;
        return s_.EndOfInput ? uzrReadFailed : uzrOk;
    }

private:
    // Frees every code in use that is no other code's prefix; the freed codes, ascending, go in front of the
    // free list.
    void PartialClear()
    {
        std::vector<bool> isPrefix(LastCode + 1, false);
        for (int c = FirstFree; c <= LastCode; ++c)
            if (t_->prefix[c] > 256)
                isPrefix[static_cast<size_t>(t_->prefix[c])] = true;
        int firstFreed = 0, lastFreed = 0;
        for (int c = FirstFree; c <= LastCode; ++c) {
            if (t_->prefix[c] < 0 || isPrefix[static_cast<size_t>(c)])
                continue;
            if (lastFreed != 0)
                t_->prefix[lastFreed] = -c;
            else
                firstFreed = c;
            lastFreed = c;
        }
        if (firstFreed == 0)
            return;
        t_->prefix[lastFreed] = -head_;
        head_ = firstFreed;
    }

    bool Put(unsigned char b)
    {
        t_->out[outCount_++] = b;
        if (outCount_ < OutBufferSize)
            return true;
        outCount_ = 0;
        return s_.WriteOutput(t_->out, OutBufferSize);
    }

    int Flush()
    {
        if (outCount_ > 0 && !s_.WriteOutput(t_->out, outCount_))
            return uzrWriteFailed;
        outCount_ = 0;
        return uzrOk;
    }

    ExtractionState& s_;
    std::unique_ptr<ShrinkTables> t_;
    int head_ = FirstFree; // the next free code; above LastCode when none is left
    unsigned codeSize_ = 9;
    uint32_t outCount_ = 0;
};

} // namespace

int DecodeShrink(ExtractionState& s)
{
    if (s.CompressedSize == SizeUnknown)
        return uzrBadMethod;
    s.ResetInput();
    return Unshrinker(s).Run();
}

} // namespace zip
