// Painting one screen of a very long post: the post is laid out at 800 pixels with the Qt fonts, then one 800 by
// 600 screen is painted on an image at the post's top, middle and end, as scrolling through it does.
#include "bench_support.h"
#include "long_post.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

void PaintLongPost(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    constexpr int32_t Width = 800, Height = 600;
    std::string page;
    const std::vector<long_post::Paragraph> post = long_post::LongPost(2 << 20, page);
    long_post::PostDocument document(post);
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto canvas = plat::CreateImageCanvas(image);

    const auto start = std::chrono::steady_clock::now();
    int32_t maxWidth = 0, curs = 0;
    const int32_t height = document.cell.LayOut(canvas.get(), 0, Width, 0, maxWidth, curs);
    const double layoutSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The screen's top: the post's top, its middle or its last screen.
    const int64_t where = state.range(0);
    document.doc.YOff = where == 0 ? 0 : where == 1 ? height / 2 : std::max(0, height - Height);
    const plat::TRect screen{0, 0, Width, Height};
    for (auto _ : state)
        benchmark::DoNotOptimize(document.cell.Paint(canvas.get(), screen, 6000, 0, 0, 0, 0));

    state.SetLabel(where == 0 ? "top" : where == 1 ? "middle" : "end");
    state.counters["us_per_screen"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const double megabytes = static_cast<double>(page.size()) / (1 << 20);
    state.counters["layout_MB_per_s"] = layoutSeconds > 0 ? megabytes / layoutSeconds : 0;
    state.counters["height_px"] = height;
}
BENCHMARK(PaintLongPost)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
