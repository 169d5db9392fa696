// Engine support routines on the shapes pages give them: a long percent-encoded file name, against the plain
// loop that searches again from the start after every escape; and colour texts as style sheets repeat them.
#include "html/style/colors.h"
#include "html/support/text_routines.h"
#include "tests/support/rescanning_decode.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string Escaped(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "a%20b";
    return s;
}

void PercentDecodeOnePass(benchmark::State& state)
{
    const std::string text = Escaped(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string s = text;
        html::DecodePercentEscapes(s);
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(PercentDecodeOnePass)->Arg(10)->Arg(10000);

void PercentDecodeRescanning(benchmark::State& state)
{
    const std::string text = Escaped(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(testing_support::RescanningDecode(text).data());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(PercentDecodeRescanning)->Arg(10)->Arg(10000);

void ParseColorTexts(benchmark::State& state)
{
    const char* texts[] = {"navy", "#ffcc00", "rgb(10%, 20, 30)", "lightgoldenrodyellow", "bad", "ccc"};
    for (auto _ : state)
        for (const char* t : texts) {
            html::TColor c = 0;
            benchmark::DoNotOptimize(html::ParseColor(t, true, c));
        }
}
BENCHMARK(ParseColorTexts);

} // namespace
