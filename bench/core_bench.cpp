// Core layer: the string list's text round trip and memory-stream appends, the shapes every page load uses.
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"

#include <benchmark/benchmark.h>

namespace {

std::string ManyLines(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "<p>Beitrag " + std::to_string(i) + " im Forum, mit etwas Text dahinter</p>\r\n";
    return text;
}

void StringListTextRoundTrip(benchmark::State& state)
{
    // Built before the loop, so making the text is not timed.
    const std::string text = ManyLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new list each time, so filling and freeing it belong to the measured cost.
        plat::TStringList list;
        list.SetText(text);
        benchmark::DoNotOptimize(list.Text());
    }
    // The text counts once per iteration, although it goes both into the list and out again.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(StringListTextRoundTrip)->Arg(1000)->Arg(100000);

void MemoryStreamAppend(benchmark::State& state)
{
    const std::string chunk(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        // Starting from an empty stream makes each iteration pay for the buffer's growth, not just
        // for the copying.
        plat::TMemoryStream m;
        for (int i = 0; i < 1000; ++i)
            m.WriteBuffer(chunk.data(), static_cast<int64_t>(chunk.size()));
        benchmark::DoNotOptimize(m.Memory());
    }
    // With 64-byte chunks an iteration counts as 64,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1000 * state.range(0));
}
BENCHMARK(MemoryStreamAppend)->Arg(64)->Arg(32768);

} // namespace

