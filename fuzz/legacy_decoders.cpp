// Feeds arbitrary bytes to the legacy decoders: first byte method and flags, two bytes of size, then the data.
#include "zip/component/decoder_run.h"
#include "zip/component/explode.h"
#include "zip/component/unreduce.h"
#include "zip/component/unshrink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Overflow
{
};

class FuzzRun : public zip::DecoderRun
{
public:
    FuzzRun(const uint8_t* data, size_t size)
        : data_(data), size_(size), slide_(zip::kSlideSize), out_(zip::kOutputSize)
    {
        slide = slide_.data();
        output = out_.data();
        compressedSize = static_cast<uint32_t>(size);
    }
    int FetchInputByte(uint8_t& b) override
    {
        if (pos_ >= size_)
            return 0;
        b = data_[pos_++];
        return 8;
    }
    void EmitWindow() override
    {
        written_ += outputCount;
        outputCount = 0;
        if (written_ > uncompressedSize)
            throw Overflow();
    }
    void ReportOutOfMemory(const std::string&) override {}

private:
    const uint8_t* data_;
    size_t size_, pos_ = 0;
    uint64_t written_ = 0;
    std::vector<uint8_t> slide_, out_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    int method = 1 + data[0] % 6;
    FuzzRun run(data + 3, size - 3);
    run.flags = static_cast<uint16_t>((data[0] >> 3) & 6);
    // Sizes up to 16 MB, in steps of 256 bytes.
    run.uncompressedSize = (static_cast<uint32_t>(data[1]) << 8 | data[2]) << 8;
    try {
        if (method == 1)
            zip::DecodeShrink(run);
        else if (method <= 5)
            zip::DecodeReduce(run, method);
        else
            zip::DecodeImplode(run);
    } catch (const Overflow&) {
    }
    return 0;
}
