// Feeds arbitrary bytes to the legacy decoders through the method dispatch: first byte method and flags, two
// bytes of size, then the data.
#include "zip/component/decode_run.h"
#include "zip/component/decoders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Stop
{
};

class FuzzPort : public zip::TDecodePort
{
public:
    FuzzPort(const uint8_t* data, size_t size, uint32_t limit) : data_(data), size_(size), limit_(limit) {}
    void ReadInput(uint8_t* buffer, int32_t count) override
    {
        if (size_ - pos_ < static_cast<size_t>(count))
            throw Stop();
        std::memcpy(buffer, data_ + pos_, static_cast<size_t>(count));
        pos_ += static_cast<size_t>(count);
    }
    void WriteOutput(uint8_t*, int32_t count) override
    {
        written_ += static_cast<uint64_t>(count);
        if (written_ > limit_)
            throw Stop();
    }

private:
    const uint8_t* data_;
    size_t size_, pos_ = 0;
    uint64_t limit_, written_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int method = 1 + data[0] % 6;
    // Sizes up to 16 MB, in steps of 256 bytes.
    const uint32_t limit = (static_cast<uint32_t>(data[1]) << 8 | data[2]) << 8;
    FuzzPort port(data + 3, size - 3, limit);
    zip::TDecodeRun run(port);
    run.StartEntry({method, static_cast<uint16_t>((data[0] >> 3) & 6), static_cast<int64_t>(size - 3), limit});
    try {
        zip::DecodeEntry(run, method);
    } catch (const Stop&) {
    }
    return 0;
}
