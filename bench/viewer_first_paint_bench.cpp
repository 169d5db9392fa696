// A 20 KB post shown in an 800 x 600 viewer with the Qt fonts: LoadSourceStream (parse and layout for the
// viewer's width) and the first paint of the whole viewer. Beside it, in turn in the same run, Qt's rich-text
// engine setting the same bytes as HTML, laid out at the width the viewer lays out at and drawing the same screen.
#include "bench_support.h"
#include "html/view/page_viewer.h"
#include "long_post.h"
#include "platform/core/streams.h"
#include "platform/gui/application.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int Width = 800, Height = 600;

// Reports "ours_us" and "qt_us" (medians of one load and paint each), "ratio_qt" (ours over Qt's; below 1 means
// ours is faster), ours split into "load_us" and "paint_us", Qt's into "qt_set_us" (set and lay out) and
// "qt_draw_us".
void ViewerLoadAndFirstPaint(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    // The canvas bridge, so that the viewer's panel paints through our canvas.
    plat::InstallQtHooks();
    std::string page;
    long_post::LongPost(20 << 10, page);

    plat::TWinControl host;
    host.SetBounds(0, 0, Width, Height);
    host.Widget()->show();
    html::TPageViewer viewer;
    viewer.SetParent(&host);
    viewer.SetBounds(0, 0, Width, Height);
    // The width the viewer lays its document out at: room for the vertical bar and the frame.
    const int layoutWidth = Width - viewer.ScrollBarWidth - 3;

    plat::TMemoryStream stream;
    stream.WriteString(page);
    QImage oursImage(Width, Height, QImage::Format_RGB32), qtImage(Width, Height, QImage::Format_RGB32);
    const auto load = [&] { viewer.LoadSourceStream(stream); };
    const auto paint = [&] { viewer.Widget()->render(&oursImage); };
    const auto ours = [&] {
        load();
        paint();
    };
    // Qt lays out on the first question about its size or on drawing; setting the width asks.
    const auto qtSet = [&](QTextDocument& document) {
        document.setHtml(QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size())));
        document.setTextWidth(layoutWidth);
        benchmark::DoNotOptimize(document.size());
    };
    const auto qtDraw = [&](QTextDocument& document) {
        qtImage.fill(Qt::white);
        QPainter painter(&qtImage);
        document.drawContents(&painter, QRectF(0, 0, Width, Height));
    };
    const auto qt = [&] {
        QTextDocument document;
        qtSet(document);
        qtDraw(document);
    };
    bench_support::MediansInTurn(state, {{"ours", ours}, {"qt", qt}});

    // Each side split into its two steps, from one more call.
    using Clock = std::chrono::steady_clock;
    const auto us = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    const auto t0 = Clock::now();
    load();
    const auto t1 = Clock::now();
    paint();
    const auto t2 = Clock::now();
    QTextDocument document;
    const auto t3 = Clock::now();
    qtSet(document);
    const auto t4 = Clock::now();
    qtDraw(document);
    const auto t5 = Clock::now();
    state.counters["load_us"] = us(t0, t1);
    state.counters["paint_us"] = us(t1, t2);
    state.counters["qt_set_us"] = us(t3, t4);
    state.counters["qt_draw_us"] = us(t4, t5);
    state.counters["height_px"] = viewer.DocHeight;
    state.SetLabel("post, " + std::to_string(page.size() / 1024) + " KB");
}
BENCHMARK(ViewerLoadAndFirstPaint)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
