/*
 * Keeps the extracting side's shared state in one static object, built on the first UnzipState
 * call, and fills report names.
 */
#include "zip/procedural/unzip_state.h"

#include <algorithm>
#include <cstring>

namespace zip {

UnzipUnitState& UnzipState()
{
    static UnzipUnitState state;
    return state;
}

void ResetUnzipState()
{
    UnzipUnitState& s = UnzipState();
    s.ReportHandler = nullptr;
    s.OverwriteQuery = nullptr;
    s.FlatExtraction = false;
    s.ExtractBusy = false;
    s.LastPumpTick = 0;
}

void StoreReportName(TEntryReport& report, std::string_view name)
{
    // Without a NUL, find gives npos, so the minimum caps the copy and leaves room for the
    // terminator.
    name = name.substr(0, std::min(name.find('\0'), static_cast<size_t>(MaxZipName)));
    std::memcpy(report.Name, name.data(), name.size());
    report.Name[name.size()] = '\0';
}

void NoReport(int64_t, const TEntryReport&) {}

} // namespace zip
