// Listing the central directory of a post archive of 10,000 entries, beside Info-ZIP's "zipinfo -1" on the same
// file. The peer includes starting a process, so the ratio, not the absolute time, is what to watch.
#include "bench_support.h"
#include "zip/procedural/zip_scan.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string PostArchive()
{
    // Posts 10000 to 19999 make x1xxxx.zip an archive of exactly 10,000 entries.
    static const std::string path = [] {
        const auto dir = bench_support::ForumCopy(19999);
        return dir.empty() ? std::string() : (dir / "forumA" / "x1xxxx.zip").string();
    }();
    return path;
}

int ListOnce(const std::string& zip)
{
    zip::TZipScanRec rec;
    int entries = 0;
    for (int r = zip::ZipScanFirst(zip, rec); r == zip::uzrOk; r = zip::ZipScanNext(rec)) {
        benchmark::DoNotOptimize(rec.EntryName[0]);
        ++entries;
    }
    zip::ZipScanClose(rec);
    return entries;
}

bool ZipinfoOnce(const std::string& zip)
{
    return bench_support::Run("zipinfo -1 '" + zip + "' > /dev/null") == 0;
}

void BM_ZipScanListing10000(benchmark::State& state)
{
    const std::string zip = PostArchive();
    if (zip.empty() || ListOnce(zip) != 10000) {
        state.SkipWithError("no forum copy from tools/make_forum.py");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ListOnce(zip));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ZipScanListing10000)->Unit(benchmark::kMicrosecond);

void BM_ZipinfoListing10000(benchmark::State& state)
{
    const std::string zip = PostArchive();
    if (zip.empty() || !ZipinfoOnce(zip)) {
        state.SkipWithError("no forum copy or no zipinfo");
        return;
    }
    for (auto _ : state)
        ZipinfoOnce(zip);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ZipinfoListing10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Both listings in turn in the same run; "ratio" is our time over the peer's (below 1 means faster).
void BM_ZipScanListingVsZipinfo(benchmark::State& state)
{
    const std::string zip = PostArchive();
    if (zip.empty() || !ZipinfoOnce(zip)) {
        state.SkipWithError("no forum copy or no zipinfo");
        return;
    }
    bench_support::CompareInTurn(
        state, [&] { benchmark::DoNotOptimize(ListOnce(zip)); }, [&] { ZipinfoOnce(zip); }, "zipinfo");
}
BENCHMARK(BM_ZipScanListingVsZipinfo)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
