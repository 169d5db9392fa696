#pragma once
// Copies of deflate matches for the fast loops of both readers' inflates. Inside a 32 KB window that wraps, each
// writes exactly the match's bytes, since the bytes behind a match's end are still history; a linear window with
// room ahead takes the copy that may write a few bytes too many.
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zip {

// Length bytes at dst repeating the dist (2 to 7) bytes before it, length at least 8: the first 8 bytes one by
// one, then that pattern in 8-byte stores that advance by a multiple of dist, so each store starts in phase;
// nothing is written behind the match's end, where the window still holds history.
inline void RepeatPattern(uint8_t* dst, uint32_t dist, uint32_t length)
{
    static constexpr uint8_t Advance[8] = {0, 0, 8, 6, 8, 5, 6, 7};
    const uint8_t* src = dst - dist;
    for (uint32_t i = 0; i < 8; ++i)
        dst[i] = src[i];
    uint8_t pattern[8];
    std::memcpy(pattern, dst, 8);
    const uint32_t step = Advance[dist];
    uint32_t i = step;
    for (; i + 8 <= length; i += step)
        std::memcpy(dst + i, pattern, 8);
    for (; i < length; ++i)
        dst[i] = dst[i - dist];
}

// Bytes that CopyMatchOverrunning may write behind a match's end.
constexpr uint32_t MatchOverrun = 8;

// Length bytes (at least 3) at dst from dist (at least 1) bytes before it, in a buffer with nothing to keep behind
// the match: whole 8-byte stores that may write up to 7 bytes too many, which the next symbols overwrite.
inline void CopyMatchOverrunning(uint8_t* dst, uint32_t dist, uint32_t length)
{
    const uint8_t* src = dst - dist;
    uint8_t* const end = dst + length;
    if (dist >= 8) {
        // Each store reads bytes at least 8 behind the ones it writes, so all are final.
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < end);
    } else if (dist == 1) {
        const uint64_t v = *src * uint64_t{0x0101010101010101};
        do {
            std::memcpy(dst, &v, 8);
            dst += 8;
        } while (dst < end);
    } else {
        // The first 8 bytes one by one, then that pattern in stores advancing by a multiple of dist.
        static constexpr uint8_t Advance[8] = {0, 0, 8, 6, 8, 5, 6, 7};
        for (uint32_t i = 0; i < 8; ++i)
            dst[i] = src[i];
        uint8_t pattern[8];
        std::memcpy(pattern, dst, 8);
        const uint32_t step = Advance[dist];
        for (uint32_t i = step; i < length; i += step)
            std::memcpy(dst + i, pattern, 8);
    }
}

// Length bytes from src, which lies at or ahead of dst (src >= dst), so each 8-byte move reads bytes before any
// move writes over them. With the two at least 8 apart, a last move that overlaps the one before it ends the copy
// exactly, as do two 4-byte moves for a short one.
inline void CopyFromAhead(uint8_t* dst, const uint8_t* src, uint32_t length)
{
    auto move = [](uint8_t* to, const uint8_t* from, size_t n) {
        uint64_t v;
        std::memcpy(&v, from, n);
        std::memcpy(to, &v, n);
    };
    const bool apart = src - dst >= 8;
    uint32_t i = 0;
    if (apart && length >= 8) {
        for (; i + 8 <= length; i += 8)
            move(dst + i, src + i, 8);
        if (i < length)
            move(dst + length - 8, src + length - 8, 8);
        return;
    }
    if (apart && length >= 4) {
        move(dst, src, 4);
        move(dst + length - 4, src + length - 4, 4);
        return;
    }
    for (; i + 8 <= length; i += 8)
        move(dst + i, src + i, 8);
    for (; i < length; ++i)
        dst[i] = src[i];
}

// Length bytes at dst from dist bytes before it, inside one pass over the window (dist <= dst's window offset).
inline void CopyBehind(uint8_t* dst, uint32_t dist, uint32_t length)
{
    const uint8_t* src = dst - dist;
    if (dist >= 8 && length >= 8) {
        // Each chunk reads bytes at least 8 behind the ones it writes, so all are final; the last chunk ends
        // exactly at the match's end.
        uint32_t i = 0;
        do {
            std::memcpy(dst + i, src + i, 8);
            i += 8;
        } while (i + 8 <= length);
        std::memcpy(dst + length - 8, src + length - 8, 8);
    } else if (dist == 1)
        std::memset(dst, *src, length);
    else if (dist >= 8) {
        // Shorter than 8 and than its distance: two 4-byte moves that may overlap each other, or the 3 bytes of
        // a shortest match.
        if (length >= 4) {
            std::memcpy(dst, src, 4);
            std::memcpy(dst + length - 4, src + length - 4, 4);
        } else {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    } else if (length < 8)
        for (uint32_t i = 0; i < length; ++i)
            dst[i] = src[i];
    else
        RepeatPattern(dst, dist, length);
}

// Length bytes at window offset w from dist bytes before it, where the source starts in the previous pass over
// the window (dist > w): ahead of the target, and maybe running on past the window's end into this pass's first
// bytes, which lie dist behind the target. The window has room for the match at w.
inline void CopyFromPreviousPass(uint8_t* window, uint32_t w, uint32_t dist, uint32_t length)
{
    constexpr uint32_t WindowBytes = 32768;
    uint8_t* dst = window + w;
    const uint32_t s = WindowBytes + w - dist;
    const uint32_t head = std::min(length, WindowBytes - s);
    CopyFromAhead(dst, window + s, head);
    if (head < length) {
        const uint32_t rest = length - head;
        if (dist >= rest)
            std::memcpy(dst + head, window, rest);
        else
            for (uint32_t i = 0; i < rest; ++i)
                dst[head + i] = window[i];
    }
}

} // namespace zip
