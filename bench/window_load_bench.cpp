// The main window with its frame viewer, as the program makes it: a post loaded by the post loader up to the
// painted page, with the share of each step, and the start-up up to the painted index page of a large copy.
#include "app/requests/page_requests.h"
#include "app/window/forms.h"
#include "app/window/frame_viewer_pane.h"
#include "app/window/main_window.h"
#include "bench_support.h"
#include "html/frames/frame_viewer.h"
#include "html/view/paint_panel.h"
#include "page_steps.h"
#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "platform/gui/application.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class TInFolder
{
public:
    explicit TInFolder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~TInFolder() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

void PrepareWindowing()
{
    bench_support::EnsureGuiApplication();
    static const bool installed = (plat::InstallQtHooks(), true);
    (void)installed;
}

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Posts 10000 to 19999 make x1xxxx.zip an archive of exactly 10,000 entries, as in the page request benchmark.
// "load_us" is the post loader from the click to the painted pane, two posts in turn so that each load shows a
// new page; beside it, in turn in the same run, its steps on the same post: both extractions through the
// request handler, the parse, the layout at the page's width and the painting of the first screen, each with
// its share of the load ("share_...").
void BM_PostLoaderToPaintedPage(benchmark::State& state)
{
    const fs::path start = bench_support::ForumCopy(19999);
    if (start.empty()) {
        state.SkipWithError("no forum copy from tools/make_forum.py");
        return;
    }
    PrepareWindowing();
    TInFolder in(start);
    app::TForms forms = app::CreateForms(app::FrameViewerFactory());
    app::TForm1& f = *forms.Form1;
    f.show();
    html::TFrameViewer& fv = *app::FrameViewerOf(f.Viewer());

    const char* posts[2] = {"15432", "15433"};
    int turn = 0;
    const auto load = [&] {
        f.Edit2->setText(QString::fromLatin1(posts[turn++ & 1]));
        f.Button9Click();
        f.Pane1->repaint();
    };
    load();
    load();
    if (fv.ViewerTotal() != 1 || fv.ViewerByIndex(0)->DocumentText.empty()) {
        state.SkipWithError("the post did not load");
        return;
    }
    html::TPageViewer& page = *fv.ViewerByIndex(0);
    const std::string text = page.DocumentText;
    const int32_t width = page.PaintPanel().Width(), height = page.PaintPanel().Height();

    const auto extract = [&] {
        for (int i = 0; i < 2; ++i) {
            plat::TStream* stream = nullptr;
            f.Requests().FrameViewer1StreamRequest(nullptr, "15432.htm", stream);
            benchmark::DoNotOptimize(stream);
        }
    };
    // The load's two halves: the click up to the laid-out page, and the pane's painting through its widgets.
    const auto click = [&] {
        f.Edit2->setText(QString::fromLatin1(posts[turn++ & 1]));
        f.Button9Click();
    };
    const auto repaint = [&] { f.Pane1->repaint(); };
    std::vector<bench_support::TNamedCall> calls = {
        {"load", load}, {"click", click}, {"repaint", repaint}, {"extract2", extract}};
    for (auto& step : page_steps::ParseLayOutPaintSteps(text, width, height))
        calls.push_back(std::move(step));
    bench_support::MediansInTurn(state, calls);
    const double total = state.counters["load_us"];
    for (const char* step : {"click", "repaint", "extract2", "parse", "layout", "paint"})
        state.counters[std::string("share_") + step] =
            total > 0 ? state.counters[std::string(step) + "_us"] / total : 0;
    state.counters["page_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PostLoaderToPaintedPage)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The program's start on a copy of 200,000 posts: the forms made (the forum list, both ranges, the index page's
// test extraction, request, parse and layout), the main window shown and its pane painted. "start_ms" is the
// median; "no_viewer_ms" is the same start with an empty pane (lists, ranges and the test extraction only).
void BM_StartUpToPaintedIndex(benchmark::State& state)
{
    const fs::path start = bench_support::ForumCopy(200000);
    if (start.empty()) {
        state.SkipWithError("no forum copy from tools/make_forum.py");
        return;
    }
    PrepareWindowing();
    TInFolder in(start);
    const auto startUp = [](const app::TViewerFactory& factory) {
        return [factory] {
            app::TForms forms = app::CreateForms(factory);
            forms.Form1->show();
            forms.Form1->Pane1->repaint();
            benchmark::DoNotOptimize(forms.Form1->PanelText(0));
            // Freeing the forms is the program's end, not its start.
            return forms;
        };
    };
    const auto full = startUp(app::FrameViewerFactory());
    const auto bare = startUp(app::TViewerFactory());
    std::vector<double> fullMs, bareMs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        app::TForms a = full();
        auto t1 = Clock::now();
        fullMs.push_back(Micros(t0, t1) / 1000);
        state.SetIterationTime(Micros(t0, t1) * 1e-6);
        state.PauseTiming();
        a = {};
        t0 = Clock::now();
        app::TForms b = bare();
        t1 = Clock::now();
        bareMs.push_back(Micros(t0, t1) / 1000);
        b = {};
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["start_ms"] = median(fullMs);
    state.counters["no_viewer_ms"] = median(bareMs);
}
BENCHMARK(BM_StartUpToPaintedIndex)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
