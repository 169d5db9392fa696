#pragma once
// A buffer in front of another stream: read-ahead while reading, write-behind while writing, one logical position.
#include "platform/core/streams.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zip {

class TBufferedStream : public plat::TStream
{
public:
    enum BufferState : uint8_t { bsIdle = 0, bsReading = 1, bsWriting = 2 };
    using TNotifyEvent = std::function<void(TBufferedStream& sender)>;

    // inner is not owned and must outlive the buffered stream.
    TBufferedStream(plat::TStream* inner, int bufSize);
    // Stores unwritten bytes; a store that fails here is shown in the error box, since a destructor cannot raise.
    // Call Close first to get the failure as an exception.
    ~TBufferedStream() override;
    TBufferedStream(const TBufferedStream&) = delete;
    TBufferedStream& operator=(const TBufferedStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    // Reads like Read, but what the buffer does not hold comes straight from the inner stream in one request:
    // for a large block read once. Nothing stays buffered, so no byte can be put back after it.
    int64_t ReadPastBuffer(void* buffer, int64_t count);
    // Answers only the bytes that reached the inner stream or wait in the buffer; bytes the inner stream refused
    // are never counted.
    int64_t Write(const void* buffer, int64_t count) override;
    // soEnd counts back from the end whatever the offset's sign; other origins raise plat::Exception.
    int64_t Seek(int64_t offset, plat::SeekOrigin origin) override;
    // The logical size, without disturbing the buffer.
    int64_t Size() override;

    virtual bool LoadBuffer();
    virtual bool StoreBuffer();
    // Puts b back in front of the read position; raises plat::EStreamError "Putback overflow" when there is no room.
    virtual void UnreadByte(uint8_t b);

    // Stores unwritten bytes (raising plat::EWriteError when the inner stream takes fewer) and, when FlushOnClose
    // is set and something was written to a file, flushes the operating system's buffers. Once closed, it does
    // nothing again until more bytes are written.
    void Close();

    plat::TStream* InnerStream() const { return inner_; }
    int BufSize() const { return bufSize_; }
    BufferState BufState() const { return state_; }
    bool FlushOnClose() const { return flushOnClose_; }
    void SetFlushOnClose(bool flush) { flushOnClose_ = flush; }
    bool WriteHappened() const { return writeHappened_; }

    TNotifyEvent OnBufferLoaded;
    TNotifyEvent OnBufferStored;

protected:
    virtual void BufferLoaded();
    virtual void BufferStored();
    // The destructor's work, for a derived class that must finish before it frees the inner stream.
    void FinishQuietly() noexcept;

private:
    int64_t BufferOffset() const;
    int64_t LogicalPosition();

    plat::TStream* inner_;
    std::unique_ptr<char[]> bufStart_;
    char* bufPos_ = nullptr; // nullptr after a seek: nothing buffered
    char* bufEnd_;
    int bufSize_;
    BufferState state_ = bsIdle;
    bool flushOnClose_ = false;
    bool writeHappened_ = false;
    bool closed_ = false;
    int64_t lastStored_ = 0; // bytes the inner stream took in the last store
    // Where the inner stream stands, kept from what it answered, so that asking for the position costs no call
    // to the file; -1 when a failed seek left it unknown.
    int64_t innerPos_;
};

} // namespace zip
