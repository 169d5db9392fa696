// Text on the canvas: decoding, measuring and painting a paragraph, each beside the Qt call it stands in for.
#include "bench_support.h"
#include "platform/core/codepage.h"
#include "platform/gui/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times decoding, measuring and painting of generated text, with the input built before each loop
// so that its cost stays out of the result. The two decoding runs differ in their text: one byte
// per character for page 1252, one or two for page 932. The measuring and painting pairs use the
// same words, font name and size on both sides, so their byte rates can be compared.
std::string Paragraph(int words)
{
    std::string text;
    // Both words are six bytes long, so 2000 words give 12,000 bytes. The literal is split after
    // \xDF because the following "e" would otherwise be read as another hex digit.
    for (int i = 0; i < words; ++i)
        text += i % 7 == 0 ? "Gr\xF6\xDF"
                             "e "
                           : "forum ";
    return text;
}

std::string JapaneseText(int chars)
{
    std::string text;
    // Every fifth character is one byte and the others two, so 4000 characters give 800 + 3200 * 2
    // = 7200 bytes.
    for (int i = 0; i < chars; ++i)
        text += i % 5 == 0 ? std::string("a") : std::string("\x88\x9F");
    return text;
}

void DecodeCp1252(benchmark::State& state)
{
    const std::string text = Paragraph(2000);
    const plat::TCodePage& page = plat::GetCodePage(1252);
    for (auto _ : state)
        benchmark::DoNotOptimize(page.DecodeWithOffsets(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(DecodeCp1252);

void DecodeCp932(benchmark::State& state)
{
    const std::string text = JapaneseText(4000);
    const plat::TCodePage& page = plat::GetCodePage(932);
    for (auto _ : state)
        benchmark::DoNotOptimize(page.DecodeWithOffsets(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(DecodeCp932);

void MeasureWithAdvanceTable(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    QImage image(10, 10, QImage::Format_RGB32);
    auto canvas = plat::CreateImageCanvas(image);
    canvas->Font().SetName("Arial");
    canvas->Font().SetSize(10);
    const std::string text = Paragraph(200);
    // One slot per byte of text, 1200 for 200 words, allocated once so that the loop does not time
    // it.
    std::vector<int> dx(text.size());
    for (auto _ : state) {
        int fit = 0;
        plat::TSize size;
        plat::GetTextExtentExPoint(*canvas, text, 600, &fit, dx.data(), size);
        benchmark::DoNotOptimize(fit);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(MeasureWithAdvanceTable);

void MeasureWithQtMetrics(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    plat::TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    const QFontMetrics fm(plat::MakeQFont(font));
    // Latin-1 turns each byte into one QChar, so text.size() below still equals the byte count and
    // the rates match in unit.
    const QString text = QString::fromLatin1(Paragraph(200));
    for (auto _ : state)
        benchmark::DoNotOptimize(fm.horizontalAdvance(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(MeasureWithQtMetrics);

void PaintAtComputedPositions(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    QImage image(2000, 30, QImage::Format_RGB32);
    auto canvas = plat::CreateImageCanvas(image);
    canvas->Font().SetName("Arial");
    canvas->Font().SetSize(10);
    canvas->Brush().SetStyle(plat::bsClear);
    const std::string text = Paragraph(40);
    for (auto _ : state)
        canvas->TextOut(0, 5, text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(PaintAtComputedPositions);

void PaintWithQtDrawText(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    QImage image(2000, 30, QImage::Format_RGB32);
    plat::TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    const QFont qfont = plat::MakeQFont(font);
    const QString text = QString::fromLatin1(Paragraph(40));
    for (auto _ : state) {
        // The painter is made anew in each pass, so its set-up and end are part of the measured
        // time.
        QPainter p(&image);
        p.setFont(qfont);
        // Qt takes this point as the start of the baseline, not as the top of the text.
        p.drawText(QPoint(0, 20), text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(PaintWithQtDrawText);

} // namespace
