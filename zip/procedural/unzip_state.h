#pragma once
// The extracting side's unit state and its report record: the installed callbacks, flat mode, the busy flag
// and the tick of the last message pump. One extraction runs at a time; its working state is its own.
#include <cstdint>
#include <functional>
#include <string_view>

#include "zip/procedural/zip_types.h"

namespace zip {

// Report codes: the Code argument of a report handler (progress reports pass the bytes written instead).
enum UnzipReportCode : int {
    urFatal = -100,
    urEntryStart = -1000,
    urProgress = -1001,
    urEntryDone = -1002,
    urEntryFailed = -1003,
    urArchiveStart = -1004,
    urArchiveEnd = -1005,
};

// Method shown in the report of an entry whose existing output file was kept.
inline constexpr uint16_t MethodKept = 9;

struct TEntryReport
{
    char Name[MaxZipName + 1] = {}; // output path, or the archive in the archive reports; NUL-terminated
    uint32_t DosDateTime = 0;       // -1 in the archive-end report
    int64_t UncompressedSize = 0;   // of the entry, or totals in the archive reports
    int64_t CompressedSize = 0;
    int32_t Attributes = 0; // the entry's MS-DOS attribute byte; -1 in the archive-end report
    uint16_t Method = 0;
    int8_t PercentSaved = 0; // negative when the data grew
    int32_t Status = 0;      // the step's report code, or the failing result in the fatal report
    bool IsDirectory = false;
};

using TReportHandler = std::function<void(int64_t code, const TEntryReport& report)>;
using TOverwriteQuery = std::function<bool(const TEntryReport& report)>;

struct UnzipUnitState
{
    TReportHandler ReportHandler;
    TOverwriteQuery OverwriteQuery;
    bool FlatExtraction = false;
    bool ExtractBusy = false;
    uint32_t LastPumpTick = 0;
    TEntryReport CurrentReport;
};

UnzipUnitState& UnzipState();
// Clears the callbacks, flat mode, the busy flag and the pump tick, as at start-up.
void ResetUnzipState();

// Copies at most 259 bytes of a name, up to a NUL, into the report.
void StoreReportName(TEntryReport& report, std::string_view name);
// Stands in for a missing report handler during a run.
void NoReport(int64_t code, const TEntryReport& report);

} // namespace zip
