#include "zip/component/zip_directory.h"

#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "zip/common/byte_loads.h"
#include "zip/common/zip_format.h"
#include "zip/component/entry_store.h"
#include "zip/component/file_routines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zip {

// ---- Record signatures ----

namespace {

constexpr THeaderSignatures MakeSignatures(uint32_t central, uint32_t local, uint32_t end)
{
    central = central ? central : CentralHeaderSignature;
    local = local ? local : LocalHeaderSignature;
    end = end ? end : EndCentralSignature;
    return THeaderSignatures{central,
                             local,
                             end,
                             {static_cast<uint8_t>(local), static_cast<uint8_t>(local >> 8),
                              static_cast<uint8_t>(local >> 16), static_cast<uint8_t>(local >> 24)},
                             static_cast<uint8_t>(end)};
}

THeaderSignatures signatures = MakeSignatures(0, 0, 0);

// OEM 850 to ANSI 1252, byte for byte (both pages have one byte per character); characters that 1252 lacks,
// such as the box-drawing ones, become '?'.
const std::array<char, 256>& OemToAnsiTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        const plat::TCodePage& oem = plat::GetCodePage(plat::CP_OEMCP);
        const plat::TCodePage& ansi = plat::GetCodePage(plat::CP_ACP);
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const std::string out = ansi.Encode(oem.Decode(std::string_view(&byte, 1)));
            t[static_cast<size_t>(b)] = out.size() == 1 ? out[0] : '?';
        }
        return t;
    }();
    return table;
}

// The class library's CompareText on a + a2 against b + b2 without joining them: ASCII letters folded to upper
// case, bytes unsigned, the difference of the first differing bytes, a prefix before the longer string.
int CompareTextParts(std::string_view a1, std::string_view a2, std::string_view b1, std::string_view b2)
{
    auto upper = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 'a' && u <= 'z' ? u - 32 : static_cast<int>(u);
    };
    const size_t na = a1.size() + a2.size(), nb = b1.size() + b2.size();
    const size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        const char ca = i < a1.size() ? a1[i] : a2[i - a1.size()];
        const char cb = i < b1.size() ? b1[i] : b2[i - b1.size()];
        const int d = upper(ca) - upper(cb);
        if (d != 0)
            return d;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

// A value that orders date-times as their date-time values do; 0, below every real date, for one that is no
// real date-time (31 February, 24 o'clock, 60 seconds).
uint32_t DateKey(uint32_t dosDateTime)
{
    const DosDateTimeParts p = UnpackDosDateTime(dosDateTime);
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (p.Month < 1 || p.Month > 12 || p.Hour > 23 || p.Minute > 59 || p.Second > 59)
        return 0;
    const bool leap = p.Year % 4 == 0 && (p.Year % 100 != 0 || p.Year % 400 == 0);
    const int monthDays = days[p.Month - 1] + (p.Month == 2 && leap ? 1 : 0);
    if (p.Day < 1 || p.Day > monthDays)
        return 0;
    return dosDateTime; // date in the high word, each field above the next smaller one
}

// The physical order: by disk, then by the local header's offset read as a signed number.
inline int ComparePlaces(const TZipHeaderInfo& a, const TZipHeaderInfo& b)
{
    if (a.DiskNumberStart != b.DiskNumberStart)
        return int{a.DiskNumberStart} - int{b.DiskNumberStart};
    const auto oa = static_cast<int32_t>(a.LocalHeaderOffset), ob = static_cast<int32_t>(b.LocalHeaderOffset);
    return oa < ob ? -1 : oa > ob ? 1 : 0;
}

// Whether the table leaves every ASCII byte as it is (both pages agree there), so ASCII names need no pass.
bool TableKeepsAscii(const std::array<char, 256>& table)
{
    for (int b = 0; b < 0x80; ++b)
        if (table[static_cast<size_t>(b)] != static_cast<char>(b))
            return false;
    return true;
}

// Inline, since the reading of every record asks.
inline bool OemTableKeepsAscii()
{
    static const bool keeps = TableKeepsAscii(OemToAnsiTable());
    return keeps;
}

// The length of a stored name's folder part: up to and with its last "\" or ":".
size_t FolderEnd(std::string_view name)
{
    size_t cut = name.size();
    while (cut > 0 && name[cut - 1] != '\\' && name[cut - 1] != ':')
        --cut;
    return cut;
}

struct TNameScan
{
    size_t FolderEnd; // "/" counted as the "\" it becomes
    bool High;        // a byte beyond ASCII
    bool Slash;       // a "/" to turn into "\"
};

// Up to eight bytes of p as one little-endian word, the first byte lowest, zeros above n: the 1-3 and 4-7 byte
// cases from overlapping loads, so that no byte beyond p + n is touched.
uint64_t LoadShort(const char* p, size_t n)
{
    if (n >= 8)
        return LoadLittle64(p);
    auto byte = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
    if (n >= 4)
        return LoadLittle32(p) | (uint64_t{LoadLittle32(p + n - 4)} << (8 * (n - 4)));
    if (n == 0)
        return 0;
    return byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
}

// What the folder split and the conversions need to know of a name just read, eight bytes at a time.
TNameScan ScanStoredName(const char* name, size_t length)
{
    constexpr uint64_t ones = 0x0101010101010101, lows = 0x7F7F7F7F7F7F7F7F, highs = ~lows;
    // 0x80 in each byte of v that is zero, nothing elsewhere (no carry crosses a byte).
    auto zeroBytes = [](uint64_t v) { return ~(((v & lows) + lows) | v | lows); };
    uint64_t high = 0, slash = 0;
    size_t cut = 0;
    // base: the position of the word's first byte. The last word overlaps the one before when the length is no
    // multiple of eight; a separator seen twice gives the same cut.
    auto take = [&](uint64_t w, size_t base) {
        high |= w & highs;
        const uint64_t slashes = zeroBytes(w ^ ('/' * ones));
        slash |= slashes;
        const uint64_t separators = slashes | zeroBytes(w ^ ('\\' * ones)) | zeroBytes(w ^ (':' * ones));
        if (separators != 0)
            cut = base + static_cast<size_t>(63 - std::countl_zero(separators)) / 8 + 1;
    };
    if (length < 8) {
        take(LoadShort(name, length), 0);
    } else {
        for (size_t i = 0; i + 8 <= length; i += 8)
            take(LoadLittle64(name + i), i);
        if (length % 8 != 0)
            take(LoadLittle64(name + length - 8), length - 8);
    }
    return {cut, high != 0, slash != 0};
}

// Room for a stored name: on the stack unless it is a long one.
class TNameRoom
{
public:
    explicit TNameRoom(size_t length)
    {
        if (length > sizeof short_) {
            long_ = std::make_unique<char[]>(length);
            data_ = long_.get();
        }
    }
    char* Data() { return data_; }

private:
    char short_[512];
    std::unique_ptr<char[]> long_;
    char* data_ = short_;
};

// Reads up to count bytes; answers how many came.
int64_t ReadSome(plat::TStream& stream, void* buffer, int64_t count)
{
    return std::max<int64_t>(0, stream.Read(buffer, count));
}

} // namespace

const THeaderSignatures& HeaderSignatures()
{
    return signatures;
}

void AssignHeaderSignatures(uint32_t central, uint32_t local, uint32_t end)
{
    signatures = MakeSignatures(central, local, end);
}

// ---- TZipHeaderInfo ----

void* TZipHeaderInfo::operator new(size_t size)
{
    return TakeEntryBlock(size);
}

void TZipHeaderInfo::operator delete(void* block, size_t size) noexcept
{
    GiveEntryBlock(block, size);
}

void TZipHeaderInfo::Assign(const TPersistent& source)
{
    AssignOwnClass(*this, source, &TZipHeaderInfo::CopyFrom);
}

void TZipHeaderInfo::CopyFrom(const TZipHeaderInfo& s)
{
    VersionMadeBy = s.VersionMadeBy;
    VersionNeeded = s.VersionNeeded;
    GeneralFlags = s.GeneralFlags;
    Method = s.Method;
    DosDateTime = s.DosDateTime;
    Crc32 = s.Crc32;
    CompressedSize = s.CompressedSize;
    UncompressedSize = s.UncompressedSize;
    NameLength = s.NameLength;
    CentralExtraLength = s.CentralExtraLength;
    LocalExtraLength = s.LocalExtraLength;
    CommentLength = s.CommentLength;
    DiskNumberStart = s.DiskNumberStart;
    InternalAttributes = s.InternalAttributes;
    ExternalAttributes = s.ExternalAttributes;
    LocalHeaderOffset = s.LocalHeaderOffset;
    CentralRecordOffset = s.CentralRecordOffset;
    Selected = s.Selected;
    StoreDirectory(s.directory_);
    StoreFileName(s.fileName_);
    if (s.CommentLength != 0 && s.fileComment_)
        StoreComment(s.fileComment_.get());
    else
        fileComment_.reset(); // no stale comment of our own beside the source's comment length
}

void TZipHeaderInfo::AssignTo(TPersistent& dest) const
{
    AssignToOwnClass(*this, dest);
}

void TZipHeaderInfo::SplitName(std::string_view name, size_t cut)
{
    // The parts assigned in place: this runs for every record of a directory.
    if (cut == 0)
        directory_.clear();
    else
        directory_.assign(name.data(), cut);
    fileName_.assign(name.data() + cut, name.size() - cut);
}

void TZipHeaderInfo::TakeCentralFields(const void* record, std::string_view name)
{
    TakeCentralFields(record, name, FolderEnd(name));
}

void TZipHeaderInfo::TakeCentralFields(const void* record, std::string_view name, size_t cut)
{
    CentralFileHeader h;
    ReadCentralHeader(std::string_view(static_cast<const char*>(record), CentralHeaderSize), h);
    VersionMadeBy = h.VersionMadeBy;
    VersionNeeded = h.VersionNeeded;
    GeneralFlags = h.Flags;
    Method = h.Method;
    DosDateTime = SaneDosDateTime(h.DosDateTime);
    Crc32 = h.Crc32;
    CompressedSize = static_cast<int32_t>(h.CompressedSize);
    UncompressedSize = static_cast<int32_t>(h.UncompressedSize);
    NameLength = h.NameLength;
    CentralExtraLength = h.ExtraLength;
    CommentLength = h.CommentLength;
    DiskNumberStart = h.DiskNumberStart;
    InternalAttributes = h.InternalAttributes;
    ExternalAttributes = h.ExternalAttributes;
    LocalHeaderOffset = h.LocalHeaderOffset;
    CentralRecordOffset = 0; // the caller knows where the record began
    SplitName(name, cut);
    fileComment_.reset();
    Selected = false;
}

void TZipHeaderInfo::TakeLocalFields(const void* record, std::string_view name)
{
    LocalFileHeader h;
    ReadLocalHeader(std::string_view(static_cast<const char*>(record), LocalHeaderSize), h);
    VersionNeeded = h.VersionNeeded;
    GeneralFlags = h.Flags;
    Method = h.Method;
    DosDateTime = SaneDosDateTime(h.DosDateTime);
    Crc32 = h.Crc32;
    CompressedSize = static_cast<int32_t>(h.CompressedSize);
    UncompressedSize = static_cast<int32_t>(h.UncompressedSize);
    NameLength = h.NameLength;
    LocalExtraLength = h.ExtraLength;
    VersionMadeBy = 0;
    CommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 0;
    ExternalAttributes = 0;
    LocalHeaderOffset = 0;
    CentralRecordOffset = 0;
    fileComment_.reset();
    SplitName(name, FolderEnd(name));
}

void TZipHeaderInfo::ConvertOemName(std::string& name) const
{
    if (!ConvertOemNames)
        return;
    unsigned char high = 0;
    for (const char c : name)
        high |= static_cast<unsigned char>(c);
    ConvertOemBytes(name.data(), name.size(), high >= 0x80);
}

void TZipHeaderInfo::ConvertOemBytes(char* name, size_t length, bool high) const
{
    // Most names are ASCII, on which both pages agree: such a name stays as it is.
    if (!ConvertOemNames || (!high && OemTableKeepsAscii()))
        return;
    const std::array<char, 256>& table = OemToAnsiTable();
    for (size_t i = 0; i < length; ++i)
        name[i] = table[static_cast<unsigned char>(name[i])];
}

bool TZipHeaderInfo::LoadCentralRecord(plat::TStream*& stream, const TNextDiskEvent& nextDisk)
{
    // The fixed part of the record, from wherever the stream stands.
    const int64_t start = stream->Position();
    char record[CentralHeaderSize];
    int64_t got = ReadSome(*stream, record, CentralHeaderSize);

    // A record cut by the end of a disk goes on at the start of the next one.
    if (nextDisk && got < CentralHeaderSize) {
        const uint32_t c = signatures.Central;
        const char want[4] = {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16),
                              static_cast<char>(c >> 24)};
        const bool beginsRecord =
            got > 0 && std::memcmp(record, want, static_cast<size_t>(std::min<int64_t>(got, 4))) == 0;
        if (got == 0 || beginsRecord) {
            nextDisk(*this, stream);
            got += ReadSome(*stream, record + got, CentralHeaderSize - got);
        }
    }

    // Anything but a whole record with its signature leaves the stream where it was.
    if (got != CentralHeaderSize || GetU32(record) != signatures.Central) {
        stream->Seek(start, plat::soBeginning);
        return false;
    }

    // The name.
    const size_t length = GetU16(record + 28);
    TNameRoom name(length);
    if (ReadSome(*stream, name.Data(), static_cast<int64_t>(length)) != static_cast<int64_t>(length)) {
        stream->Seek(start, plat::soBeginning);
        return false;
    }
    TakeCentralName(record, name.Data(), length, static_cast<uint32_t>(start));
    return true;
}

size_t TZipHeaderInfo::TakeCentralRecord(const char* bytes, size_t available, uint32_t offset)
{
    constexpr auto fixed = static_cast<size_t>(CentralHeaderSize);
    if (available < fixed || GetU32(bytes) != signatures.Central)
        return 0;
    const size_t length = GetU16(bytes + 28);
    const size_t whole = fixed + length + GetU16(bytes + 30) + GetU16(bytes + 32);
    if (whole > available)
        return 0;
    TakeCentralName(bytes, bytes + fixed, length, offset);
    return whole;
}

void TZipHeaderInfo::TakeCentralName(const char* record, const char* stored, size_t length, uint32_t offset)
{
    // Names made on MS-DOS hosts (host byte 0) are in the OEM code page. Most names need neither that nor a
    // change of separators, and go from the record to the entry as they stand.
    TNameScan scan = ScanStoredName(stored, length);
    const bool convert = GetU16(record + 4) < 256 && ConvertOemNames && (scan.High || !OemTableKeepsAscii());
    if (!scan.Slash && !convert) {
        TakeCentralFields(record, std::string_view(stored, length), scan.FolderEnd);
        CentralRecordOffset = offset;
        return;
    }

    // The others are changed in a copy, since the record's bytes can be read again after a failure further on;
    // the folder split is found again after a conversion, which may change any byte beyond ASCII.
    TNameRoom name(length);
    char* changed = name.Data();
    for (size_t i = 0; i < length; ++i)
        changed[i] = stored[i] == '/' ? '\\' : stored[i];
    if (convert) {
        ConvertOemBytes(changed, length, scan.High);
        scan.FolderEnd = FolderEnd(std::string_view(changed, length));
    }
    TakeCentralFields(record, std::string_view(changed, length), scan.FolderEnd);
    CentralRecordOffset = offset;
}

bool TZipHeaderInfo::LoadLocalRecord(plat::TStream& stream)
{
    const int64_t start = stream.Position();
    char record[LocalHeaderSize];
    if (ReadSome(stream, record, LocalHeaderSize) != LocalHeaderSize || GetU32(record) != signatures.Local) {
        stream.Seek(start, plat::soBeginning);
        return false;
    }
    std::string name(GetU16(record + 26), '\0');
    if (ReadSome(stream, name.data(), static_cast<int64_t>(name.size())) != static_cast<int64_t>(name.size())) {
        stream.Seek(start, plat::soBeginning);
        return false;
    }
    // A local header records no host system, so the switch alone decides.
    BackslashSeparators(name);
    ConvertOemName(name);
    TakeLocalFields(record, name);
    LocalHeaderOffset = static_cast<uint32_t>(start);
    return true;
}

void TZipHeaderInfo::StoreComment(const char* text)
{
    fileComment_.reset();
    CommentLength = 0;
    if (!text)
        return;
    const std::string_view t(text, std::min<size_t>(std::strlen(text), 0xFFFF));
    fileComment_ = std::make_unique<char[]>(t.size() + 1);
    std::memcpy(fileComment_.get(), t.data(), t.size());
    fileComment_[t.size()] = '\0';
    CommentLength = static_cast<uint16_t>(t.size());
}

void TZipHeaderInfo::StoreFileName(const std::string& name)
{
    if (name == fileName_)
        return;
    fileName_ = name;
    NameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

void TZipHeaderInfo::StoreDirectory(const std::string& folder)
{
    std::string d = folder;
    if (!d.empty() && d.back() != '\\')
        d.push_back('\\');
    if (d == directory_)
        return;
    directory_ = std::move(d);
    NameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

// ---- TEndCentral ----

void TEndCentral::ResetFields()
{
    Signature = signatures.End;
    ThisDisk = 0;
    CentralDisk = 0;
    EntriesThisDisk = 0;
    TotalEntries = 0;
    CentralSize = 0;
    CentralOffset = 0;
    CommentLength = 0;
    archiveComment_.reset();
    CommentOffset = 0;
    CommentsModified = false;
}

void TEndCentral::Assign(const TPersistent& source)
{
    AssignOwnClass(*this, source, &TEndCentral::CopyFrom);
}

void TEndCentral::CopyFrom(const TEndCentral& s)
{
    Signature = s.Signature;
    ThisDisk = s.ThisDisk;
    CentralDisk = s.CentralDisk;
    EntriesThisDisk = s.EntriesThisDisk;
    TotalEntries = s.TotalEntries;
    CentralSize = s.CentralSize;
    CentralOffset = s.CentralOffset;
    CommentLength = s.CommentLength;
    if (s.archiveComment_)
        StoreComment(s.archiveComment_.get());
    else
        archiveComment_.reset();
    CommentOffset = s.CommentOffset;
}

void TEndCentral::AssignTo(TPersistent& dest) const
{
    AssignToOwnClass(*this, dest);
}

bool TEndCentral::LocateAndLoad(plat::TStream& stream)
{
    // A file shorter than the record holds none; an empty one counts as an archive without entries.
    const int64_t size = stream.Size();
    if (size < EndCentralSize)
        return size == 0;

    // The end record and the longest comment fit in one read from the end. Nearly every archive ends with the
    // record and a short comment, so the last few kilobytes are searched first: the record nearest the end
    // found there is the one the whole window would give.
    constexpr int64_t tail = 4096;
    std::unique_ptr<char[]> buffer(new char[tail]);
    for (const int64_t window : {std::min(size, tail), std::min<int64_t>(size, EndCentralSearchWindow)}) {
        if (window > tail)
            buffer.reset(new char[static_cast<size_t>(window)]);
        stream.Seek(size - window, plat::soBeginning);
        if (ReadSome(stream, buffer.get(), window) < window)
            return false;

        // Backwards, so that a signature inside the comment loses to the real record behind it.
        const char first = static_cast<char>(signatures.EndFirstByte);
        for (int64_t i = window - EndCentralSize; i >= 0; --i) {
            const char* at = buffer.get() + i;
            if (*at != first || GetU32(at) != signatures.End)
                continue;
            EndCentralRecord r;
            ReadEndCentral(std::string_view(at, EndCentralSize), r);
            ThisDisk = r.ThisDisk;
            CentralDisk = r.CentralDisk;
            EntriesThisDisk = r.EntriesThisDisk;
            TotalEntries = r.TotalEntries;
            CentralSize = r.CentralSize;
            CentralOffset = r.CentralOffset;
            CommentLength = r.CommentLength;
            CommentOffset = size - window + i + EndCentralSize;
            return true;
        }
        if (window == size)
            break; // the whole file was searched
    }
    return false;
}

void TEndCentral::StoreComment(std::string_view text)
{
    text = text.substr(0, std::min<size_t>(text.size(), 0xFFFF));
    archiveComment_ = NewPCharCopy(text);
    CommentLength = static_cast<uint16_t>(text.size());
}

// ---- TSortedZip ----

void TSortedZip::InsertAt(int32_t, TObject* item)
{
    if (Count() > 0) {
        const auto& last = *static_cast<const TZipHeaderInfo*>(LastItem());
        const auto& next = *static_cast<const TZipHeaderInfo*>(item);
        if (SortMode == ByNone ? ComparePlaces(last, next) < 0 : CompareKeys(&last, &next) < 0) {
            PlaceLast(item);
            return;
        }
    }
    InsertBySearch(item);
}

int TSortedZip::CompareKeys(const TObject* key1, const TObject* key2) const
{
    const auto& a = *static_cast<const TZipHeaderInfo*>(key1);
    const auto& b = *static_cast<const TZipHeaderInfo*>(key2);
    switch (SortMode) {
    case ByName:
        return CompareTextParts(a.Directory(), a.FileName(), b.Directory(), b.FileName());
    case ByFileName:
        return CompareTextParts(a.FileName(), {}, b.FileName(), {});
    case ByDirectoryName:
        return CompareTextParts(a.Directory(), {}, b.Directory(), {});
    case ByDate: // newest first
        return DateKey(b.DosDateTime) > DateKey(a.DosDateTime) ? 1 : -1;
    case ByCompressedSize: // largest first; 64 bits, so no difference overflows
        return int64_t{b.CompressedSize} - a.CompressedSize > 0 ? 1 : -1;
    case ByUnCompressedSize:
        return int64_t{b.UncompressedSize} - a.UncompressedSize > 0 ? 1 : -1;
    case ByRate: // the entries that shrank least first
        return plat::ClampToInt(int64_t{PercentOfWhole(b.UncompressedSize, b.CompressedSize)} -
                                PercentOfWhole(a.UncompressedSize, a.CompressedSize));
    case ByNone:
    default:
        return ComparePlaces(a, b);
    }
}

} // namespace zip
