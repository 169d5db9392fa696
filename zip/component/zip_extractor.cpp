// TZipExtractor: properties, opening, reading the central directory with its fall-backs, salvage from local
// headers, sets of numbered files, sort order and comments.
#include "zip/component/zip_extractor.h"

#include "platform/core/files.h"
#include "platform/core/hooks.h"
#include "platform/core/strings.h"
#include "zip/common/zip_format.h"
#include "zip/component/descriptor_probe.h"
#include "zip/component/file_routines.h"

#include <algorithm>
#include <cstdio>

namespace zip {

namespace {

// Steps over n bytes; short steps read through the buffer, since a seek empties it.
void SkipBytes(plat::TStream& stream, int64_t n)
{
    if (n <= 0)
        return;
    if (n > 4096) {
        stream.Seek(n, plat::soCurrent);
        return;
    }
    char scratch[4096];
    stream.Read(scratch, n);
}

} // namespace

// A directory parked while another archive is named, with what it was read under: the file's identity, and
// the settings and signatures that shape the entries.
struct TZipExtractor::TKeptDirectory
{
    std::string ZipName;
    plat::TFileIdentity File;
    bool OemConvert;
    uint32_t Signatures[3];
    int32_t ArchiveDate;
    std::unique_ptr<TSortedZip> EntryList, SortedView;
    TSortedZip* SortedEntries;
    TEndCentral EndRecord;
    std::vector<int32_t> NameIndex;
    std::vector<TZipHeaderInfo*> Selected;

    bool ReadUnder(const std::string& name, bool oemConvert) const
    {
        const THeaderSignatures& sig = HeaderSignatures();
        return name == ZipName && oemConvert == OemConvert && Signatures[0] == sig.Central &&
               Signatures[1] == sig.Local && Signatures[2] == sig.End;
    }
};

TZipExtractor::TZipExtractor() : workEntry_(), endRecord_(std::make_unique<TEndCentral>())
{
    workEntry_ = NewHeaderInfo();
    OnGetNextDisk = [this](TZipExtractor& sender, int nextDisk, std::string& fName) {
        BuiltInNextDisk(sender, nextDisk, fName);
    };
}

TZipExtractor::~TZipExtractor()
{
    ClearArchive();
}

void TZipExtractor::Assign(const TZipExtractor& source)
{
    zipName_ = source.zipName_;
    destDir_ = source.destDir_;
    rootDir_ = source.rootDir_;
    SortMode = source.SortMode;
    RecreateDirs = source.RecreateDirs;
    OverwriteMode = source.OverwriteMode;
    filesList_.Assign(source.filesList_);
    DoAll = source.DoAll;
    IncompleteZipMode = source.IncompleteZipMode;
    KeepZipOpen = source.KeepZipOpen;
    DoProcessMessages = source.DoProcessMessages;
    RetainAttributes = source.RetainAttributes;
    ReplaceReadOnly = source.ReplaceReadOnly;
    OnStartUnZipInfo = source.OnStartUnZipInfo;
    OnFilePercentDone = source.OnFilePercentDone;
    OnTotalPercentDone = source.OnTotalPercentDone;
    OnStartUnZip = source.OnStartUnZip;
    OnEndUnZip = source.OnEndUnZip;
    OnPromptForOverwrite = source.OnPromptForOverwrite;
    OnSkippingFile = source.OnSkippingFile;
    OnBadPassword = source.OnBadPassword;
    OnBadCRC = source.OnBadCRC;
    OnInCompleteZip = source.OnInCompleteZip;
    OnGetNextDisk = source.OnGetNextDisk;
    OnUnZipComplete = source.OnUnZipComplete;
    OnGetNextBuffer = source.OnGetNextBuffer;
}

void TZipExtractor::Loaded()
{
    workEntry_->ConvertOemNames = OEMConvert;
}

void TZipExtractor::CheckIdle() const
{
    if (running_)
        throw EZipBusy(unzipmsg::Busy);
}

void TZipExtractor::SetZipName(const std::string& name)
{
    CheckIdle();
    // Byte for byte: on this file system names that differ in case are different archives.
    if (name == zipName_)
        return;
    // There is no file dialog below the user interface: a name asking for one counts as a cancelled dialog.
    if (!name.empty() && name.back() == '?')
        throw EUserCanceled(unzipmsg::CanceledZipName);
    KeepDirectory();
    zipName_ = name;
    FreeLists();
    archiveDate_ = 0;
    endRecord_->ResetFields();
    archiveStream_.reset();
    salvaging_ = false;
}

void TZipExtractor::SetDestDir(const std::string& name)
{
    if (name == "?")
        throw EUserCanceled(unzipmsg::CanceledDestDir); // no folder dialog below the user interface
    destDir_ = name;
    if (!destDir_.empty() && destDir_.back() == '\\')
        destDir_.pop_back();
}

void TZipExtractor::SetRootDir(const std::string& name)
{
    rootDir_ = name;
    if (!rootDir_.empty() && rootDir_.back() != '\\')
        rootDir_ += '\\';
}

void TZipExtractor::SetFilesList(const plat::TStrings& lines)
{
    filesList_.Assign(lines);
}

void TZipExtractor::FreeLists()
{
    unsized_.clear();
    sortedView_.reset();
    sortedEntries_ = nullptr;
    entryList_.reset();
    nameIndex_.clear();
    selected_.clear();
    directoryKeepable_ = false;
}

void TZipExtractor::KeepDirectory()
{
    if (!entryList_ || !directoryKeepable_ || endRecord_->CommentsModified)
        return;
    auto k = std::make_unique<TKeptDirectory>();
    k->ZipName = zipName_;
    k->File = directoryFile_;
    k->OemConvert = OEMConvert;
    const THeaderSignatures& sig = HeaderSignatures();
    k->Signatures[0] = sig.Central;
    k->Signatures[1] = sig.Local;
    k->Signatures[2] = sig.End;
    k->ArchiveDate = archiveDate_;
    k->EntryList = std::move(entryList_);
    k->SortedView = std::move(sortedView_);
    k->SortedEntries = sortedEntries_;
    k->EndRecord.Assign(*endRecord_);
    k->NameIndex = std::move(nameIndex_);
    k->Selected = std::move(selected_);
    std::erase_if(kept_, [&](const auto& other) { return other->ZipName == k->ZipName; });
    kept_.insert(kept_.begin(), std::move(k));
    if (kept_.size() > KeptDirectories)
        kept_.pop_back();
}

void TZipExtractor::TakeKeptDirectory()
{
    const auto it =
        std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k->ReadUnder(zipName_, OEMConvert); });
    if (it == kept_.end())
        return;
    std::unique_ptr<TKeptDirectory> k = std::move(*it);
    kept_.erase(it);
    // A file rewritten under the same name is read again.
    plat::TFileIdentity now;
    if (!plat::GetFileIdentity(archiveStream_->OsHandle(), now) || now != k->File)
        return;
    // As freshly read: nothing selected, one archive of one disk.
    for (TZipHeaderInfo* e : k->Selected)
        e->Selected = false;
    entryList_ = std::move(k->EntryList);
    sortedView_ = std::move(k->SortedView);
    sortedEntries_ = k->SortedEntries;
    endRecord_->Assign(k->EndRecord);
    endRecord_->CommentsModified = false;
    nameIndex_ = std::move(k->NameIndex);
    archiveDate_ = k->ArchiveDate;
    directoryFile_ = k->File;
    directoryKeepable_ = true;
    salvaging_ = false;
    spanMode_ = 0;
    currentDisk_ = 0;
    const TZipSortMode readIn = sortedView_ ? sortedView_->SortMode : ByNone;
    if (readIn != SortMode)
        ApplySortMode(SortMode);
}

std::unique_ptr<TZipHeaderInfo> TZipExtractor::NewHeaderInfo() const
{
    auto e = std::make_unique<TZipHeaderInfo>();
    e->ConvertOemNames = OEMConvert;
    return e;
}

int TZipExtractor::EntryCount() const
{
    return entryList_ ? entryList_->Count() : 0;
}

const TZipHeaderInfo& TZipExtractor::Entry(int index) const
{
    if (index < 0 || index >= EntryCount())
        throw plat::EListError(plat::FormatMessage("Index %d is out of range", plat::IntToStr(index)));
    return *sortedEntries_->Entry(index);
}

std::string TZipExtractor::EntryFileName(int index) const
{
    return Entry(index).FileName();
}

void TZipExtractor::OpenArchive()
{
    if (!archiveStream_)
        archiveStream_ = std::make_unique<TBufferedFileStream>(zipName_, BufferSize, FlushFilesOnClose,
                                                               plat::fmOpenRead | plat::fmShareDenyWrite);
    if (!entryList_)
        TakeKeptDirectory();
    if (!entryList_ || plat::FileGetDate(archiveStream_->OsHandle()) != archiveDate_)
        ReadCentralDirectory();
}

void TZipExtractor::CloseArchive()
{
    if (!KeepZipOpen)
        archiveStream_.reset();
}

void TZipExtractor::ClearArchive()
{
    archiveStream_.reset();
    FreeLists();
    endRecord_->ResetFields();
    salvaging_ = false;
    archiveDate_ = 0;
    spanMode_ = 0;
    zipName_.clear();
}

void TZipExtractor::ApplySortMode(TZipSortMode mode)
{
    nameIndex_.clear();
    sortedView_.reset();
    sortedEntries_ = entryList_.get();
    if (mode != ByNone && entryList_) {
        sortedView_ = std::make_unique<TSortedZip>(drAccept);
        sortedView_->OwnsItems = false;
        sortedView_->SortMode = mode;
        for (int i = 0; i < entryList_->Count(); ++i)
            sortedView_->Append(entryList_->Entry(i));
        sortedEntries_ = sortedView_.get();
    }
    SortMode = mode;
}

void TZipExtractor::ReadCentralDirectory()
{
    // A fresh start.
    plat::TStream* in = archiveStream_.get();
    archiveDate_ = plat::FileGetDate(archiveStream_->OsHandle());
    plat::TFileIdentity file;
    const bool identified = plat::GetFileIdentity(archiveStream_->OsHandle(), file);
    FreeLists();
    salvaging_ = false;

    // The end record, with the tests that tell a usable one.
    auto usable = [this] {
        return endRecord_->ThisDisk <= 999 && endRecord_->CentralDisk <= 999 &&
               endRecord_->ThisDisk >= endRecord_->CentralDisk && static_cast<int32_t>(endRecord_->CentralOffset) >= 0;
    };
    bool found = endRecord_->LocateAndLoad(*in) && usable();

    // A separate copy of the directory.
    std::unique_ptr<TBufferedFileStream> copy;
    if (!found) {
        const std::string copyName = plat::ChangeFileExt(zipName_, SeparateDirectoryExt);
        if (plat::FileExists(copyName)) {
            copy = std::make_unique<TBufferedFileStream>(copyName, BufferSize, false,
                                                         plat::fmOpenRead | plat::fmShareDenyWrite);
            if (endRecord_->LocateAndLoad(*copy)) {
                found = true;
                in = copy.get();
            } else
                copy.reset();
        }
    }

    // Where the central records are.
    if (found) {
        currentDisk_ = copy ? 0 : endRecord_->ThisDisk;
        // Sets on removable disks do not exist here: every set is one of numbered files.
        spanMode_ = endRecord_->ThisDisk > 0 ? 2 : 0;
        if (endRecord_->TotalEntries > 0) {
            if (!copy && spanMode_ != 0 && endRecord_->CentralDisk != currentDisk_)
                in = &LoadDisk(endRecord_->CentralDisk + 1);
            in->Seek(copy ? 0 : endRecord_->CentralOffset, plat::soBeginning);
        }
    } else {
        // No usable end record.
        if (OnInCompleteZip)
            OnInCompleteZip(*this, IncompleteZipMode);
        if (IncompleteZipMode == izAssumeNotAZip)
            throw ENotAZipFile(unzipmsg::BadZipFile);
        if (IncompleteZipMode != izAssumeBad)
            throw EIncompleteZip(unzipmsg::IncompleteZip);
        if (!ScanLocalHeaders(*in)) {
            ClearArchive();
            throw EBadZipFile(unzipmsg::BadZipFile);
        }
    }

    // The physical entry list.
    if (!entryList_) {
        entryList_ = std::make_unique<TSortedZip>(drError);
        entryList_->SortMode = ByNone;
        sortedEntries_ = entryList_.get();
        // One store for all the records the end record announces, instead of growing it step by step.
        entryList_->ResizeStore(endRecord_->TotalEntries);
    }

    // The central records.
    const bool multiDisk = endRecord_->ThisDisk > 0;
    int lastExtra = 0;
    TZipHeaderInfo* lastRecord = nullptr;
    const TZipHeaderInfo::TNextDiskEvent nextDisk = [this](TZipHeaderInfo&, plat::TStream*& stream) {
        stream = &LoadDisk(currentDisk_ + 2);
    };
    const TZipHeaderInfo::TNextDiskEvent noNextDisk;
    auto fail = [this]() {
        ClearArchive();
        throw EBadZipFile(unzipmsg::BadZipFile);
    };
    // The records of one file come from memory as far as they can; the careful reading below goes on from
    // wherever that stops, and takes over after any restart.
    int i = 0;
    if (!salvaging_ && !multiDisk && endRecord_->TotalEntries > 0)
        i = TakeWholeCentralRecords(copy ? *copy : *archiveStream_, lastExtra, lastRecord);
    for (; i < endRecord_->TotalEntries; ++i) {
        auto e = NewHeaderInfo();
        const auto& next = !salvaging_ && spanMode_ != 0 ? nextDisk : noNextDisk;
        bool loaded = e->LoadCentralRecord(in, next);
        if (!loaded && lastExtra > 0) {
            // The previous record's extra length was false: take it as 0 and read from there.
            lastRecord->CentralExtraLength = 0;
            in->Seek(-lastExtra, plat::soCurrent);
            loaded = e->LoadCentralRecord(in, next);
        }
        lastExtra = 0;
        if (loaded && salvaging_) {
            int32_t position;
            if (entryList_->BinaryFind(e.get(), position)) {
                TZipHeaderInfo* f = entryList_->Entry(position);
                const uint32_t offset = f->LocalHeaderOffset;
                f->Assign(*e);
                f->LocalHeaderOffset = offset;
                unsized_.erase(offset); // the central record knows its sizes
                lastRecord = f;
                SkipBytes(*in, e->CentralExtraLength + e->CommentLength);
            }
            continue;
        }
        if (loaded) {
            TZipHeaderInfo* added = e.get();
            try {
                entryList_->Append(added);
                e.release();
            } catch (const plat::EListError&) {
                // Two records for one local header: the directory cannot be trusted.
                if (!ScanLocalHeaders(*in))
                    fail();
                i = -1;
                continue;
            }
            SkipBytes(*in, added->CentralExtraLength);
            if (multiDisk && added->CommentPresent()) {
                std::string text(added->CommentLength, '\0');
                if (in->Read(text.data(), added->CommentLength) == added->CommentLength)
                    added->StoreComment(text.c_str());
            } else
                SkipBytes(*in, added->CommentLength);
            if (added->CentralExtraLength != 0) {
                lastExtra = added->CentralExtraLength;
                lastRecord = added;
            }
            continue;
        }
        if (salvaging_)
            break;
        if (multiDisk || !ScanLocalHeaders(*in))
            fail();
        i = -1;
    }

    // The archive comment of a set, read now while the right disk is at hand.
    if (multiDisk && endRecord_->CommentPresent()) {
        if (!copy && currentDisk_ != endRecord_->ThisDisk)
            in = &LoadDisk(endRecord_->ThisDisk + 1);
        std::string text(endRecord_->CommentLength, '\0');
        in->Seek(endRecord_->CommentOffset, plat::soBeginning);
        const int64_t got = in->Read(text.data(), endRecord_->CommentLength);
        text.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
        endRecord_->StoreComment(text);
        endRecord_->CommentsModified = false;
    }

    // Index in the wanted order.
    currentDisk_ = copy ? 0 : endRecord_->ThisDisk;
    ApplySortMode(SortMode);
    directoryFile_ = file;
    directoryKeepable_ = identified && !copy && !salvaging_ && spanMode_ == 0;
}

int TZipExtractor::TakeWholeCentralRecords(TBufferedStream& in, int& lastExtra, TZipHeaderInfo*& lastRecord)
{
    // The directory as far as the end record announces it and the file holds it, in blocks that hold the
    // largest record there can be; a record that crosses a block's end begins the next block.
    constexpr int64_t largestBlock = 256 * 1024;
    static_assert(largestBlock >= CentralHeaderSize + 3 * 0xFFFF);
    int64_t at = in.Position();
    const int64_t end = at + std::clamp<int64_t>(in.Size() - at, 0, endRecord_->CentralSize);
    if (at >= end)
        return 0;
    const auto blockSize = static_cast<size_t>(std::min<int64_t>(end - at, largestBlock));
    const std::unique_ptr<char[]> block(new char[blockSize]);
    int taken = 0;
    for (;;) {
        const auto want = static_cast<size_t>(std::min<int64_t>(end - at, largestBlock));
        in.Seek(at, plat::soBeginning);
        const auto got = static_cast<size_t>(in.ReadPastBuffer(block.get(), static_cast<int64_t>(want)));

        // Record after record while each is whole here; whatever else stops the run before that record.
        size_t used = 0;
        bool refused = false;
        while (taken < endRecord_->TotalEntries) {
            auto e = NewHeaderInfo();
            const size_t whole = e->TakeCentralRecord(block.get() + used, got - used, static_cast<uint32_t>(at + used));
            if (whole == 0)
                break;
            TZipHeaderInfo* added = e.get();
            try {
                entryList_->Append(added);
                e.release();
            } catch (const plat::EListError&) {
                refused = true; // the careful reading meets this record again and handles it
                break;
            }
            used += whole;
            ++taken;
            lastExtra = added->CentralExtraLength;
            if (lastExtra != 0)
                lastRecord = added;
        }

        // Only a full block short of the end can have cut a record, and only when it took one.
        const bool cut = got == want && at + static_cast<int64_t>(want) < end;
        at += static_cast<int64_t>(used);
        if (taken == endRecord_->TotalEntries || refused || !cut || used == 0)
            break;
    }
    in.Seek(at, plat::soBeginning);
    return taken;
}

bool TZipExtractor::ScanLocalHeaders(plat::TStream& stream)
{
    // One salvage per reading of the directory, so that the restarts it causes cannot loop.
    if (salvaging_)
        return false;
    salvaging_ = true;
    FreeLists();

    // A self-extractor's stub comes first.
    const int64_t start = plat::SameText(plat::ExtractFileExt(zipName_), ".EXE") ? 14000 : 0;
    stream.Seek(start, plat::soBeginning);

    // The first local signature followed by a plausible version.
    const uint8_t* sig = HeaderSignatures().LocalBytes;
    int matched = 0;
    int sincePump = 0;
    uint8_t b;
    for (;;) {
        if (stream.Read(&b, 1) != 1)
            return false;
        if (b == sig[matched] || (matched = 0, b == sig[0])) {
            if (++matched < 4)
                continue;
            uint8_t version[2];
            if (stream.Read(version, 2) != 2)
                return false;
            if (version[1] < 10)
                break;
            matched = 0;
            continue;
        }
        if (++sincePump >= 10240) {
            sincePump = 0;
            if (DoProcessMessages)
                plat::ProcessMessages();
        }
    }

    // Back to the header's start; the entries found make a new physical list.
    stream.Seek(-6, plat::soCurrent);
    entryList_ = std::make_unique<TSortedZip>(drError);
    entryList_->SortMode = ByNone;
    sortedEntries_ = entryList_.get();

    // Header after header, stepping over each entry's data.
    std::unique_ptr<TDescriptorProbe> probe; // its buffers only for an archive that needs them
    for (;;) {
        const int64_t at = stream.Position();
        auto e = NewHeaderInfo();
        if (!e->LoadLocalRecord(stream))
            break;
        e->LocalHeaderOffset = static_cast<uint32_t>(at);
        TZipHeaderInfo* added = e.get();
        try {
            entryList_->Append(added);
            e.release();
        } catch (const plat::EListError&) {
            stream.Seek(at, plat::soBeginning);
            break;
        }
        if (added->DescriptorFlag() && added->CompressedSize == 0) {
            // Written to a stream that could not seek back: the sizes and the CRC stand in a descriptor behind
            // the data. Deflated data shows where it ends; any other cannot be stepped over, and stays unsized
            // so that it fails rather than extract as nothing.
            const int64_t dataStart = stream.Position() + added->LocalExtraLength;
            const bool decodable = added->Method == zmDeflated && !added->EncryptedFlag();
            if (decodable && !probe)
                probe = std::make_unique<TDescriptorProbe>();
            TDescribedData found;
            if (!decodable || !probe->Measure(stream, dataStart, found)) {
                unsized_.insert(added->LocalHeaderOffset);
                stream.Seek(dataStart, plat::soBeginning);
                break;
            }
            added->Crc32 = found.Crc32;
            added->CompressedSize = static_cast<int32_t>(found.CompressedSize);
            added->UncompressedSize = static_cast<int32_t>(found.UncompressedSize);
            stream.Seek(found.End, plat::soBeginning);
            continue;
        }
        stream.Seek(added->LocalExtraLength + static_cast<int64_t>(static_cast<uint32_t>(added->CompressedSize)),
                    plat::soCurrent);
        if (added->DescriptorFlag()) {
            // A data descriptor, written with or without its signature.
            uint8_t head[4];
            const int64_t here = stream.Position();
            const bool signedDescriptor = stream.Read(head, 4) == 4 && GetU32(head) == DataDescriptorSignature;
            stream.Seek(here + (signedDescriptor ? SignedDataDescriptorSize : DataDescriptorSize), plat::soBeginning);
        }
    }

    // The directory, as far as there is one, starts behind the last header found.
    endRecord_->ThisDisk = 0;
    currentDisk_ = 0;
    endRecord_->CentralOffset = static_cast<uint32_t>(stream.Position());
    endRecord_->TotalEntries = static_cast<uint16_t>(entryList_->Count());
    return true;
}

std::string TZipExtractor::ReadCommentAt(int64_t offset, int length, int64_t skipRecord)
{
    OpenArchive();
    const int64_t saved = archiveStream_->Position();
    std::string text;
    try {
        archiveStream_->Seek(offset, plat::soBeginning);
        if (skipRecord >= 0) {
            uint8_t record[CentralHeaderSize];
            archiveStream_->ReadBuffer(record, CentralHeaderSize);
            archiveStream_->Seek(GetU16(record + 28) + GetU16(record + 30), plat::soCurrent);
        }
        text.resize(length);
        archiveStream_->ReadBuffer(text.data(), length);
    } catch (...) {
        archiveStream_->Seek(saved, plat::soBeginning);
        if (spanMode_ == 0)
            CloseArchive();
        throw;
    }
    archiveStream_->Seek(saved, plat::soBeginning);
    if (spanMode_ == 0)
        CloseArchive();
    return text;
}

std::string TZipExtractor::EntryComment(int index)
{
    const TZipHeaderInfo& e = Entry(index);
    if (!e.CommentPresent())
        return {};
    if (e.FileComment())
        return e.FileComment();
    const std::string text = ReadCommentAt(e.CentralRecordOffset, e.CommentLength, 0);
    auto& entry = const_cast<TZipHeaderInfo&>(Entry(index));
    entry.StoreComment(text.c_str());
    directoryKeepable_ = false; // a fresh read would not hold the comment
    return text;
}

std::string TZipExtractor::ArchiveComment()
{
    if (!endRecord_->CommentPresent())
        return {};
    if (endRecord_->ArchiveComment())
        return endRecord_->ArchiveComment();
    const bool modified = endRecord_->CommentsModified;
    const std::string text = ReadCommentAt(endRecord_->CommentOffset, endRecord_->CommentLength, -1);
    endRecord_->StoreComment(text);
    directoryKeepable_ = false;
    endRecord_->CommentsModified = modified;
    return text;
}

void TZipExtractor::StoreEntryComment(int index, const std::string& text)
{
    auto& e = const_cast<TZipHeaderInfo&>(Entry(index));
    if (e.FileComment() ? text == e.FileComment() : text.empty())
        return;
    e.StoreComment(text.empty() ? nullptr : text.c_str());
    endRecord_->CommentsModified = true;
    directoryKeepable_ = false;
}

void TZipExtractor::StoreArchiveComment(const std::string& text)
{
    if (endRecord_->ArchiveComment() ? text == endRecord_->ArchiveComment() : text.empty())
        return;
    endRecord_->StoreComment(text);
    endRecord_->CommentsModified = true;
}

bool TZipExtractor::VolumeLabelMatches(int) const
{
    // Only sets on removable disks carry disk numbers in their volume labels; there are none here.
    return true;
}

TBufferedFileStream& TZipExtractor::LoadDisk(int n)
{
    archiveStream_.reset();
    std::string fName = zipName_;
    if (OnGetNextDisk)
        OnGetNextDisk(*this, n, fName);
    // Asking again would never end: a missing disk, or the disk already read, ends the request.
    if (fName.empty() || fName == zipName_ || !plat::FileExists(fName) || (verifyDiskLabels_ && !VolumeLabelMatches(n)))
        throw EUserCanceled(unzipmsg::CanceledNewDisk);
    archiveStream_ =
        std::make_unique<TBufferedFileStream>(fName, BufferSize, false, plat::fmOpenRead | plat::fmShareDenyWrite);
    currentDisk_ = n - 1;
    archiveDate_ = plat::FileGetDate(archiveStream_->OsHandle());
    zipName_ = fName;
    return *archiveStream_;
}

void TZipExtractor::BuiltInNextDisk(TZipExtractor&, int nextDisk, std::string& fName)
{
    char ext[16];
    std::snprintf(ext, sizeof ext, ".%3.3d", nextDisk);
    fName = plat::ChangeFileExt(fName, ext);
}

} // namespace zip
