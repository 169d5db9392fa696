#pragma once
// TZipExtractor: the non-visual unzip component through which the application reads every page. It keeps the
// directory of the named archive while the name and the file's time stay the same, and extracts the entries
// that match a name into a stream (or, its second mode, into files under DestDir).
#include "platform/core/safe_files.h"
#include "platform/core/files.h"
#include "platform/core/stringlist.h"
#include "zip/component/buffered_file_stream.h"
#include "zip/component/decode_run.h"
#include "zip/component/zip_cipher.h"
#include "zip/component/zip_directory.h"
#include "zip/component/zip_exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zip {

enum TIncompleteZipMode : uint8_t { izAssumeMulti = 0, izAssumeBad = 1, izAssumeNotAZip = 2 };
enum TUZOverwriteMode : uint8_t { Prompt = 0, Always = 1, Never = 2, ifNewer = 3, ifOlder = 4 };
// Reasons passed to OnSkippingFile.
enum TSkipReason : int { srBadPassword = 0, srNoOverwrite = 1, srCreateError = 3 };

class TZipExtractor : private TDecodePort
{
public:
    using TStartUnzipInfo = std::function<void(TZipExtractor& sender, int numFiles, int64_t totalBytes, bool& stopNow)>;
    using TPercentDone = std::function<void(TZipExtractor& sender, int percent)>;
    using TStartUnZipEvent = std::function<void(TZipExtractor& sender, int fileIndex, std::string& fName, bool& skip)>;
    using TEndUnZipEvent = std::function<void(TZipExtractor& sender, int fileIndex, const std::string& fName)>;
    using TPromptForOverwrite =
        std::function<void(TZipExtractor& sender, bool& overWriteIt, int fileIndex, std::string& fName)>;
    using TSkippingFile = std::function<void(TZipExtractor& sender, TSkipReason reason, const std::string& fName,
                                             int fileIndex, bool& retry)>;
    using TBadPassword = std::function<void(TZipExtractor& sender, int fileIndex, std::string& newPassword)>;
    using TBadCRC = std::function<void(TZipExtractor& sender, int32_t calcCrc, int32_t storedCrc, int fileIndex)>;
    using TIncompleteZip = std::function<void(TZipExtractor& sender, TIncompleteZipMode& mode)>;
    using TGetNextDisk = std::function<void(TZipExtractor& sender, int nextDisk, std::string& fName)>;
    using TUnZipComplete = std::function<void(TZipExtractor& sender, int fileCount)>;
    // Declared for output into the caller's buffers; nothing in this system raises it.
    using TGetNextBuffer = std::function<void(TZipExtractor& sender, char*& buffer, const std::string& fName,
                                              int amountUsed, int bufferNum, bool& quit)>;
    using TDecryptEvent =
        std::function<void(TZipExtractor& sender, uint8_t* buffer, int length, const std::string& password)>;

    TZipExtractor();
    ~TZipExtractor() override;
    TZipExtractor(const TZipExtractor&) = delete;
    TZipExtractor& operator=(const TZipExtractor&) = delete;

    // Settings and events of another extractor (the stored names, not through their setters).
    void Assign(const TZipExtractor& source);
    // After loading the settings: the version and the work entry's OEM switch.
    void Loaded();

    // --- properties
    static constexpr int32_t ThisVersion = 223;
    const std::string& ZipName() const { return zipName_; }
    // The same name (byte for byte) keeps the loaded directory; any other drops it. Raises EZipBusy during a run.
    virtual void SetZipName(const std::string& name);
    const std::string& DestDir() const { return destDir_; }
    void SetDestDir(const std::string& name);
    const std::string& RootDir() const { return rootDir_; }
    void SetRootDir(const std::string& name);
    plat::TStringList& FilesList() { return filesList_; }
    void SetFilesList(const plat::TStrings& lines);

    TZipSortMode SortMode = ByNone;
    bool RecreateDirs = false;
    TUZOverwriteMode OverwriteMode = Prompt;
    bool DoAll = false;
    TIncompleteZipMode IncompleteZipMode = izAssumeMulti;
    bool KeepZipOpen = false;
    bool DoProcessMessages = true;
    bool RetainAttributes = true;
    bool ReplaceReadOnly = false;
    bool FlushFilesOnClose = false;
    bool OEMConvert = true;
    std::string Password;

    // --- events
    TStartUnzipInfo OnStartUnZipInfo;
    TPercentDone OnFilePercentDone;
    TPercentDone OnTotalPercentDone;
    TStartUnZipEvent OnStartUnZip;
    TEndUnZipEvent OnEndUnZip;
    TPromptForOverwrite OnPromptForOverwrite;
    TSkippingFile OnSkippingFile;
    TBadPassword OnBadPassword;
    TBadCRC OnBadCRC;
    TIncompleteZip OnInCompleteZip;
    TGetNextDisk OnGetNextDisk;
    TUnZipComplete OnUnZipComplete;
    TGetNextBuffer OnGetNextBuffer;
    TDecryptEvent OnDecrypt;

    // --- directory
    int EntryCount() const;
    std::string EntryFileName(int index) const;
    std::string EntryComment(int index);
    std::string ArchiveComment();
    void StoreEntryComment(int index, const std::string& text);
    void StoreArchiveComment(const std::string& text);
    const TZipHeaderInfo& Entry(int index) const; // of the sorted view
    const TEndCentral& EndRecord() const { return *endRecord_; }
    bool Salvaging() const { return salvaging_; }
    int SpanMode() const { return spanMode_; }
    int CurrentDisk() const { return currentDisk_; }
    bool ArchiveIsOpen() const { return archiveStream_ != nullptr; }
    bool VerifyDiskLabels() const { return verifyDiskLabels_; }
    void SetVerifyDiskLabels(bool verify) { verifyDiskLabels_ = verify; }

    void OpenArchive();
    void CloseArchive();
    void ClearArchive();
    void ApplySortMode(TZipSortMode mode);
    std::unique_ptr<TZipHeaderInfo> NewHeaderInfo() const;

    // Disk n (from 1) of a set of numbered files becomes the archive stream.
    TBufferedFileStream& LoadDisk(int n);
    // The default OnGetNextDisk: the name's extension replaced by the disk number ".001", ".002"...
    void BuiltInNextDisk(TZipExtractor& sender, int nextDisk, std::string& fName);

    // --- extraction
    // Writes every entry whose folder and name match name (a wildcard pattern, compared without regard to case)
    // into stream at its position; answers how many had a matching CRC.
    int ExtractToStream(plat::TStream* stream, const std::string& name);
    // One run over the entries DoAll or FilesList selects; output into files under DestDir.
    int ExtractSelected();

    static constexpr int BufferSize = 8192;
    // Directories of archives named before that are kept, so that switching back and forth between archives
    // (a post and the index archive's style sheet) does not read them again while their files stay unchanged.
    static constexpr size_t KeptDirectories = 4;

private:
    void ReadCentralDirectory();
    // The central records of one archive file read from memory, from the stream's position, as long as each lies
    // whole in the directory's bytes and joins the list; the stream is left behind the last one, which
    // lastExtra and lastRecord describe as the careful reading expects. Answers how many were taken.
    int TakeWholeCentralRecords(TBufferedStream& in, int& lastExtra, TZipHeaderInfo*& lastRecord);
    bool ScanLocalHeaders(plat::TStream& stream);
    bool VolumeLabelMatches(int n) const;
    void FreeLists();
    void CheckIdle() const;
    std::string ReadCommentAt(int64_t offset, int length, int64_t skipRecord);
    struct TKeptDirectory;
    void KeepDirectory();
    void TakeKeptDirectory();
    const std::vector<int32_t>& NameIndex();
    void SelectLiteral(const std::vector<std::string>& lowerNames, std::vector<int32_t>& hits);

    int RunSelected();
    void ExtractOne(int index);
    std::string TargetFolderFor() const;
    void DropFromTotals();
    bool ReadCipherHeader();
    // The pending file for target, or nullptr when the entry ends here (a kept file, a target that cannot be
    // made), reported through OnSkippingFile.
    std::unique_ptr<plat::TPendingFile> CreateTarget(int index, std::string& target);
    bool OverwriteWanted(int index, std::string& target);

    void ReadInput(uint8_t* buffer, int32_t count) override;
    void WriteOutput(uint8_t* data, int32_t count) override;

    std::string zipName_, destDir_, rootDir_;
    plat::TStringList filesList_;
    std::unique_ptr<TZipHeaderInfo> workEntry_;
    std::unique_ptr<TSortedZip> entryList_;
    std::unique_ptr<TSortedZip> sortedView_; // only for a mode other than ByNone
    TSortedZip* sortedEntries_ = nullptr;
    int32_t archiveDate_ = 0;
    bool salvaging_ = false;
    int currentDisk_ = 0;
    std::unique_ptr<TBufferedFileStream> archiveStream_;
    std::unique_ptr<TEndCentral> endRecord_;
    bool verifyDiskLabels_ = true;
    int spanMode_ = 0;
    // Local header offsets of salvaged entries whose sizes and CRC are unknown: they cannot be extracted.
    std::set<uint32_t> unsized_;
    // The file the loaded directory was read from; keepable only when it came whole from one archive's own
    // central directory and nothing of it was changed or loaded on demand since.
    plat::TFileIdentity directoryFile_;
    bool directoryKeepable_ = false;
    std::vector<std::unique_ptr<TKeptDirectory>> kept_; // most recent first
    // Positions of the sorted view ordered by folder and name in lower case; built when first needed.
    std::vector<int32_t> nameIndex_;
    // The entries whose Selected flag the last run set.
    std::vector<TZipHeaderInfo*> selected_;

    // Extraction state.
    bool running_ = false;
    uint32_t runningCrc_ = 0;
    uint8_t localHeader_[30] = {};
    std::string messageText_;
    TZipCipher cipher_;
    plat::TStream* outputStream_ = nullptr;
    bool toStream_ = false;
    int64_t totalBytes_ = 0, doneBytes_ = 0;
    std::unique_ptr<TDecodeRun> run_;
    int64_t entryWritten_ = 0;
    int selectedCount_ = 0, extractedCount_ = 0;
    bool retry_ = false;
    plat::TStream* target_ = nullptr;
};

} // namespace zip
