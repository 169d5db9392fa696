#include "zip/component/descriptor_probe.h"

#include "zip/common/zip_format.h"
#include "zip/component/crc32.h"
#include "zip/component/decoders.h"
#include "zip/component/zip_exceptions.h"

#include <cstdint>
#include <limits>

namespace zip {

bool TDescriptorProbe::Measure(plat::TStream& stream, int64_t dataStart, TDescribedData& found)
{
    const int64_t available = stream.Size() - dataStart;
    if (available <= 0)
        return false;
    stream.Seek(dataStart, plat::soBeginning);
    stream_ = &stream;
    crc_ = 0xFFFFFFFFu;
    produced_ = 0;
    // The rest of the file is the most the data can hold; the stream's final block ends it sooner.
    run_.StartEntry({zmDeflated, 0, available, -1});
    const bool decoded = DecodeDeflate(run_);
    stream_ = nullptr;
    if (!decoded)
        return false;
    // Whole bytes still in the bit buffer were read ahead of the stream's end and are not part of it.
    const int64_t consumed = available - run_.UnreadInput() - (run_.InputEnd - run_.InputPos) - run_.BitCount / 8;
    const int64_t at = dataStart + consumed;
    uint8_t tail[SignedDataDescriptorSize];
    if (stream.Seek(at, plat::soBeginning) != at)
        return false;
    const int64_t got = stream.Read(tail, sizeof tail);
    const uint32_t crc = ~crc_;
    const auto states = [&](const uint8_t* d) {
        return GetU32(d) == crc && GetU32(d + 4) == static_cast<uint64_t>(consumed) &&
               GetU32(d + 8) == static_cast<uint64_t>(produced_);
    };
    int size = 0;
    if (got >= SignedDataDescriptorSize && GetU32(tail) == DataDescriptorSignature && states(tail + 4))
        size = SignedDataDescriptorSize;
    else if (got >= DataDescriptorSize && states(tail))
        size = DataDescriptorSize;
    else
        return false;
    found.Crc32 = crc;
    found.CompressedSize = static_cast<uint32_t>(consumed);
    found.UncompressedSize = static_cast<uint32_t>(produced_);
    found.End = at + size;
    return true;
}

void TDescriptorProbe::ReadInput(uint8_t* buffer, int32_t count)
{
    if (stream_->Read(buffer, count) != count)
        throw EFatalUnzipError(unzipmsg::PrematureEnd);
}

void TDescriptorProbe::WriteOutput(uint8_t* data, int32_t count)
{
    // A descriptor holds 32-bit sizes: more output than that cannot be the entry it describes.
    produced_ += count;
    if (produced_ > std::numeric_limits<uint32_t>::max())
        throw EBiggerThanUncompressed(unzipmsg::BiggerThanUncompressed);
    crc_ = CrcUpdate(crc_, data, static_cast<size_t>(count));
}

} // namespace zip
