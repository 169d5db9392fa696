// TZipExtractor: the extraction run, one entry's extraction with decryption and the CRC check, the decoders'
// input and output, and extraction to files with the overwrite rules.
#include "platform/core/files.h"
#include "platform/core/hooks.h"
#include "platform/core/safe_files.h"
#include "platform/core/strings.h"
#include "zip/common/zip_format.h"
#include "zip/component/crc32.h"
#include "zip/component/decoders.h"
#include "zip/component/file_routines.h"
#include "zip/component/wildcards.h"
#include "zip/component/zip_extractor.h"

#include <algorithm>
#include <vector>

namespace zip {

namespace {

// Entry names that would leave the target folder: a ".." segment, a leading separator, a drive, a NUL.
bool LeavesTargetFolder(const std::string& path)
{
    if (path.find('\0') != std::string::npos || (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
        (path.size() >= 2 && path[1] == ':'))
        return true;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The file an entry is written to: a pending file behind the component's write buffer. Whatever was not
// committed goes when it ends; a store that fails then no longer matters.
struct FileOutput
{
    FileOutput(std::unique_ptr<plat::TPendingFile> file, int bufSize, bool flushOnClose)
        : pending(std::move(file)), handle(pending->Handle()), buffered(&handle, bufSize)
    {
        buffered.SetFlushOnClose(flushOnClose);
    }
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    ~FileOutput()
    {
        try {
            buffered.Close();
        } catch (const plat::Exception&) {
        }
    }

    std::unique_ptr<plat::TPendingFile> pending;
    plat::THandleStream handle;
    TBufferedStream buffered;
};

// Whether a folder between DestDir and the target's own name is a symbolic link, which would lead the output
// out of the target folder.
bool LinkedBelow(const std::string& destDir, const std::string& target)
{
    const std::string base = destDir + "\\";
    return target.compare(0, base.size(), base) == 0 &&
           plat::PassesThroughLink(base, std::string_view(target).substr(base.size()));
}

// Restores a flag when the scope ends, also by an exception.
class FlagScope
{
public:
    FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag = value; }
    ~FlagScope() { flag_ = saved_; }

private:
    bool& flag_;
    bool saved_;
};

} // namespace

int TZipExtractor::ExtractToStream(plat::TStream* stream, const std::string& name)
{
    // Nothing to look for: the archive is not even opened.
    CheckIdle();
    if (!stream || plat::Trim(name).empty())
        return 0;
    // Output goes to the caller's stream; an archive that does not open leaves the component as it was.
    toStream_ = true;
    outputStream_ = stream;
    try {
        OpenArchive();
    } catch (...) {
        toStream_ = false;
        outputStream_ = nullptr;
        throw;
    }
    filesList_.Clear();
    filesList_.Add(name);
    // The run; however it ends, the stream output ends with it and the archive closes (unless kept open).
    int result;
    try {
        result = RunSelected();
    } catch (...) {
        toStream_ = false;
        outputStream_ = nullptr;
        CloseArchive();
        throw;
    }
    toStream_ = false;
    outputStream_ = nullptr;
    CloseArchive();
    return result;
}

int TZipExtractor::ExtractSelected()
{
    CheckIdle();
    OpenArchive();
    const int n = RunSelected();
    CloseArchive();
    return n;
}

namespace {

unsigned char FoldedByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Folder + name with ASCII letters folded to lower case, against a lower-case text (or another such pair):
// negative, 0 or positive as the folded bytes order, a prefix first. Nothing is joined or copied.
int CompareFolded(std::string_view folder, std::string_view name, std::string_view lowerText)
{
    const size_t n = std::min(folder.size() + name.size(), lowerText.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char a = FoldedByte(i < folder.size() ? folder[i] : name[i - folder.size()]);
        const auto b = static_cast<unsigned char>(lowerText[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    const size_t na = folder.size() + name.size();
    return na < lowerText.size() ? -1 : na > lowerText.size() ? 1 : 0;
}

int CompareFolded(const TZipHeaderInfo& a, const TZipHeaderInfo& b)
{
    const std::string_view a1 = a.Directory(), a2 = a.FileName(), b1 = b.Directory(), b2 = b.FileName();
    const size_t na = a1.size() + a2.size(), nb = b1.size() + b2.size();
    const size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldedByte(i < a1.size() ? a1[i] : a2[i - a1.size()]);
        const unsigned char cb = FoldedByte(i < b1.size() ? b1[i] : b2[i - b1.size()]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

} // namespace

const std::vector<int32_t>& TZipExtractor::NameIndex()
{
    if (nameIndex_.empty() && EntryCount() > 0) {
        const TSortedZip& view = *sortedEntries_;
        nameIndex_.resize(static_cast<size_t>(EntryCount()));
        for (int32_t i = 0; i < EntryCount(); ++i)
            nameIndex_[static_cast<size_t>(i)] = i;
        auto before = [&view](int32_t a, int32_t b) { return CompareFolded(*view.Entry(a), *view.Entry(b)) < 0; };
        // Archives are mostly written in name order already; then one pass proves it.
        if (!std::is_sorted(nameIndex_.begin(), nameIndex_.end(), before))
            std::stable_sort(nameIndex_.begin(), nameIndex_.end(), before); // equal names keep their index order
    }
    return nameIndex_;
}

void TZipExtractor::SelectLiteral(const std::vector<std::string>& lowerNames, std::vector<int32_t>& hits)
{
    const std::vector<int32_t>& index = NameIndex();
    const TSortedZip& view = *sortedEntries_;
    for (const std::string& name : lowerNames) {
        auto below = [&](int32_t at, const std::string& text) {
            const TZipHeaderInfo& e = *view.Entry(at);
            return CompareFolded(e.Directory(), e.FileName(), text) < 0;
        };
        for (auto it = std::lower_bound(index.begin(), index.end(), name, below); it != index.end(); ++it) {
            TZipHeaderInfo& e = *view.Entry(*it);
            if (CompareFolded(e.Directory(), e.FileName(), name) != 0)
                break;
            if (!e.Selected && (!e.FileName().empty() || RecreateDirs)) {
                e.Selected = true;
                hits.push_back(*it);
            }
        }
    }
    std::sort(hits.begin(), hits.end()); // extracted in index order
}

int TZipExtractor::RunSelected()
{
    // The run holds the archive open and owns its buffers; nested runs are refused until it ends.
    FlagScope busy(running_, true);
    FlagScope keepOpen(KeepZipOpen, true);
    TDecodePort& port = *this;
    run_ = std::make_unique<TDecodeRun>(port);
    extractedCount_ = 0;
    const TZipSortMode savedSort = SortMode;
    auto cleanup = [&] {
        run_.reset();
        filesList_.Clear();
        if (SortMode != savedSort)
            ApplySortMode(savedSort);
        if (OnUnZipComplete)
            OnUnZipComplete(*this, extractedCount_);
    };
    try {
        // File output needs its target folder, with every missing parent.
        if (!toStream_ && !destDir_.empty() && !plat::IsFolder(destDir_))
            plat::MakeFolderChain(destDir_);
        // A set is read in physical order.
        if (endRecord_->ThisDisk > 0 && SortMode != ByNone)
            ApplySortMode(ByNone);
        // Selection and totals.
        totalBytes_ = 0;
        doneBytes_ = 0;
        selectedCount_ = EntryCount();
        // A pattern without wildcard characters fits exactly the text equal to it (the usual page request).
        std::vector<std::string> patterns;
        std::vector<bool> literal;
        for (int k = 0; k < filesList_.Count(); ++k) {
            patterns.push_back(plat::LowerCase(filesList_[k]));
            literal.push_back(patterns.back().find_first_of("*?<") == std::string::npos);
        }
        const bool allLiteral = std::find(literal.begin(), literal.end(), false) == literal.end();
        for (TZipHeaderInfo* e : selected_)
            e->Selected = false;
        selected_.clear();
        // Literal names only (the usual page request): found through the name index, without a walk over every
        // entry; the others stay unselected.
        std::vector<int32_t> hits;
        const bool byIndex = allLiteral && !DoAll && EntryCount() > 0;
        if (byIndex) {
            SelectLiteral(patterns, hits);
            for (const int32_t i : hits) {
                TZipHeaderInfo* e = sortedEntries_->Entry(i);
                selected_.push_back(e);
                totalBytes_ += static_cast<uint32_t>(e->UncompressedSize);
            }
            selectedCount_ = static_cast<int>(hits.size());
        }
        std::string text;
        for (int i = 0; i < (byIndex ? 0 : EntryCount()); ++i) {
            TZipHeaderInfo& e = *sortedEntries_->Entry(i);
            e.Selected = DoAll;
            if (!e.FileName().empty() || RecreateDirs) {
                // Folder and name in lower case, built in one reused buffer: this runs for every entry of
                // every page request.
                text.assign(e.Directory()).append(e.FileName());
                for (char& c : text)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c + ('a' - 'A'));
                for (size_t k = 0; k < patterns.size() && !e.Selected; ++k)
                    e.Selected = literal[k] ? text == patterns[k] : WildcardFits(patterns[k], text);
            } else
                e.Selected = false;
            if (e.Selected) {
                totalBytes_ += static_cast<uint32_t>(e.UncompressedSize);
                selected_.push_back(&e);
            } else
                --selectedCount_;
        }
        // The run is announced; the handler may stop it before the first entry.
        bool stopNow = false;
        if (OnStartUnZipInfo)
            OnStartUnZipInfo(*this, selectedCount_, totalBytes_, stopNow);
        // Each entry is extracted once, again while a new password asks for a retry; with DoAll every entry is
        // visited, else only the selected ones.
        auto extract = [this](int i) {
            ExtractOne(i);
            while (retry_)
                ExtractOne(i);
        };
        if (selectedCount_ > 0 && !stopNow) {
            if (byIndex)
                for (const int32_t i : hits)
                    extract(i);
            else
                for (int i = 0; i < EntryCount(); ++i)
                    if (DoAll || sortedEntries_->Entry(i)->Selected)
                        extract(i);
        }
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
    return extractedCount_;
}

std::string TZipExtractor::TargetFolderFor() const
{
    if (!RecreateDirs || workEntry_->Directory().empty())
        return destDir_ + "\\";
    std::string d = workEntry_->Directory();
    if (!rootDir_.empty() && d.size() >= rootDir_.size() && plat::SameText(d.substr(0, rootDir_.size()), rootDir_))
        d.erase(0, rootDir_.size());
    const bool driveForm = d.size() >= 2 && d[1] == ':';
    if (d.empty() || (d[0] != '\\' && !driveForm))
        return destDir_ + "\\" + d;
    if (destDir_.empty())
        return d;
    if (d[0] == '\\')
        return destDir_ + d;
    return destDir_ + d.substr(2);
}

void TZipExtractor::DropFromTotals()
{
    totalBytes_ -= static_cast<uint32_t>(workEntry_->UncompressedSize);
    --selectedCount_;
}

bool TZipExtractor::ReadCipherHeader()
{
    uint8_t header[EncryptionHeaderSize];
    archiveStream_->ReadBuffer(header, EncryptionHeaderSize);
    // Sizes are unsigned 32-bit values; data too short to hold its own encryption header fits no password.
    const auto size = static_cast<uint32_t>(workEntry_->CompressedSize);
    if (size < EncryptionHeaderSize)
        return false;
    workEntry_->CompressedSize = static_cast<int32_t>(size - EncryptionHeaderSize);
    const uint8_t check = workEntry_->DescriptorFlag() ? static_cast<uint8_t>(workEntry_->DosDateTime >> 8)
                                                       : static_cast<uint8_t>(workEntry_->Crc32 >> 24);
    return cipher_.DecipherHeader(Password, header) == check;
}

bool TZipExtractor::OverwriteWanted(int index, std::string& target)
{
    if (OverwriteMode == Always || !plat::PathPresent(target) || plat::IsFolder(target))
        return true;
    switch (OverwriteMode) {
    case Prompt:
        if (OnPromptForOverwrite) {
            bool overwrite = false;
            OnPromptForOverwrite(*this, overwrite, index, target);
            return overwrite;
        }
        messageText_ = "Replace existing file " + EntryFileName(index) + "?";
        return plat::MessageBox(messageText_, "File Exists Alert", plat::MsgKind::Confirmation,
                                plat::mbYes | plat::mbNo) == plat::mrYes;
    case ifNewer:
    case ifOlder: {
        // DOS date-times order as the moments they stand for.
        const auto entryTime = static_cast<uint32_t>(workEntry_->DosDateTime);
        const auto fileTime = static_cast<uint32_t>(plat::FileAge(target));
        return OverwriteMode == ifNewer ? entryTime > fileTime : entryTime < fileTime;
    }
    default:
        return false;
    }
}

std::unique_ptr<plat::TPendingFile> TZipExtractor::CreateTarget(int index, std::string& target)
{
    bool retry = false;
    if (!OverwriteWanted(index, target)) {
        if (OnSkippingFile)
            OnSkippingFile(*this, srNoOverwrite, target, index, retry);
        DropFromTotals();
        return nullptr;
    }
    // A link at the target is never written through, nor is a folder replaced. A read-only file stays unless
    // it may be replaced: the new file takes its place by a rename, which its attribute would not stop.
    if (!plat::IsSymbolicLink(target) && !plat::IsFolder(target)) {
        if (ReplaceReadOnly && plat::IsReadOnlyFile(target))
            plat::SetReadOnly(target, false);
        if (!plat::IsReadOnlyFile(target)) {
            auto file = std::make_unique<plat::TPendingFile>(target);
            if (file->Create())
                return file;
        }
    }
    if (OnSkippingFile)
        OnSkippingFile(*this, srCreateError, target, index, retry);
    DropFromTotals();
    return nullptr;
}

void TZipExtractor::ExtractOne(int index)
{
    retry_ = false;
    workEntry_->Assign(*sortedEntries_->Entry(index));
    TZipHeaderInfo& e = *workEntry_;
    const bool hasName = !e.FileName().empty();

    // The local header.
    if (hasName) {
        if (spanMode_ != 0 && currentDisk_ != e.DiskNumberStart)
            LoadDisk(e.DiskNumberStart + 1);
        archiveStream_->Seek(e.LocalHeaderOffset, plat::soBeginning);
        archiveStream_->ReadBuffer(localHeader_, LocalHeaderSize);
        archiveStream_->Seek(GetU16(localHeader_ + 26) + GetU16(localHeader_ + 28), plat::soCurrent);
    }

    // The target (none for stream output). An entry without a file name is a folder: made when asked, and counted.
    std::string target = toStream_ ? std::string() : TargetFolderFor() + e.FileName();
    if (!hasName) {
        const std::string folder = TargetFolderFor();
        if (!toStream_ && RecreateDirs && !LeavesTargetFolder(e.Directory()) && !LinkedBelow(destDir_, folder) &&
            !plat::IsFolder(folder))
            plat::MakeFolderChain(folder);
        ++extractedCount_;
        return;
    }

    // Extraction to files never writes outside the target folder, by its name or through a linked folder.
    bool skipRetry = false;
    // (Without RecreateDirs the stored folder is not used.)
    if (!toStream_ && (LeavesTargetFolder(RecreateDirs ? e.Directory() + e.FileName() : e.FileName()) ||
                       LinkedBelow(destDir_, target))) {
        if (OnSkippingFile)
            OnSkippingFile(*this, srCreateError, e.Directory() + e.FileName(), index, skipRetry);
        DropFromTotals();
        return;
    }

    // The handler may rename the target or skip the entry, which then does not count.
    bool skip = false;
    if (OnStartUnZip)
        OnStartUnZip(*this, index, target, skip);
    if (skip)
        return;
    if (!toStream_) {
        const std::string folder = plat::ExtractFilePath(target);
        if (!folder.empty() && !plat::IsFolder(folder))
            plat::MakeFolderChain(folder);
    }

    // The password.
    const bool encrypted = e.EncryptedFlag();
    const int32_t storedSize = e.CompressedSize;
    if (encrypted)
        for (;;) {
            if (ReadCipherHeader())
                break;
            std::string newPassword = Password;
            if (OnBadPassword)
                OnBadPassword(*this, index, newPassword);
            if (OnBadPassword && newPassword != Password) {
                Password = newPassword;
                archiveStream_->Seek(-EncryptionHeaderSize, plat::soCurrent);
                e.CompressedSize = storedSize;
                continue;
            }
            if (OnSkippingFile)
                OnSkippingFile(*this, srBadPassword, e.Directory() + e.FileName(), index, skipRetry);
            DropFromTotals();
            return;
        }

    // The output target.
    entryWritten_ = 0;
    std::unique_ptr<FileOutput> file;
    if (toStream_)
        target_ = outputStream_;
    else {
        std::unique_ptr<plat::TPendingFile> pending = CreateTarget(index, target);
        if (!pending)
            return;
        file = std::make_unique<FileOutput>(std::move(pending), BufferSize, FlushFilesOnClose);
        target_ = &file->buffered;
    }

    // Decoding.
    runningCrc_ = 0xFFFFFFFFu;
    archiveStream_->Seek(static_cast<int64_t>(e.LocalHeaderOffset) + LocalHeaderSize + GetU16(localHeader_ + 26) +
                             GetU16(localHeader_ + 28) + (encrypted ? EncryptionHeaderSize : 0),
                         plat::soBeginning);
    run_->StartEntry(
        {e.Method, e.GeneralFlags, static_cast<uint32_t>(e.CompressedSize), static_cast<uint32_t>(e.UncompressedSize)});
    // A salvaged entry whose data could not be delimited has nothing to decode that its CRC could vouch for:
    // it fails its check instead of extracting as nothing.
    const bool unsized = salvaging_ && unsized_.count(e.LocalHeaderOffset) != 0;
    bool decoded = !unsized;
    try {
        if (!unsized && !DecodeEntry(*run_, e.Method)) {
            messageText_ = "Unknown Compression Method";
            plat::MessageBox(messageText_, "Zip Error", plat::MsgKind::Error, plat::mbOK);
        }
    } catch (const EBiggerThanUncompressed&) {
        decoded = false;
    } catch (...) {
        target_ = nullptr;
        throw;
    }
    target_ = nullptr;

    // The file's last bytes are stored before anything counts it: a store that fails is a refused write
    // like any other, and the unfinished file goes with it.
    if (file) {
        try {
            file->buffered.Close();
        } catch (const plat::EWriteError&) {
            throw ECantWriteUCF(unzipmsg::CantWriteUCF);
        }
        if (decoded)
            plat::SetHandleFileDate(file->pending->Handle(), static_cast<int32_t>(SaneDosDateTime(e.DosDateTime)));
    }

    // The CRC check. Only a file whose CRC matched takes the target's name; any other is dropped unseen.
    runningCrc_ = ~runningCrc_;
    if (!unsized && runningCrc_ == e.Crc32) {
        if (file) {
            if (!file->pending->Commit())
                throw ECantWriteUCF(unzipmsg::CantWriteUCF);
            if (decoded && RetainAttributes && (e.ExternalAttributes & plat::faReadOnly))
                plat::SetReadOnly(target, true);
        }
        if (OnEndUnZip)
            OnEndUnZip(*this, index, target);
        ++extractedCount_;
        return;
    }
    if (encrypted) {
        std::string newPassword = Password;
        if (OnBadPassword) {
            OnBadPassword(*this, index, newPassword);
            if (newPassword != Password) {
                Password = newPassword;
                retry_ = true;
            }
        }
        if (!retry_ && OnSkippingFile)
            OnSkippingFile(*this, srBadPassword, e.Directory() + e.FileName(), index, skipRetry);
    } else if (OnBadCRC)
        OnBadCRC(*this, static_cast<int32_t>(runningCrc_), static_cast<int32_t>(e.Crc32), index);
    if (!retry_)
        --selectedCount_;
}

void TZipExtractor::ReadInput(uint8_t* buffer, int32_t count)
{
    if (DoProcessMessages)
        plat::ProcessMessages();
    int64_t got = archiveStream_->Read(buffer, count);
    while (got < count) {
        if (spanMode_ == 0 || !OnGetNextDisk)
            throw EFatalUnzipError(unzipmsg::PrematureEnd);
        // The data goes on at the start of the next disk.
        LoadDisk(currentDisk_ + 2);
        const int64_t more = archiveStream_->Read(buffer + got, count - got);
        if (more <= 0)
            throw EFatalUnzipError(unzipmsg::PrematureEnd);
        got += more;
    }
    if (workEntry_->EncryptedFlag() && run_->Method() != 0) {
        if (OnDecrypt)
            OnDecrypt(*this, buffer, count, Password);
        else
            cipher_.DecipherBuffer(buffer, count);
    }
}

void TZipExtractor::WriteOutput(uint8_t* data, int32_t count)
{
    // A stored entry is decrypted on its way out.
    if (workEntry_->EncryptedFlag() && run_->Method() == 0)
        cipher_.DecipherBuffer(data, count);
    // A damaged or hostile entry never writes more than its stated size.
    if (entryWritten_ + count > static_cast<int64_t>(static_cast<uint32_t>(workEntry_->UncompressedSize)))
        throw EBiggerThanUncompressed(unzipmsg::BiggerThanUncompressed);
    if (target_->Write(data, count) != count)
        throw ECantWriteUCF(unzipmsg::CantWriteUCF);
    runningCrc_ = CrcUpdate(runningCrc_, data, static_cast<size_t>(count));
    entryWritten_ += count;
    // Progress of the entry and, when asked for, of the whole run.
    if (OnFilePercentDone)
        OnFilePercentDone(*this, PercentOfWhole(workEntry_->UncompressedSize, static_cast<int32_t>(entryWritten_)));
    if (OnTotalPercentDone) {
        doneBytes_ += count;
        OnTotalPercentDone(*this, static_cast<int>(PercentOfWhole64(totalBytes_, doneBytes_)));
    }
}

} // namespace zip
