#pragma once
// The class library's byte streams: a logical position over a sized store.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum SeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream
{
public:
    virtual ~TStream() = default;

    // Return the bytes moved, which may be fewer than asked.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
    virtual void SetSize(int64_t size);
    virtual int64_t Size();

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }

    // All or nothing: raise EReadError / EWriteError when fewer bytes move.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    void WriteString(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); }
    // Copies count bytes from source's position; count 0 copies all of source from position 0.
    int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream
{
public:
    TMemoryStream() = default;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }

    void Clear();
    char* Memory() { return data_.data(); }
    const char* Memory() const { return data_.data(); }
    std::string_view View() const { return data_; }
    void LoadFromStream(TStream& source);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    void SaveToStream(TStream& target);

private:
    std::string data_;
    int64_t position_ = 0;
};

// Modes of the class library; the share flags are accepted and have no effect here.
enum FileMode : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

// A stream over an operating-system file descriptor it does not own.
class THandleStream : public TStream
{
public:
    explicit THandleStream(int handle) : handle_(handle) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int Handle() const { return handle_; }

protected:
    int handle_;
};

// Opens by the Windows-form name through the file layer (separator mapping, case-insensitive fall-back).
class TFileStream : public THandleStream
{
public:
    TFileStream(const std::string& fileName, unsigned mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

} // namespace plat
