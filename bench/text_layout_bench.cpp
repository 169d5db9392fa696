// Laying out one very long post: paragraphs of sentences with bold names and links, as the forum's post pages
// hold them, broken into lines at two window widths with the Qt fonts. Beside it in the same run the lexer reads
// the same page as HTML, the step before layout whose cost per byte is known.
#include "bench_support.h"
#include "html/parser/lexer.h"
#include "long_post.h"
#include "platform/gui/screen_metrics.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void LayOutLongPost(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    const int32_t width = static_cast<int32_t>(state.range(0));
    std::string page;
    const std::vector<long_post::Paragraph> post = long_post::LongPost(2 << 20, page);
    long_post::PostDocument document(post);
    auto canvas = plat::CreateScreenCanvas();
    html::THtmlLexer lexer;
    int32_t height = 0;
    bench_support::CompareInTurn(
        state,
        [&] {
            int32_t maxWidth = 0, curs = 0;
            height = document.cell.LayOut(canvas.get(), 0, width, 0, maxWidth, curs);
            benchmark::DoNotOptimize(height);
        },
        [&] { benchmark::DoNotOptimize(bench_support::LexPage(lexer, page)); }, "lexer", 1);
    // Rates of each side alone, from its own mean time per pass over the page.
    const double megabytes = static_cast<double>(page.size()) / (1 << 20);
    const double oursUs = state.counters["ours_us"], lexerUs = state.counters["lexer_us"];
    state.counters["layout_MB_per_s"] = oursUs > 0 ? megabytes / (oursUs * 1e-6) : 0;
    state.counters["lexer_MB_per_s"] = lexerUs > 0 ? megabytes / (lexerUs * 1e-6) : 0;
    state.counters["sections"] = document.cell.Count();
    state.counters["height_px"] = height;
}
BENCHMARK(LayOutLongPost)->Arg(800)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace
