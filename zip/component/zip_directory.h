#pragma once
// The component's model of an archive's directory: one entry, the end record with the archive comment, a list
// of entries kept in one of eight orders, and the record signatures, which can be set at run time.
#include "platform/core/streams.h"
#include "zip/component/object_lists.h"
#include "zip/component/persistent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zip {

// The current record signatures, with the bytes that byte-wise searches look for.
struct THeaderSignatures
{
    uint32_t Central;
    uint32_t Local;
    uint32_t End;
    uint8_t LocalBytes[4]; // the local signature in file order
    uint8_t EndFirstByte;
};

const THeaderSignatures& HeaderSignatures();
// A 0 argument selects that signature's default (0x02014B50, 0x04034B50, 0x06054B50).
void AssignHeaderSignatures(uint32_t central, uint32_t local, uint32_t end);

class TZipHeaderInfo : public TPersistent
{
public:
    // Replaces stream by the stream of the next disk of a multi-disk set.
    using TNextDiskEvent = std::function<void(TZipHeaderInfo& sender, plat::TStream*& stream)>;

    TZipHeaderInfo() { ResetFields(); }
    // A directory holds thousands of entries; they come from the entry store.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;
    std::string ClassName() const override { return "TZipHeaderInfo"; }

    // Copies every field but ConvertOemNames.
    void Assign(const TPersistent& source) override;
    void ResetFields();

    // Fill the fields from a central (46-byte) or local (30-byte) record in memory and the full stored name,
    // whose separators are "\" already.
    void TakeCentralFields(const void* record, std::string_view name);
    void TakeLocalFields(const void* record, std::string_view name);
    // From the OEM code page to the ANSI code page, in place, when ConvertOemNames is set.
    void ConvertOemName(std::string& name) const;

    // Read one record with its name at the stream's position. On failure (short read, wrong signature, cut
    // name) they answer false and put the stream back where the record began; on success the stream stands
    // behind the name.
    bool LoadCentralRecord(plat::TStream*& stream, const TNextDiskEvent& nextDisk);
    // The same from memory: bytes holds available bytes of the archive from the record's start, which lies at
    // offset. Answers the length of the whole record (fixed part, name, extra field and comment), or 0 with
    // nothing changed when that much is not there or the signature is wrong.
    size_t TakeCentralRecord(const char* bytes, size_t available, uint32_t offset);
    bool LoadLocalRecord(plat::TStream& stream);

    bool CommentPresent() const { return CommentLength != 0; }
    // The loaded comment, nullptr when none is loaded.
    const char* FileComment() const { return fileComment_.get(); }
    // A copy of text becomes the comment (nullptr: none) and sets CommentLength.
    void StoreComment(const char* text);
    bool EncryptedFlag() const { return (GeneralFlags & 0x0001) != 0; }
    bool DescriptorFlag() const { return (GeneralFlags & 0x0008) != 0; }

    const std::string& FileName() const { return fileName_; }
    const std::string& Directory() const { return directory_; }
    void StoreFileName(const std::string& name);
    // A folder gets a trailing "\" unless it has one or is empty.
    void StoreDirectory(const std::string& folder);

    uint16_t VersionMadeBy;
    uint16_t VersionNeeded;
    uint16_t GeneralFlags;
    uint16_t Method;
    uint32_t DosDateTime;
    uint32_t Crc32;
    int32_t CompressedSize;
    int32_t UncompressedSize;
    uint16_t NameLength; // Directory plus FileName
    uint16_t CentralExtraLength;
    uint16_t LocalExtraLength;
    uint16_t CommentLength;
    uint16_t DiskNumberStart;
    uint16_t InternalAttributes;
    uint32_t ExternalAttributes;
    uint32_t LocalHeaderOffset;
    uint32_t CentralRecordOffset; // where the central record began; 0 for an entry read from a local header
    bool Selected;
    bool ConvertOemNames = false;

protected:
    void AssignTo(TPersistent& dest) const override;

private:
    void CopyFrom(const TZipHeaderInfo& s);
    // cut: the length of the folder part, up to and with the last "\" or ":".
    void SplitName(std::string_view name, size_t cut);
    void TakeCentralFields(const void* record, std::string_view name, size_t cut);
    // The rest of a central record from its fixed part and its stored name.
    void TakeCentralName(const char* record, const char* stored, size_t length, uint32_t offset);
    // In place, when ConvertOemNames is set; high tells whether any byte is beyond ASCII.
    void ConvertOemBytes(char* name, size_t length, bool high) const;

    std::string fileName_;
    std::string directory_;
    std::unique_ptr<char[]> fileComment_;
};

// Inline: every entry of a directory starts with it.
inline void TZipHeaderInfo::ResetFields()
{
    VersionMadeBy = 20;
    VersionNeeded = 20;
    GeneralFlags = 0;
    Method = 8;
    DosDateTime = 0;
    Crc32 = 0xFFFFFFFF;
    CompressedSize = 0;
    UncompressedSize = 0;
    NameLength = 0;
    CentralExtraLength = 0;
    LocalExtraLength = 0;
    CommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 1;
    ExternalAttributes = 32;
    LocalHeaderOffset = 0;
    CentralRecordOffset = 0;
    fileName_.clear();
    directory_.clear();
    fileComment_.reset();
    Selected = false;
    ConvertOemNames = false;
}

class TEndCentral : public TPersistent
{
public:
    TEndCentral() { ResetFields(); }
    std::string ClassName() const override { return "TEndCentral"; }

    void Assign(const TPersistent& source) override;
    void ResetFields();

    // Finds the end record in the last 65,557 bytes of the stream (the record and the longest comment), the one
    // nearest the end. An empty stream counts as an archive without entries.
    bool LocateAndLoad(plat::TStream& stream);

    bool CommentPresent() const { return CommentLength != 0; }
    const char* ArchiveComment() const { return archiveComment_.get(); }
    void StoreComment(std::string_view text);

    uint32_t Signature;
    uint16_t ThisDisk;
    uint16_t CentralDisk;
    uint16_t EntriesThisDisk;
    uint16_t TotalEntries;
    uint32_t CentralSize;
    uint32_t CentralOffset;
    uint16_t CommentLength;
    int64_t CommentOffset; // of the archive comment in the file: the end record's offset plus 22
    bool CommentsModified;

protected:
    void AssignTo(TPersistent& dest) const override;

private:
    void CopyFrom(const TEndCentral& s);
    std::unique_ptr<char[]> archiveComment_;
};

enum TZipSortMode : uint8_t {
    ByName,
    ByFileName,
    ByDirectoryName,
    ByDate,
    ByCompressedSize,
    ByUnCompressedSize,
    ByRate,
    ByNone,
};

// A list of TZipHeaderInfo entries in one of the sort modes; the owner sets SortMode before adding entries.
class TSortedZip final : public TSortedObjectList
{
public:
    explicit TSortedZip(uint8_t duplicatesRule) : TSortedObjectList(duplicatesRule) {}
    std::string ClassName() const override { return "TSortedZip"; }

    // A directory's records mostly arrive in the physical order: an entry that belongs behind the last one goes
    // to the end without a search, and, the class being final, without a call through the list's interface.
    void InsertAt(int32_t index, TObject* item) override;
    int32_t Append(TObject* item) override
    {
        InsertAt(0, item);
        return 0;
    }

    TZipSortMode SortMode = ByNone;
    TZipHeaderInfo* Entry(int32_t index) const { return static_cast<TZipHeaderInfo*>(ItemAt(index)); }
    // Negative when a belongs before b. The date and size orders never answer 0, so ties keep their arrival order.
    int CompareKeys(const TObject* a, const TObject* b) const override;
};

} // namespace zip
