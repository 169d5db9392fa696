// Blocks in the shape of a long thread list: 10,000 blocks of one short paragraph each, laid out at 800 pixels,
// and one screen of them painted at the end of the page. The paragraph is a stand-in of one line that asks the
// float edges for its room and fills its line box, so the figures are the box model's own cost (conversion of the
// box values, width settling, edges, margins, paint decisions), not text breaking or glyphs.
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/layout/block.h"
#include "html/layout/cell.h"
#include "platform/gui/recording_canvas.h"

#include <benchmark/benchmark.h>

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

struct ThreadList
{
    static constexpr int Blocks = 10000;
    TDocState doc;
    TCell cell{&doc};
    plat::TRecordingCanvas canvas;

    ThreadList()
    {
        cell.OwnerTag = "body";
        for (int i = 0; i < Blocks; ++i) {
            TProperties p;
            p.ElementTag = "p";
            p.EmPixels = 16;
            p.ExPixels = 8;
            p.Values[piMarginTop] = StyleValue(AutoParaMargin);
            p.Values[piMarginBottom] = StyleValue(AutoParaMargin);
            p.SetByName("padding-left", "1em");
            auto block = std::make_unique<TBlock>(&doc, p, &cell, nullptr);
            block->ContentCell->AddSection(std::make_unique<LineStandIn>(&doc));
            cell.AddSection(std::move(block));
        }
    }
    int32_t LayOut()
    {
        int32_t maxWidth = 0, curs = 0;
        return cell.LayOut(&canvas, 0, 800, 600, maxWidth, curs);
    }
};

void LayOutBlockPage(benchmark::State& state)
{
    ThreadList page;
    for (auto _ : state)
        benchmark::DoNotOptimize(page.LayOut());
    state.SetItemsProcessed(state.iterations() * ThreadList::Blocks);
}
BENCHMARK(LayOutBlockPage)->Unit(benchmark::kMillisecond);

void PaintBlockScreen(benchmark::State& state)
{
    ThreadList page;
    const int32_t height = page.LayOut();
    page.doc.YOff = height - 600;
    for (auto _ : state) {
        page.canvas.Calls().clear();
        page.cell.Paint(&page.canvas, {0, 0, 800, 600}, 6000, 0, 0, 0, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PaintBlockScreen)->Unit(benchmark::kMicrosecond);

} // namespace
