#pragma once
// The procedural reader's extraction to a folder: every entry whose name matches a wildcard spec, with reports
// to an optional handler and an optional question before an existing file is replaced.
#include "zip/procedural/unzip_extract.h"
#include "zip/procedural/unzip_names.h"
#include "zip/procedural/unzip_state.h"

#include <cstdint>
#include <string_view>

namespace zip {

// UnzipMatchingWith with the installed report handler and overwrite query.
int UnzipMatching(std::string_view zipName, std::string_view targetFolder, std::string_view spec);
// Extracts the matching entries under targetFolder; the number extracted, or the first fatal code. Entries
// whose names would lead out of the target folder are refused with -2 and nothing is made for them. After the
// listing has started the run ends with both installed callbacks removed.
int UnzipMatchingWith(std::string_view zipName, std::string_view targetFolder, std::string_view spec,
                      const TReportHandler& handler, const TOverwriteQuery& query);

// Each returns the previous setting.
TReportHandler InstallReportHandler(TReportHandler handler);
TOverwriteQuery InstallOverwriteQuery(TOverwriteQuery query);
bool SetFlatExtraction(bool on);

// Sum of the entries' uncompressed sizes, with the compressed sum in compressedTotal; for a file that is no
// archive (or whose listing cannot start) the file's size and 0.
int64_t GetZipTotals(std::string_view zipName, int64_t& compressedTotal);
// 100 - compressed * 100 div uncompressed, in 64 bits; 0 for an empty uncompressed size.
int PercentSaved(int64_t compressed, int64_t uncompressed);

} // namespace zip
