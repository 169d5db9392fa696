/*
 * Decodes raw deflate data between memory buffers: Inflate sets the source, target and ceiling,
 * and the shared decoder pulls input through ReadInput and delivers output through WriteOutput.
 */
#include "zip/component/memory_inflate.h"

#include "zip/component/decoders.h"
#include "zip/component/zip_exceptions.h"

#include <cstring>

namespace zip {

bool TMemoryInflater::Inflate(std::string_view deflated, std::string& output, size_t limit)
{
    input_ = deflated;
    pos_ = 0;
    output_ = &output;
    // Bytes already in output do not count against the limit: with 10 present and a limit of 5,
    // the ceiling is 15.
    limit_ = limit == std::string::npos ? limit : output.size() + limit;
    run_.StartEntry(static_cast<int64_t>(deflated.size()), 8);
    return DecodeDeflate(run_);
}

void TMemoryInflater::ReadInput(uint8_t* buffer, int32_t count)
{
    if (input_.size() - pos_ < static_cast<size_t>(count))
        throw EFatalUnzipError(unzipmsg::PrematureEnd);
    std::memcpy(buffer, input_.data() + pos_, count);
    pos_ += count;
}

void TMemoryInflater::WriteOutput(uint8_t* data, int32_t count)
{
    if (output_->size() + count > limit_)
        throw EBiggerThanUncompressed(unzipmsg::BiggerThanUncompressed);
    output_->append(reinterpret_cast<const char*>(data), count);
}

} // namespace zip
