// Blocks in the shape of a long thread list: 10,000 P blocks of one short paragraph each (a link to the post, its
// author in bold, its date), built in a document root as the tree builder builds them, laid out at 800 pixels with
// the Qt fonts, and the page's last screen painted after each layout, as the viewer shows the end of a list.
// LayOutBlockPageStandIn gives the same blocks a one-line stand-in that only asks the float edges for its room and
// fills its line box: the box model's own share (box values, width settling, edges, margins, paint decisions)
// without text breaking or glyphs.
#include "bench_support.h"
#include "html/doc/section_list.h"
#include "html/layout/block.h"
#include "html/layout/text_section.h"
#include "long_post.h"
#include "platform/gui/qt_canvas.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace html;

class LineStandIn : public TSectionBase
{
public:
    using TSectionBase::TSectionBase;
    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override
    {
        return std::make_unique<LineStandIn>(document);
    }
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override
    {
        left_ = iMgr.LeftEdgeAt(y) - x;
        right_ = iMgr.RightEdgeAt(y) - x;
        FlowHeight = 18;
        const int32_t h = TSectionBase::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
        curs += 40;
        PosCount = 40;
        return h;
    }
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager&, int32_t x, int32_t, int32_t) override
    {
        const int32_t top = LayoutY - Document->YOff;
        if (top < aRect.Bottom && top + FlowHeight > aRect.Top)
            canvas->FillRect({x + left_, top, x + right_, top + FlowHeight});
        return LayoutY + FlowHeight;
    }

private:
    int32_t left_ = 0, right_ = 0;
};

enum class Content { Paragraphs, StandIn };

struct ThreadPage
{
    static constexpr int Blocks = 10000;
    static constexpr int32_t Width = 800, Height = 600;
    TSectionList doc{nullptr, nullptr};
    long_post::ParagraphStyles levels{long_post::LoadForumDefaults(*doc.Styles)};
    size_t textBytes = 0; // none for the stand-in

    explicit ThreadPage(Content content)
    {
        doc.OwnerTag = "body";
        int32_t source = 0;
        for (const long_post::Paragraph& entry : long_post::ThreadEntries(Blocks)) {
            auto block = std::make_unique<TBlock>(&doc, levels.paragraph, &doc, nullptr);
            TBlockCell& cell = *block->ContentCell;
            if (content == Content::StandIn) {
                cell.AddSection(std::make_unique<LineStandIn>(&doc));
            } else {
                auto section = std::make_unique<TSection>(&doc, nullptr, levels.paragraph, nullptr, &cell, true);
                long_post::PutPieces(*section, entry, doc, levels, source);
                cell.AddSection(std::move(section));
                for (const long_post::Piece& piece : entry)
                    textBytes += piece.Chars.size();
            }
            doc.AddSection(std::move(block));
        }
    }
};

void LayOutBlocks(benchmark::State& state, Content content)
{
    using Clock = std::chrono::steady_clock;
    bench_support::EnsureGuiApplication();
    ThreadPage page(content);
    QImage image(ThreadPage::Width, ThreadPage::Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto canvas = plat::CreateImageCanvas(image);
    const plat::TRect screen{0, 0, ThreadPage::Width, ThreadPage::Height};

    // The iteration's time holds both; the counters part them.
    double layoutUs = 0, screenUs = 0;
    int32_t height = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int32_t maxWidth = 0, curs = 0;
        height = page.doc.LayOut(canvas.get(), 0, ThreadPage::Width, ThreadPage::Height, maxWidth, curs);
        const auto t1 = Clock::now();
        page.doc.YOff = std::max(0, height - ThreadPage::Height);
        benchmark::DoNotOptimize(page.doc.Paint(canvas.get(), screen, ThreadPage::Width, 0, 0, 0, 0));
        const auto t2 = Clock::now();
        layoutUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        screenUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations());
    const double layoutMs = layoutUs / runs * 1e-3;
    state.counters["layout_ms"] = layoutMs;
    state.counters["us_per_screen"] = screenUs / runs;
    if (page.textBytes > 0) {
        const double megabytes = static_cast<double>(page.textBytes) / (1 << 20);
        state.counters["ms_per_text_MB"] = layoutMs / megabytes;
        state.counters["text_MB"] = megabytes;
    }
    state.counters["height_px"] = height;
    state.SetItemsProcessed(state.iterations() * ThreadPage::Blocks);
}

void LayOutBlockPage(benchmark::State& state)
{
    LayOutBlocks(state, Content::Paragraphs);
}
BENCHMARK(LayOutBlockPage)->Unit(benchmark::kMillisecond);

void LayOutBlockPageStandIn(benchmark::State& state)
{
    LayOutBlocks(state, Content::StandIn);
}
BENCHMARK(LayOutBlockPageStandIn)->Unit(benchmark::kMillisecond);

} // namespace
