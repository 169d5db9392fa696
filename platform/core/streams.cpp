/*
 * Implements streams over memory and over file descriptors. The base builds sizing, copying and
 * exact-length transfers on Read, Write and Seek, turning a short count into an exception. Memory
 * streams load and save through those exact-length calls, using a short-lived file stream when
 * given a file name. That file stream opens its descriptor in the constructor and closes it in the
 * destructor.
 */
#include "platform/core/streams.h"

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace plat {

void TStream::SetSize(int64_t) {}

int64_t TStream::Size()
{
    // Measures by seeking to the end and back, so the stream must be seekable; the caller's
    // position is put back.
    int64_t here = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(here, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(std::string(msg::ReadError));
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(std::string(msg::WriteError));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // A count of 0 means the whole source from its start; otherwise copying begins at the source's
    // current position.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    const int64_t total = count;
    // Copies in pieces of at most 0xF000 (61440) bytes: 100000 bytes go as 61440 and 38560. If the
    // source ends early, ReadBuffer throws and the pieces already written stay in the target.
    std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(count, 0xF000)));
    while (count > 0) {
        int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    int64_t size = Size();
    if (count <= 0 || position_ >= size)
        return 0;
    int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    int64_t end = position_ + count;
    // Grows only when the write passes the end: with size 10 and position 8, 5 bytes give end 13
    // and a buffer of 13.
    if (end > Size())
        data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin)
{
    switch (origin) {
    case soBeginning:
        position_ = offset;
        break;
    case soCurrent:
        position_ += offset;
        break;
    case soEnd:
        position_ = Size() + offset;
        break;
    }
    // A seek before the start stops at 0. One past the end is kept: Read returns 0 there and Write
    // grows the buffer.
    if (position_ < 0)
        position_ = 0;
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        size = 0;
    try {
        data_.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EStreamError(std::string(msg::MemoryStreamError));
    }
    if (position_ > size)
        position_ = size;
}

void TMemoryStream::Clear()
{
    data_.clear();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    int64_t size = source.Size();
    // The buffer must have its full size first, because ReadBuffer fills it directly.
    SetSize(size);
    if (size > 0)
        source.ReadBuffer(data_.data(), size);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& target)
{
    // Writes the whole contents whatever position_ is, starting at the target's current position.
    target.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName)
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

int64_t THandleStream::Read(void* buffer, int64_t count)
{
    int64_t done = 0;
    while (done < count) {
        // One call may deliver less than asked, so the loop goes on until the count is reached,
        // the file ends or an error occurs; a call interrupted by a signal is repeated. An error
        // shows only as a short count.
        ssize_t n = ::read(handle_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

int64_t THandleStream::Write(const void* buffer, int64_t count)
{
    int64_t done = 0;
    while (done < count) {
        ssize_t n = ::write(handle_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

int64_t THandleStream::Seek(int64_t offset, SeekOrigin origin)
{
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(handle_, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

void THandleStream::SetSize(int64_t size)
{
    if (::ftruncate(handle_, static_cast<off_t>(size)) != 0)
        throw EWriteError(std::string(msg::WriteError));
    // ftruncate leaves the file offset alone; without this step a later write would start past the
    // new end and leave a gap of zeros.
    if (Position() > size)
        Seek(size, soBeginning);
}

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : THandleStream(-1), fileName_(fileName)
{
    if (mode == fmCreate) {
        handle_ = CreateDiskFile(fileName);
        if (handle_ < 0)
            throw EFCreateError(FormatMessage(msg::FCreateError, fileName));
        return;
    }
    // Only the low two bits choose the access, and reading is the default. That is why fmCreate is
    // compared as a whole value beforehand.
    int flags = O_RDONLY;
    if ((mode & 3) == fmOpenWrite)
        flags = O_WRONLY;
    else if ((mode & 3) == fmOpenReadWrite)
        flags = O_RDWR;
    handle_ = OpenDiskFile(fileName, flags);
    // A throw here skips the destructor, which loses nothing because no descriptor was obtained.
    if (handle_ < 0)
        throw EFOpenError(FormatMessage(msg::FOpenError, fileName));
}

TFileStream::~TFileStream()
{
    if (handle_ >= 0)
        ::close(handle_);
}

} // namespace plat
