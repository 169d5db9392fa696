#include "zip/component/buffered_stream.h"

#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "zip/component/file_routines.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace zip {

TBufferedStream::TBufferedStream(plat::TStream* inner, int bufSize)
    : inner_(inner), bufSize_(std::max(bufSize, 1)) // a buffer of no bytes could never make progress
{
    bufStart_ = std::make_unique<char[]>(static_cast<size_t>(bufSize_));
    bufEnd_ = bufStart_.get() + bufSize_;
    innerPos_ = inner_->Position();
}

TBufferedStream::~TBufferedStream()
{
    FinishQuietly();
}

void TBufferedStream::FinishQuietly() noexcept
{
    try {
        Close();
    } catch (const plat::Exception& e) {
        plat::ShowErrorBox(e.Message());
    } catch (const std::exception& e) {
        plat::ShowErrorBox(e.what());
    }
}

void TBufferedStream::Close()
{
    if (closed_)
        return;
    closed_ = true;
    if (state_ == bsWriting && !StoreBuffer())
        throw plat::EWriteError(std::string(plat::msg::WriteError));
    if (flushOnClose_ && writeHappened_) {
        if (auto* handle = dynamic_cast<plat::THandleStream*>(inner_); handle && ::fsync(handle->Handle()) != 0)
            throw plat::EWriteError(std::string(plat::msg::WriteError));
    }
}

int64_t TBufferedStream::BufferOffset() const
{
    switch (state_) {
    case bsReading:
        return bufPos_ - bufEnd_;
    case bsWriting:
        return bufPos_ - bufStart_.get();
    default:
        return 0;
    }
}

int64_t TBufferedStream::LogicalPosition()
{
    if (innerPos_ < 0)
        innerPos_ = inner_->Position();
    return innerPos_ + BufferOffset();
}

bool TBufferedStream::LoadBuffer()
{
    int64_t got = inner_->Read(bufStart_.get(), bufSize_);
    got = std::clamp<int64_t>(got, 0, bufSize_);
    if (innerPos_ >= 0)
        innerPos_ += got;
    bufPos_ = bufStart_.get();
    bufEnd_ = bufStart_.get() + got;
    state_ = got > 0 ? bsReading : bsIdle;
    BufferLoaded();
    return got > 0;
}

bool TBufferedStream::StoreBuffer()
{
    const int64_t pending = bufPos_ ? bufPos_ - bufStart_.get() : 0;
    int64_t taken = pending > 0 ? inner_->Write(bufStart_.get(), pending) : 0;
    lastStored_ = std::clamp<int64_t>(taken, 0, pending);
    if (innerPos_ >= 0)
        innerPos_ += lastStored_;
    bufPos_ = bufStart_.get();
    state_ = bsIdle;
    BufferStored();
    return lastStored_ == pending;
}

void TBufferedStream::UnreadByte(uint8_t b)
{
    if (!bufPos_ || bufPos_ == bufStart_.get())
        throw plat::EStreamError("Putback overflow");
    --bufPos_;
    *bufPos_ = static_cast<char>(b);
}

void TBufferedStream::BufferLoaded()
{
    if (OnBufferLoaded)
        OnBufferLoaded(*this);
}

void TBufferedStream::BufferStored()
{
    if (OnBufferStored)
        OnBufferStored(*this);
}

int64_t TBufferedStream::Read(void* buffer, int64_t count)
{
    // The usual small read, all of it in the read-ahead (a directory reads two per record).
    if (state_ == bsReading && count > 0 && bufEnd_ - bufPos_ >= count) {
        std::memcpy(buffer, bufPos_, static_cast<size_t>(count));
        bufPos_ += count;
        return count;
    }
    // Unwritten bytes go out first; outside read-ahead the buffer holds nothing to read.
    if (state_ == bsWriting && !StoreBuffer())
        throw plat::EWriteError(std::string(plat::msg::WriteError));
    if (state_ != bsReading)
        bufPos_ = bufEnd_ = bufStart_.get();

    // Serve from the buffer, refilling it as it runs dry.
    auto* out = static_cast<char*>(buffer);
    int64_t copied = 0;
    while (count > 0) {
        if (bufPos_ == bufEnd_ && !LoadBuffer())
            break;
        int64_t n = std::min<int64_t>(count, bufEnd_ - bufPos_);
        PtrMove(out + copied, bufPos_, n);
        bufPos_ += n;
        copied += n;
        count -= n;
    }
    return copied;
}

int64_t TBufferedStream::ReadPastBuffer(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    if (state_ == bsWriting && !StoreBuffer())
        throw plat::EWriteError(std::string(plat::msg::WriteError));

    // The read-ahead first: the inner stream stands behind it.
    auto* out = static_cast<char*>(buffer);
    int64_t copied = 0;
    if (state_ == bsReading) {
        copied = std::min<int64_t>(count, bufEnd_ - bufPos_);
        std::memcpy(out, bufPos_, static_cast<size_t>(copied));
        bufPos_ += copied;
        if (copied == count)
            return copied;
    }

    // The rest in one request; the buffer is empty afterwards, as after a seek.
    const int64_t got = std::clamp<int64_t>(inner_->Read(out + copied, count - copied), 0, count - copied);
    if (innerPos_ >= 0)
        innerPos_ += got;
    bufPos_ = nullptr;
    state_ = bsIdle;
    return copied + got;
}

int64_t TBufferedStream::Write(const void* buffer, int64_t count)
{
    // Leaving read-ahead puts the inner stream at the logical position; writing starts at the buffer's start.
    if (state_ != bsWriting) {
        if (state_ == bsReading)
            innerPos_ = inner_->Seek(LogicalPosition(), plat::soBeginning);
        state_ = bsIdle;
        bufPos_ = bufStart_.get();
        bufEnd_ = bufStart_.get() + bufSize_;
    }

    // Fill the buffer, storing it whenever it is full.
    const auto* in = static_cast<const char*>(buffer);
    int64_t taken = 0;
    while (count > 0) {
        int64_t n = std::min<int64_t>(count, bufEnd_ - bufPos_);
        PtrMove(bufPos_, in + taken, n);
        bufPos_ += n;
        taken += n;
        count -= n;
        if (bufPos_ == bufEnd_) {
            const int64_t pending = bufPos_ - bufStart_.get();
            if (!StoreBuffer()) {
                // The refused bytes are the tail of the buffer; those of this call are not reported as written.
                taken -= std::min(pending - lastStored_, n);
                break;
            }
        }
    }

    // Bytes left in the buffer wait for the next store.
    state_ = bufPos_ > bufStart_.get() ? bsWriting : bsIdle;
    if (taken > 0) {
        writeHappened_ = true;
        closed_ = false; // a later Close or the destructor stores and flushes these bytes
    }
    return taken;
}

int64_t TBufferedStream::Size()
{
    return std::max(inner_->Size(), LogicalPosition());
}

int64_t TBufferedStream::Seek(int64_t offset, plat::SeekOrigin origin)
{
    // The target position from the logical one.
    const int64_t here = LogicalPosition();
    int64_t target;
    switch (origin) {
    case plat::soBeginning:
        target = offset;
        break;
    case plat::soCurrent:
        target = here + offset;
        break;
    case plat::soEnd:
        target = std::max(inner_->Size(), here) - (offset < 0 ? -offset : offset);
        break;
    default:
        throw plat::Exception(plat::FormatMessage("\x18Invalid seek origin (%d)", std::to_string(origin)));
    }

    // The current position costs nothing.
    if (target == here)
        return here;

    // Anywhere else: unwritten bytes go out and the buffer starts empty at the target.
    if (state_ == bsWriting && !StoreBuffer())
        throw plat::Exception("\nSeek error");
    const int64_t reached = inner_->Seek(target, plat::soBeginning);
    innerPos_ = reached;
    bufPos_ = nullptr;
    state_ = bsIdle;
    return reached; // the target, unless the inner stream clamps or fails
}

} // namespace zip
