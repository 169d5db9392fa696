#include "zip/component/unreduce.h"

#include "zip/component/copy_window.h"
#include "zip/component/legacy_bits.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {

constexpr uint32_t kWindowSize = 16384;
constexpr int kSetRoom = 64; // a 6-bit count fits, though a sound set holds at most 32
constexpr int kMaxFollowers = 32;
constexpr uint8_t kEscape = 144;

// Indexed by the compression factor 1 to 4.
constexpr uint8_t kLengthMask[5] = {0, 0x7F, 0x3F, 0x1F, 0x0F};
constexpr uint8_t kDistanceShift[5] = {0, 7, 6, 5, 4};
constexpr uint8_t kDistanceMask[5] = {0, 0x01, 0x03, 0x07, 0x0F};

// Bits needed to index n followers, n = 0 to 32.
constexpr uint8_t kIndexBits[kMaxFollowers + 1] = {8, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                                   5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

} // namespace

void DecodeReduce(TDecodeRun& run, int method)
{
    if (method < 2 || method > 5)
        return;
    const int factor = method - 1;
    uint8_t* sets = run.Slide + kWindowSize; // 256 sets of kSetRoom bytes
    uint8_t counts[256];

    // Follower sets, from character 255 down to 0.
    bool sound = true;
    for (int c = 255; c >= 0 && sound; --c) {
        uint32_t n = TakeBits(run, 6);
        if (n > kMaxFollowers || run.EndOfInput) {
            sound = false;
            break;
        }
        counts[c] = static_cast<uint8_t>(n);
        for (uint32_t i = 0; i < n; ++i)
            sets[c * kSetRoom + i] = static_cast<uint8_t>(TakeBits(run, 8));
        sound = !run.EndOfInput;
    }

    CopyWindow window(run, kWindowSize);
    if (sound) {
        // Bytes through the follower sets, then through the escape state machine.
        uint8_t last = 0;
        int state = 0;
        uint32_t length = 0, v = 0;
        const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(run.Entry().UncompressedSize, 0));
        while (window.Written() < size) {
            uint32_t c;
            int n = counts[last];
            if (n == 0 || TakeBits(run, 1) != 0)
                c = TakeBits(run, 8);
            else {
                uint32_t index = TakeBits(run, kIndexBits[n]);
                if (index >= static_cast<uint32_t>(n))
                    break; // an index past the set: bad data
                c = sets[last * kSetRoom + index];
            }
            if (run.EndOfInput)
                break;
            last = static_cast<uint8_t>(c);

            switch (state) {
            case 0:
                if (c != kEscape)
                    window.Put(static_cast<uint8_t>(c));
                else
                    state = 1;
                break;
            case 1:
                if (c == 0) {
                    window.Put(kEscape);
                    state = 0;
                } else {
                    v = c;
                    length = c & kLengthMask[factor];
                    state = length == kLengthMask[factor] ? 2 : 3;
                }
                break;
            case 2:
                length += c;
                state = 3;
                break;
            default: {
                uint32_t distance = ((v >> kDistanceShift[factor]) & kDistanceMask[factor]) * 256 + c + 1;
                window.Copy(distance, length + 3);
                state = 0;
                break;
            }
            }
        }
    }
    // What the window and the output buffer still hold.
    window.Finish();
    run.EmitWindow();
}

} // namespace zip
