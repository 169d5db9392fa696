// One page request through the unzip component: ZipName, then ExtractToStream of one post from an archive of
// 10,000 entries, beside Info-ZIP's "unzip -p" of the same entry. "warm" keeps one component, as the application
// does (the directory stays loaded); "cold" starts a new component each time and reads the directory.
// The peer includes starting a process, so the ratio is what to watch.
#include "bench_support.h"
#include "platform/core/streams.h"
#include "zip/component/zip_extractor.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 20;
    zip::TZipExtractor kept;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            if (warm)
                benchmark::DoNotOptimize(Request(kept, a));
            else {
                zip::TZipExtractor fresh;
                benchmark::DoNotOptimize(Request(fresh, a));
            }
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < rounds; ++i)
            UnzipOnce(a);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        peer += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations()) * rounds;
    state.counters["ours_us"] = ours / runs;
    state.counters["unzip_us"] = peer / runs;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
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

} // namespace
