// CRC-32 of 16 MB: the component's and the procedural reader's register updates beside zlib's crc32 on the same
// bytes in the same run. "ratio" is our time over zlib's (below 1 means faster); "GBps" is our throughput.
#include "bench_support.h"
#include "zip/component/crc32.h"
#include "zip/procedural/unzip_crc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

namespace {

const std::string& Bytes()
{
    static const std::string bytes = [] {
        std::string s(16u << 20, '\0');
        uint32_t x = 2004;
        for (char& c : s)
            c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
        return s;
    }();
    return bytes;
}

uint32_t ZlibCrc()
{
    const std::string& b = Bytes();
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
}

template <typename Ours> void Compare(benchmark::State& state, Ours ours)
{
    if (ours() != ZlibCrc()) {
        state.SkipWithError("the CRCs differ");
        return;
    }
    bench_support::CompareInTurn(
        state, [&] { benchmark::DoNotOptimize(ours()); }, [] { benchmark::DoNotOptimize(ZlibCrc()); }, "zlib", 5);
    state.counters["GBps"] = state.counters["ours_us"] > 0 ? Bytes().size() / (state.counters["ours_us"] * 1e3) : 0;
    state.counters["zlib_GBps"] = state.counters["zlib_us"] > 0 ? Bytes().size() / (state.counters["zlib_us"] * 1e3) : 0;
}

void BM_Crc32VsZlib16MB(benchmark::State& state)
{
    Compare(state, [] { return ~zip::CrcUpdate(0xFFFFFFFFu, Bytes().data(), Bytes().size()); });
}
BENCHMARK(BM_Crc32VsZlib16MB)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ProceduralCrc32VsZlib16MB(benchmark::State& state)
{
    Compare(state, [] {
        uint32_t crc = 0xFFFFFFFFu;
        zip::CrcOverBuffer(crc, Bytes().data(), Bytes().size());
        return ~crc;
    });
}
BENCHMARK(BM_ProceduralCrc32VsZlib16MB)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
