#pragma once
// Inflate between memory buffers, through the same run and decoder as extraction (tests, benchmarks, fuzzing).
#include "zip/component/decode_run.h"

#include <string>
#include <string_view>

namespace zip {

// Keeps one run's buffers for many streams.
class TMemoryInflater : private TDecodePort
{
public:
    TMemoryInflater() : run_(*this) {}
    // Raw deflate data appended to output; true when the final block was reached without error. Output beyond
    // limit bytes ends the decoding, as an entry larger than its stated size does.
    bool Inflate(std::string_view deflated, std::string& output, size_t limit = std::string::npos);

private:
    void ReadInput(uint8_t* buffer, int32_t count) override;
    void WriteOutput(uint8_t* data, int32_t count) override;

    TDecodeRun run_;
    std::string_view input_;
    size_t pos_ = 0;
    std::string* output_ = nullptr;
    size_t limit_ = 0;
};

inline bool InflateBytes(std::string_view deflated, std::string& output, size_t limit = std::string::npos)
{
    return TMemoryInflater().Inflate(deflated, output, limit);
}

} // namespace zip
