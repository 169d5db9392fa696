// One page request through the unzip component: ZipName, then ExtractToStream of one post from an archive of
// 10,000 entries, beside Info-ZIP's "unzip -p" of the same entry. "warm" keeps one component, as the application
// does (the directory stays loaded); "cold" starts a new component each time and reads the directory.
// The peer includes starting a process, so the ratio is what to watch.
#include "bench_support.h"
#include "platform/core/streams.h"
#include "zip/component/zip_extractor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Archive
{
    std::string path;
    std::string entry; // the stored path of a post in the middle of the archive
};

const Archive& PostArchive()
{
    static const Archive a = [] {
        Archive r;
        const auto dir = bench_support::ForumCopy(19999);
        if (dir.empty())
            return r;
        r.path = (dir / "forumA" / "x1xxxx.zip").string();
        zip::TZipExtractor z;
        z.SetZipName(r.path);
        z.OpenArchive();
        if (z.EntryCount() == 10000)
            r.entry = z.Entry(5000).Directory() + z.Entry(5000).FileName();
        return r;
    }();
    return a;
}

size_t Request(zip::TZipExtractor& z, const Archive& a)
{
    plat::TMemoryStream s;
    z.SetZipName(a.path);
    return z.ExtractToStream(&s, a.entry) == 1 ? static_cast<size_t>(s.Size()) : 0;
}

bool UnzipOnce(const Archive& a)
{
    return bench_support::Run("unzip -p '" + a.path + "' '" + a.entry + "' > /dev/null") == 0;
}

void Compare(benchmark::State& state, bool warm)
{
    const Archive& a = PostArchive();
    if (a.entry.empty() || !UnzipOnce(a)) {
        state.SkipWithError("no forum copy or no unzip");
        return;
    }
    zip::TZipExtractor kept;
    bench_support::CompareInTurn(
        state,
        [&] {
            if (warm) {
                benchmark::DoNotOptimize(Request(kept, a));
            } else {
                zip::TZipExtractor fresh;
                benchmark::DoNotOptimize(Request(fresh, a));
            }
        },
        [&] { UnzipOnce(a); }, "unzip");
}

void BM_PageRequestWarm(benchmark::State& state)
{
    const Archive& a = PostArchive();
    if (a.entry.empty()) {
        state.SkipWithError("no forum copy");
        return;
    }
    zip::TZipExtractor z;
    for (auto _ : state)
        benchmark::DoNotOptimize(Request(z, a));
}
BENCHMARK(BM_PageRequestWarm)->Unit(benchmark::kMicrosecond);

void BM_PageRequestWarmVsUnzip(benchmark::State& state)
{
    Compare(state, true);
}
BENCHMARK(BM_PageRequestWarmVsUnzip)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PageRequestColdVsUnzip(benchmark::State& state)
{
    Compare(state, false);
}
BENCHMARK(BM_PageRequestColdVsUnzip)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reading the directory of 10,000 entries with a new component each time (open, end record, central records),
// alone and beside "zipinfo -1" listing the same archive as a process.
void ReadDirectoryCold(const Archive& a)
{
    zip::TZipExtractor fresh;
    fresh.SetZipName(a.path);
    fresh.OpenArchive();
    benchmark::DoNotOptimize(fresh.EntryCount());
}

void BM_DirectoryReadCold(benchmark::State& state)
{
    const Archive& a = PostArchive();
    if (a.entry.empty()) {
        state.SkipWithError("no forum copy");
        return;
    }
    for (auto _ : state)
        ReadDirectoryCold(a);
}
BENCHMARK(BM_DirectoryReadCold)->Unit(benchmark::kMicrosecond);

void BM_DirectoryReadColdVsZipinfo(benchmark::State& state)
{
    const Archive& a = PostArchive();
    if (a.entry.empty() || bench_support::Run("zipinfo -1 '" + a.path + "' > /dev/null") != 0) {
        state.SkipWithError("no forum copy or no zipinfo");
        return;
    }
    bench_support::CompareInTurn(
        state, [&] { ReadDirectoryCold(a); }, [&] { bench_support::Run("zipinfo -1 '" + a.path + "' > /dev/null"); },
        "zipinfo");
}
BENCHMARK(BM_DirectoryReadColdVsZipinfo)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
