// One page request for a post in a 10,000-entry archive whose directory is already read, beside Info-ZIP's
// "unzip -p" of the same entry. The peer includes starting a process and reading the directory, so the ratio is
// what to watch, not the absolute times.
#include "app/requests/page_requests.h"
#include "bench_support.h"
#include "platform/core/hooks.h"
#include "platform/core/streams.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct NoStatus : app::TStatusView
{
    void SetPanelText(int, const std::string&) override {}
};

// Posts 10000 to 19999 make x1xxxx.zip an archive of exactly 10,000 entries.
std::filesystem::path Start()
{
    static const std::filesystem::path dir = bench_support::ForumCopy(19999);
    return dir;
}

struct Setup
{
    Setup() : saved(std::filesystem::current_path()) { std::filesystem::current_path(Start()); }
    ~Setup() { std::filesystem::current_path(saved); }
    std::filesystem::path saved;
    app::TForumState state{"forumA", "", 0, 0};
    NoStatus status;
    app::TPageRequests requests{state, status};
};

int64_t RequestOnce(app::TPageRequests& requests, const std::string& src)
{
    plat::TStream* stream = nullptr;
    requests.FrameViewer1StreamRequest(nullptr, src, stream);
    return stream ? stream->Size() : -1;
}

bool UnzipOnce()
{
    return bench_support::Run("unzip -p '" + (Start() / "forumA/x1xxxx.zip").string() + "' 15432.htm > /dev/null") == 0;
}

void BM_PageRequestPost(benchmark::State& state)
{
    if (Start().empty()) {
        state.SkipWithError("no forum copy from tools/make_forum.py");
        return;
    }
    Setup s;
    if (RequestOnce(s.requests, "messages/15432.htm") <= 0) {
        state.SkipWithError("the post did not come");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RequestOnce(s.requests, "messages/15432.htm"));
}
BENCHMARK(BM_PageRequestPost)->Unit(benchmark::kMicrosecond);

// Both in turn in one run; "ratio" is our time over the peer's (below 1 means faster).
void BM_PageRequestVsUnzip(benchmark::State& state)
{
    if (Start().empty() || !UnzipOnce()) {
        state.SkipWithError("no forum copy or no unzip");
        return;
    }
    Setup s;
    RequestOnce(s.requests, "messages/15432.htm");
    bench_support::CompareInTurn(
        state, [&] { benchmark::DoNotOptimize(RequestOnce(s.requests, "messages/15432.htm")); }, [] { UnzipOnce(); },
        "unzip");
}
BENCHMARK(BM_PageRequestVsUnzip)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reading posts one after another: each view is the post, then the style sheet it links, which comes from the
// index archive, so the one component switches archives twice per view. Medians of a view, of a warm request of
// the post alone and of "unzip -p" of the post as a process, taken in turn in one run.
void BM_PostViewWithStyleSheet(benchmark::State& state)
{
    if (Start().empty() || !UnzipOnce()) {
        state.SkipWithError("no forum copy or no unzip");
        return;
    }
    Setup s;
    if (RequestOnce(s.requests, "messages/15432.htm") <= 0 || RequestOnce(s.requests, "style.css") <= 0) {
        state.SkipWithError("the post or its style sheet did not come");
        return;
    }
    app::TPageRequests single{s.state, s.status};
    RequestOnce(single, "messages/15432.htm");
    bench_support::MediansInTurn(
        state,
        {{"view",
          [&] {
              benchmark::DoNotOptimize(RequestOnce(s.requests, "messages/15432.htm"));
              benchmark::DoNotOptimize(RequestOnce(s.requests, "style.css"));
          }},
         {"warm", [&] { benchmark::DoNotOptimize(RequestOnce(single, "messages/15432.htm")); }},
         {"unzip", [] { UnzipOnce(); }}});
}
BENCHMARK(BM_PostViewWithStyleSheet)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
