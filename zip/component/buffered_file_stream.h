#pragma once
// A buffered stream over a file of its own.
#include "platform/core/streams.h"
#include "zip/component/buffered_stream.h"

#include <memory>
#include <string>

namespace zip {

class TBufferedFileStream : public TBufferedStream
{
public:
    // Opens fileName with the class library's mode (its open and create errors reach the caller). The operating
    // system's buffers are flushed at the end only when flushOnClose is asked for and the mode writes.
    TBufferedFileStream(const std::string& fileName, int bufSize, bool flushOnClose, unsigned mode);
    ~TBufferedFileStream() override;

    int OsHandle() const { return file_->Handle(); }
    const std::string& FileName() const { return file_->FileName(); }

private:
    // Built before the buffered stream, which keeps a pointer to it.
    TBufferedFileStream(std::unique_ptr<plat::TFileStream> file, int bufSize, bool flushOnClose, unsigned mode);
    std::unique_ptr<plat::TFileStream> file_;
};

} // namespace zip
