#include "zip/procedural/unzip_extract.h"

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/safe_files.h"
#include "platform/core/strings.h"
#include "platform/core/ticks.h"
#include "zip/common/zip_format.h"
#include "zip/procedural/unzip_crc.h"
#include "zip/procedural/unzip_decoders.h"

#include <algorithm>
#include <memory>
#include <string>

namespace zip {

namespace {

// Holds the busy flag for one extraction and clears it on every way out.
class BusyGuard
{
public:
    BusyGuard() = default;
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard()
    {
        if (held_)
            UnzipState().ExtractBusy = false;
    }

    // False when another extraction runs; a flag whose last pump lies more than 30 s back counts as stale.
    bool Acquire()
    {
        UnzipUnitState& st = UnzipState();
        if (st.ExtractBusy) {
            const int64_t gap = int64_t{plat::GetTickCount()} - int64_t{st.LastPumpTick};
            if (st.LastPumpTick == 0 || (gap < 0 ? -gap : gap) <= int64_t{StaleBusyMs})
                return false;
            st.ExtractBusy = false;
        }
        st.ExtractBusy = true;
        held_ = true;
        return true;
    }

private:
    bool held_ = false;
};

bool EndsWithSeparator(std::string_view name)
{
    return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

int32_t ClampSize(uint32_t size)
{
    return static_cast<int32_t>(std::min<uint32_t>(size, static_cast<uint32_t>(SizeUnknown)));
}

// The CRC of a data descriptor, which some writers put behind a signature and some do not. With a signature in
// front, the sizes behind it tell the two forms apart; a CRC that happens to equal the signature is the rare
// case the sizes settle.
uint32_t DescriptorCrc(const unsigned char* b, int64_t got, int64_t compressed, int64_t uncompressed)
{
    if (got < 4 || GetU32(b) != DataDescriptorSignature)
        return GetU32(b);
    const auto matches = [&](int at) {
        return got >= at + 8 && GetU32(b + at) == static_cast<uint32_t>(compressed) &&
               GetU32(b + at + 4) == static_cast<uint32_t>(uncompressed);
    };
    if (!matches(8) && matches(4))
        return GetU32(b);
    return GetU32(b + 4);
}

int RunDecoder(ExtractionState& state, uint16_t method, uint16_t flags)
{
    switch (method) {
    case zmStored:
        return CopyStoredData(state);
    case zmShrunk:
        return DecodeShrink(state);
    case zmImploded:
        return DecodeImplode(state, flags);
    default:
        return DecodeDeflate(state);
    }
}

} // namespace

int ExtractEntryAt(std::string_view zipName, std::string_view outName, int64_t headerOffset,
                   const TNotifyReceiver& notify, int32_t notifyCode, const CentralFacts* central)
{
    // One extraction at a time.
    BusyGuard busy;
    if (!busy.Acquire())
        return uzrBusy;

    // The archive, opened afresh for every entry, and the entry's local header.
    std::unique_ptr<plat::TFileStream> archive;
    try {
        archive = std::make_unique<plat::TFileStream>(std::string(zipName), plat::fmOpenRead | plat::fmShareDenyNone);
    } catch (const plat::EFOpenError&) {
        return uzrOpenFailed;
    }
    if (headerOffset < 0 || archive->Seek(headerOffset, plat::soBeginning) != headerOffset)
        return uzrReadFailed;
    char raw[LocalHeaderSize];
    LocalFileHeader header;
    if (archive->Read(raw, LocalHeaderSize) != LocalHeaderSize ||
        !ReadLocalHeader(std::string_view(raw, LocalHeaderSize), header) || header.Signature != LocalHeaderSignature)
        return uzrBadFormat;
    if (central) {
        std::string name(header.NameLength, '\0');
        if (archive->Read(name.data(), header.NameLength) != header.NameLength || name != central->Name)
            return uzrBadFormat;
    }

    // With a data descriptor the central record's sizes hold, when the caller has them.
    const int64_t dataStart = headerOffset + header.DataOffset();
    const bool descriptor = header.HasDataDescriptor();
    int32_t compressedSize = ClampSize(header.CompressedSize);
    int32_t uncompressedSize = ClampSize(header.UncompressedSize);
    if (descriptor) {
        compressedSize = central ? ClampSize(central->CompressedSize) : SizeUnknown;
        uncompressedSize = central ? ClampSize(central->UncompressedSize) : SizeUnknown;
    }

    // Methods without a decoder and encrypted entries are refused before anything is written.
    if (header.Method > 31 || (SupportedMethodMask & (1u << header.Method)) == 0)
        return uzrBadMethod;
    if (header.Encrypted())
        return uzrEncrypted;

    // A folder entry only makes its folder; a file is written beside its target first.
    if (EndsWithSeparator(outName))
        return CreateFolderChain(outName) == 0 ? uzrOk : uzrWriteFailed;
    plat::TPendingFile output{std::string(outName)};
    if (!output.Create()) {
        const std::string folder = plat::ExtractFilePath(outName);
        if (folder.empty() || FolderPresent(folder) || CreateFolderChain(folder) != 0 || !output.Create())
            return uzrWriteFailed;
    }
    if (archive->Seek(dataStart, plat::soBeginning) != dataStart)
        return uzrReadFailed;

    // The decoder of the entry's method, after one message pump.
    plat::THandleStream out(output.Handle());
    ExtractionState state(*archive, out, compressedSize, uncompressedSize);
    state.Notify = notify;
    state.NotifyCode = notifyCode;
    ServiceMessages();
    const int result = RunDecoder(state, header.Method, header.Flags);
    if (result != uzrOk)
        return result;

    // The descriptor stands behind the data: where the central size puts it, or where the decoder stopped.
    uint32_t expected = header.Crc32;
    if (descriptor) {
        if (state.BitCount % 8 != 0)
            state.DropBits(state.BitCount % 8);
        const int64_t compressed = central ? int64_t{central->CompressedSize}
                                           : (header.Method == zmStored ? state.BytesRead : state.ConsumedBytes());
        unsigned char tail[SignedDataDescriptorSize] = {};
        int64_t got = 0;
        if (archive->Seek(dataStart + compressed, plat::soBeginning) == dataStart + compressed)
            got = archive->Read(tail, sizeof tail);
        expected = DescriptorCrc(tail, got, compressed, state.TotalWritten);
    }

    // The file takes its name only when its CRC matched, with the entry's date.
    archive.reset();
    if (CrcFinish(state.Crc) != expected)
        return uzrBadCrc;
    if (notify) {
        int16_t percent = 100;
        notify(notifyCode, percent);
    }
    StampFileDate(output.Handle(), header.DosDateTime);
    return output.Commit() ? uzrOk : uzrWriteFailed;
}

int CreateFolderChain(std::string_view path)
{
    return plat::MakeFolderChain(path) ? 0 : -1;
}

bool FolderPresent(std::string_view path)
{
    return plat::IsFolder(path);
}

bool StampFileDate(int handle, uint32_t dosDateTime)
{
    return plat::SetHandleFileDate(handle, static_cast<int32_t>(dosDateTime));
}

bool ApplyFileAttr(std::string_view name, int32_t attributes)
{
    return plat::SetReadOnly(name, (attributes & plat::faReadOnly) != 0);
}

} // namespace zip
