// The legacy decoders on the generated fixtures' 60 KB forum-like text: shrunk, reduced with factor 4, imploded
// with a 4 KB dictionary and with an 8 KB one and a literal tree. No library at hand decodes these methods, so
// zlib's inflate of the same text stands beside them as a yardstick only.
#include "bench_support.h"
#include "zip/component/decode_run.h"
#include "zip/component/decoders.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Packed
{
    int method = 0;
    uint16_t flags = 0;
    std::string data;
    size_t size = 0;
};

// The first entry of one of the archives tools/legacy_zip.py writes (made once under the temporary folder).
Packed FirstEntry(const std::string& archive)
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "zelmorin-bench-legacy";
        if (!std::filesystem::exists(d / "reduce4.zip"))
            bench_support::Run("python3 '" ZEL_SOURCE_DIR "/tools/legacy_zip.py' '" + d.string() + "'");
        return d;
    }();
    std::ifstream f(dir / archive, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string z = ss.str();
    Packed p;
    if (z.size() < 30)
        return p;
    // The local header: flags, method, sizes, name and extra lengths, all little-endian (as is this machine).
    struct
    {
        uint16_t version, flags, method, time, date;
        uint32_t crc, packed, size;
        uint16_t nameLength, extraLength;
    } __attribute__((packed)) h;
    std::memcpy(&h, z.data() + 4, sizeof h);
    p.flags = h.flags;
    p.method = h.method;
    p.data = z.substr(30 + h.nameLength + h.extraLength, h.packed);
    p.size = h.size;
    return p;
}

class CountingPort : public zip::TDecodePort
{
public:
    explicit CountingPort(const Packed& p) : p_(p) {}
    void Reset()
    {
        pos_ = 0;
        written = 0;
    }
    void ReadInput(uint8_t* buffer, int32_t count) override
    {
        std::memcpy(buffer, p_.data.data() + pos_, static_cast<size_t>(count));
        pos_ += static_cast<size_t>(count);
    }
    void WriteOutput(uint8_t*, int32_t count) override { written += static_cast<size_t>(count); }
    size_t written = 0;

private:
    const Packed& p_;
    size_t pos_ = 0;
};

void Decode(benchmark::State& state, const char* archive)
{
    const Packed p = FirstEntry(archive);
    if (p.data.empty()) {
        state.SkipWithError("fixture generator failed");
        return;
    }
    CountingPort port(p);
    zip::TDecodeRun run(port);
    for (auto _ : state) {
        port.Reset();
        run.StartEntry({p.method, p.flags, static_cast<int64_t>(p.data.size()), static_cast<int64_t>(p.size)});
        zip::DecodeEntry(run, p.method);
        if (port.written != p.size)
            state.SkipWithError("wrong size");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.size));
}

void BM_Unshrink(benchmark::State& state)
{
    Decode(state, "shrink_text.zip");
}
void BM_UnreduceFactor4(benchmark::State& state)
{
    Decode(state, "reduce4.zip");
}
void BM_Explode4k(benchmark::State& state)
{
    Decode(state, "implode_4k.zip");
}
void BM_Explode8kLiteralTree(benchmark::State& state)
{
    Decode(state, "implode_8k_lit.zip");
}

void BM_ZlibInflateOfTheSameText(benchmark::State& state)
{
    std::ifstream f(std::filesystem::temp_directory_path() / "zelmorin-bench-legacy" / "shrink_text.text.txt",
                    std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    uLongf packedSize = compressBound(text.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
              text.size(), 6);
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        uLongf outSize = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize, reinterpret_cast<const Bytef*>(packed.data()),
                   packedSize);
        benchmark::DoNotOptimize(outSize);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Unshrink);
BENCHMARK(BM_UnreduceFactor4);
BENCHMARK(BM_Explode4k);
BENCHMARK(BM_Explode8kLiteralTree);
BENCHMARK(BM_ZlibInflateOfTheSameText);

} // namespace
