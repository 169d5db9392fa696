// The procedural reader's inflate beside zlib's inflate on the same raw deflate data (1 MB of forum-like text).
#include "bench_support.h"
#include "platform/core/streams.h"
#include "tests/zip/zip_builder.h"
#include "zip/procedural/unzip_decoders.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <zlib.h>

namespace {

// Inflates one shared block of packed text with two decoders and times each alone, then both in
// turn. The text and its packed form are built on first use and kept for the whole process, so
// both decoders read identical bytes. Each single pass reports success, which the benchmarks turn
// into an error on failure.
const std::string& Text()
{
    static const std::string text = [] {
        static const char* words[] = {"Beitrag ", "von ", "Antwort ", "<p>", "</p>\r\n", "Forum ", "und ", "Seite "};
        // The fixed seed gives the same text in every run, so results stay comparable.
        std::mt19937 rng(2004);
        std::string s;
        // The last word may pass the limit, by seven bytes at most, so callers use Text().size()
        // rather than 1 MB.
        while (s.size() < (1u << 20))
            s += rng() % 16 == 0 ? std::to_string(rng() % 100000) + " " : words[rng() % 8];
        return s;
    }();
    return text;
}

const std::string& Packed()
{
    static const std::string packed = testing_support::ZipBuilder::RawDeflate(Text(), 9);
    return packed;
}

bool ProceduralOnce()
{
    const std::string& packed = Packed();
    plat::TMemoryStream in, out;
    in.WriteString(packed);
    // Writing left the position at the end; decoding has to start at the first packed byte.
    in.SetPosition(0);
    zip::ExtractionState s(in, out, static_cast<int32_t>(packed.size()), zip::SizeUnknown);
    // The state is given no unpacked size, so the output length is checked against the source text
    // here.
    const bool ok = zip::DecodeDeflate(s) == zip::uzrOk && out.Size() == static_cast<int64_t>(Text().size());
    benchmark::DoNotOptimize(s.Crc);
    return ok;
}

void BM_ProceduralInflate(benchmark::State& state)
{
    for (auto _ : state)
        if (!ProceduralOnce())
            state.SkipWithError("inflate failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BM_ProceduralInflate);

// zlib's inflate with the same work around it: output in 32 KB parts and a CRC over them.
bool ZlibOnce()
{
    const std::string& packed = Packed();
    static std::string window(32768, '\0');
    plat::TMemoryStream out;
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data without header or trailer, with a
    // 32 KB window.
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    uLong crc = crc32(0, nullptr, 0);
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(window.data());
        z.avail_out = static_cast<uInt>(window.size());
        r = inflate(&z, Z_NO_FLUSH);
        // What inflate left free is subtracted: a full buffer gives 32768, the last part usually
        // less.
        const uInt n = static_cast<uInt>(window.size()) - z.avail_out;
        out.Write(window.data(), n);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(window.data()), n);
    }
    inflateEnd(&z);
    benchmark::DoNotOptimize(crc);
    return r == Z_STREAM_END;
}

void BM_ZlibInflate(benchmark::State& state)
{
    for (auto _ : state)
        if (!ZlibOnce())
            state.SkipWithError("zlib inflate failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BM_ZlibInflate);

// Both in turn in one run; "ratio" is the procedural reader's time over zlib's (below 1 means faster).
void BM_ProceduralInflateVsZlib(benchmark::State& state)
{
    // Run once before timing, because the calls compared below drop their results; this also
    // builds the shared data beforehand.
    if (!ProceduralOnce() || !ZlibOnce()) {
        state.SkipWithError("an inflate failed");
        return;
    }
    bench_support::CompareInTurn(
        state, [] { ProceduralOnce(); }, [] { ZlibOnce(); }, "zlib", 5);
}
BENCHMARK(BM_ProceduralInflateVsZlib)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
