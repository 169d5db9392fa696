#include "zip/procedural/unzip.h"

#include "platform/core/exceptions.h"
#include "platform/core/safe_files.h"
#include "platform/core/streams.h"
#include "zip/common/zip_format.h"
#include "zip/procedural/zip_scan.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace zip {

namespace {

// Ends a run however it ends: the listing closed and both installed callbacks removed.
class RunEnd
{
public:
    explicit RunEnd(TZipScanRec& rec) : rec_(rec) {}
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    ~RunEnd()
    {
        ZipScanClose(rec_);
        UnzipState().ReportHandler = nullptr;
        UnzipState().OverwriteQuery = nullptr;
    }

private:
    TZipScanRec& rec_;
};

int8_t StoredPercent(int64_t compressed, int64_t uncompressed)
{
    return static_cast<int8_t>(std::clamp(PercentSaved(compressed, uncompressed), -128, 127));
}

// The listing's sizes are the stored 32-bit values; they add up unsigned.
int64_t Unsigned(int32_t size)
{
    return static_cast<uint32_t>(size);
}

// The name's bytes as the central record at recordOffset stores them: the listing's name is cut at 259 bytes
// or a NUL and has its separators turned.
std::string_view StoredName(const TZipScanRec& rec, int32_t recordOffset)
{
    if (!rec.DirImage || recordOffset < 0 || int64_t{recordOffset} + CentralHeaderSize > rec.DirSize)
        return {};
    const char* record = rec.DirImage.get() + recordOffset;
    const size_t length =
        std::min<size_t>(GetU16(record + 28), static_cast<size_t>(rec.DirSize - recordOffset) - CentralHeaderSize);
    return {record + CentralHeaderSize, length};
}

// A NUL among the stored name's bytes: the listing cuts the name there, so only the record shows it.
bool StoredNameHasNul(const TZipScanRec& rec, int32_t recordOffset)
{
    return StoredName(rec, recordOffset).find('\0') != std::string_view::npos;
}

bool LocalHeaderAt(std::string_view zipName, int64_t offset)
{
    try {
        plat::TFileStream file(std::string(zipName), plat::fmOpenRead | plat::fmShareDenyNone);
        char sig[4];
        return file.Seek(offset, plat::soBeginning) == offset && file.Read(sig, 4) == 4 &&
               GetU32(sig) == LocalHeaderSignature;
    } catch (const plat::EStreamError&) {
        return false;
    }
}

// A self-extractor's offsets may count from the start of the file or from the start of the zip data: the
// offset as stored wins when a local header stands there.
int64_t HeaderOffsetOf(std::string_view zipName, const TZipScanRec& rec, int32_t dataStart)
{
    const int64_t stored = Unsigned(rec.LocalHeaderOffset);
    if (dataStart <= 0 || LocalHeaderAt(zipName, stored))
        return stored;
    return stored + dataStart;
}

bool EndsWithSeparator(std::string_view name)
{
    return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

bool IsFatal(int result)
{
    switch (result) {
    case uzrReadFailed:
    case uzrBadFormat:
    case uzrAborted:
    case uzrBusy:
    case uzrBadDirectory:
    case uzrFileFailed:
    case uzrOpenFailed:
        return true;
    default:
        return false;
    }
}

bool IsReported(int result)
{
    return result == uzrBadCrc || result == uzrWriteFailed || result == uzrBadMethod || result == uzrEncrypted;
}

} // namespace

int UnzipMatching(std::string_view zipName, std::string_view targetFolder, std::string_view spec)
{
    const UnzipUnitState& st = UnzipState();
    const TReportHandler handler = st.ReportHandler;
    const TOverwriteQuery query = st.OverwriteQuery;
    return UnzipMatchingWith(zipName, targetFolder, spec, handler, query);
}

int UnzipMatchingWith(std::string_view zipName, std::string_view targetFolder, std::string_view spec,
                      const TReportHandler& handler, const TOverwriteQuery& query)
{
    UnzipUnitState& st = UnzipState();
    // Both names are needed.
    if (zipName.empty() || targetFolder.empty())
        return uzrMissingArg;
    // The folder keeps its own separators: an absolute path of ours begins with "/", which as "\\" would name
    // a drive root that the file layer refuses.
    std::string target(targetFolder);
    if (!EndsWithSeparator(target))
        target += '\\';

    // Only an archive, or a stub followed by one; dataStart tells where its zip data begins.
    int32_t dataStart = 0;
    if (!ProbeZipFile(zipName, &dataStart))
        return uzrNotZip;

    // The listing; without one the run ends before its first report.
    // The run fills its own report and hands it out through CurrentReport, so a nested run changes nothing here.
    st.CurrentReport = TEntryReport{};
    TEntryReport report;
    TZipScanRec rec;
    if (ZipScanFirst(zipName, rec) != uzrOk)
        return uzrBadDirectory;
    const RunEnd runEnd(rec);

    // The run's handler reports the driver's steps; the installed one carries the decoders' progress.
    const TReportHandler runHandler = handler ? handler : TReportHandler(NoReport);
    const auto send = [&](int64_t code) {
        st.CurrentReport = report;
        runHandler(code, st.CurrentReport);
    };
    if (handler) {
        StoreReportName(report, zipName);
        int64_t compressedTotal = 0;
        report.UncompressedSize = GetZipTotals(zipName, compressedTotal);
        report.CompressedSize = compressedTotal;
        report.PercentSaved = StoredPercent(report.CompressedSize, report.UncompressedSize);
        report.IsDirectory = false;
        report.Status = urArchiveStart;
        send(urArchiveStart);
    }
    st.ReportHandler = runHandler;
    st.OverwriteQuery = query;

    // The matching entries, in directory order.
    const bool flat = st.FlatExtraction;
    int extracted = 0;
    int64_t totalUncompressed = 0, totalCompressed = 0;
    int32_t recordOffset = 0;
    for (int scan = uzrOk; scan == uzrOk; recordOffset = rec.NextOffset, scan = ZipScanNext(rec)) {
        // Entries the name pattern does not match are passed over; the others count in the run's totals.
        if (!NameMatchesSpec(spec, rec.EntryName))
            continue;
        totalUncompressed += Unsigned(rec.UncompressedSize);
        totalCompressed += Unsigned(rec.CompressedSize);
        const int64_t headerOffset = HeaderOffsetOf(zipName, rec, dataStart);

        // The output path, in flat mode without the stored folders, and the entry's start report.
        const std::string relative = flat ? ZipNamePart(rec.EntryName) : std::string(rec.EntryName);
        const std::string output = target + relative;
        const bool isDirectory = EndsWithSeparator(output);
        const bool quiet = flat && isDirectory;
        report = TEntryReport{};
        StoreReportName(report, output);
        report.DosDateTime = rec.DosDateTime;
        report.UncompressedSize = Unsigned(rec.UncompressedSize);
        report.CompressedSize = Unsigned(rec.CompressedSize);
        report.Method = rec.Method;
        report.Attributes = rec.Attributes;
        report.PercentSaved = StoredPercent(report.CompressedSize, report.UncompressedSize);
        report.IsDirectory = isDirectory;
        report.Status = urEntryStart;
        if (!quiet)
            send(urEntryStart);

        // A name that would leave the target, or pass through a link in it, is a write failure; an existing file
        // the query keeps counts as done.
        int result;
        if (!EntryNameStaysInside(relative) || StoredNameHasNul(rec, recordOffset) ||
            plat::PassesThroughLink(target, relative)) {
            result = uzrWriteFailed;
        } else if (query && !isDirectory && plat::PathPresent(output) && !plat::IsFolder(output) && !query(report)) {
            report.Status = urProgress;
            report.Method = MethodKept;
            send(report.UncompressedSize);
            result = uzrOk;
        } else {
            // A nested run may have replaced the installed handler; this run's progress goes to its own.
            st.ReportHandler = runHandler;
            st.CurrentReport = report;
            const CentralFacts central{static_cast<uint32_t>(rec.CompressedSize),
                                       static_cast<uint32_t>(rec.UncompressedSize), StoredName(rec, recordOffset)};
            result = ExtractEntryAt(zipName, output, headerOffset, {}, AbortKeyCode, &central);
            if (result == uzrOk && !isDirectory)
                ApplyFileAttr(output, rec.Attributes);
        }

        // Extracted or kept counts; a reported failure lets the run go on, a fatal one ends it.
        if (result == uzrOk) {
            ++extracted;
            report.Status = urEntryDone;
            if (!quiet)
                send(urEntryDone);
            continue;
        }
        report.Status = urEntryFailed;
        if (IsReported(result)) {
            send(result);
        } else if (IsFatal(result)) {
            report.Status = result;
            send(urFatal);
            return result;
        }
    }

    // The archive's end report, with the totals of the matching entries.
    ZipScanClose(rec);
    report = TEntryReport{};
    StoreReportName(report, zipName);
    report.DosDateTime = static_cast<uint32_t>(-1);
    report.Attributes = -1;
    report.Method = 0;
    report.UncompressedSize = totalUncompressed;
    report.CompressedSize = totalCompressed;
    report.PercentSaved = StoredPercent(totalCompressed, totalUncompressed);
    report.Status = urArchiveEnd;
    send(urArchiveEnd);
    return extracted;
}

TReportHandler InstallReportHandler(TReportHandler handler)
{
    return std::exchange(UnzipState().ReportHandler, std::move(handler));
}

TOverwriteQuery InstallOverwriteQuery(TOverwriteQuery query)
{
    return std::exchange(UnzipState().OverwriteQuery, std::move(query));
}

bool SetFlatExtraction(bool on)
{
    return std::exchange(UnzipState().FlatExtraction, on);
}

int64_t GetZipTotals(std::string_view zipName, int64_t& compressedTotal)
{
    int64_t size = 0;
    if (!zipName.empty()) {
        try {
            plat::TFileStream file(std::string(zipName), plat::fmOpenRead | plat::fmShareDenyNone);
            size = std::max<int64_t>(0, file.Size());
        } catch (const plat::EStreamError&) {
            size = 0;
        }
    }
    compressedTotal = size;
    if (!ProbeZipFile(zipName))
        return size;
    compressedTotal = 0;
    TZipScanRec rec;
    if (ZipScanFirst(zipName, rec) != uzrOk)
        return size;
    int64_t uncompressed = 0;
    for (int r = uzrOk; r == uzrOk; r = ZipScanNext(rec)) {
        uncompressed += Unsigned(rec.UncompressedSize);
        compressedTotal += Unsigned(rec.CompressedSize);
    }
    ZipScanClose(rec);
    return uncompressed;
}

int PercentSaved(int64_t compressed, int64_t uncompressed)
{
    if (uncompressed == 0)
        return 0;
    const int64_t saved = 100 - compressed * 100 / uncompressed;
    return static_cast<int>(
        std::clamp<int64_t>(saved, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace zip
