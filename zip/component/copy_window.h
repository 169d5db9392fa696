#pragma once
// The sliding window of unreduce and explode: bytes and back-copies go in, every full window goes to the run's
// output buffer.
#include "zip/component/decode_run.h"

#include <algorithm>
#include <cstring>

namespace zip {

class CopyWindow
{
public:
    // Size is a power of two no larger than the slide buffer.
    CopyWindow(TDecodeRun& run, uint32_t size) : run_(run), window_(run.Slide), size_(size) {}

    void Put(uint8_t b)
    {
        window_[pos_++] = b;
        ++written_;
        if (pos_ == size_)
            Flush();
    }
    // Length bytes from Distance back; positions before the start of the entry read as zero until the window
    // has been flushed once.
    void Copy(uint32_t distance, uint32_t length)
    {
        while (length > 0) {
            if (!flushed_ && distance > pos_) {
                uint32_t zeros = std::min(length, distance - pos_);
                for (uint32_t i = 0; i < zeros; ++i)
                    Put(0);
                length -= zeros;
                continue;
            }
            uint32_t from = (pos_ - distance) & (size_ - 1);
            uint32_t part = std::min({length, size_ - from, size_ - pos_});
            if (distance >= part) {
                // Source and target neither overlap nor cross the window's end: one block move.
                std::memmove(window_ + pos_, window_ + from, part);
                pos_ += part;
                written_ += part;
                length -= part;
                if (pos_ == size_)
                    Flush();
            } else {
                Put(window_[from]);
                --length;
            }
        }
    }
    // The bytes of the last, partial window.
    void Finish() { run_.FlushWindow(static_cast<int32_t>(pos_)); }
    uint64_t Written() const { return written_; }

private:
    void Flush()
    {
        run_.FlushWindow(static_cast<int32_t>(size_));
        pos_ = 0;
        flushed_ = true;
    }

    TDecodeRun& run_;
    uint8_t* window_;
    uint32_t size_;
    uint32_t pos_ = 0;
    uint64_t written_ = 0;
    bool flushed_ = false;
};

} // namespace zip
