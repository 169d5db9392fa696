#include "zip/component/buffered_file_stream.h"

namespace zip {

TBufferedFileStream::TBufferedFileStream(const std::string& fileName, int bufSize, bool flushOnClose, unsigned mode)
    : TBufferedFileStream(std::make_unique<plat::TFileStream>(fileName, mode), bufSize, flushOnClose, mode)
{
}

TBufferedFileStream::TBufferedFileStream(std::unique_ptr<plat::TFileStream> file, int bufSize, bool flushOnClose,
                                         unsigned mode)
    : TBufferedStream(file.get(), bufSize), file_(std::move(file))
{
    SetFlushOnClose(flushOnClose && (mode & 3) != 0);
}

TBufferedFileStream::~TBufferedFileStream()
{
    // The buffered stream's own ending (store, flush) must run while the file is still open.
    FinishQuietly();
}

} // namespace zip
