// The zip component's support units on the shapes a page request gives them: matching a requested name against
// every entry name of a post archive, reading an archive through the buffered stream in small pieces, and sorting
// a directory of entries.
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "zip/component/buffered_stream.h"
#include "zip/component/wildcards.h"
#include "zip/component/zip_directory.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> PostNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("messages\\" + std::to_string(10000 + i) + ".htm");
    return names;
}

// The component's matcher against the file search's mask matching, which knows no sets, on the same names.
template <typename Match> void MatchOverNames(benchmark::State& state, const std::string& pattern, Match match)
{
    const auto names = PostNames(10000);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& name : names)
            hits += match(pattern, name);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}

void WildcardCompareOverArchiveNames(benchmark::State& state)
{
    MatchOverNames(state, state.range(0) == 0 ? "MESSAGES\\19999.HTM" : "messages\\1*<5-9>?.htm",
                   [](const std::string& p, const std::string& n) { return zip::WildcardFits(p, n); });
}
BENCHMARK(WildcardCompareOverArchiveNames)->Arg(0)->Arg(1);

void MatchesMaskOverArchiveNames(benchmark::State& state)
{
    MatchOverNames(state, state.range(0) == 0 ? "MESSAGES\\19999.HTM" : "messages\\1*?.htm",
                   [](const std::string& p, const std::string& n) { return plat::MatchesMask(n, p); });
}
BENCHMARK(MatchesMaskOverArchiveNames)->Arg(0)->Arg(1);

void WildcardManyStars(benchmark::State& state)
{
    const std::string name(static_cast<size_t>(state.range(0)), 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(zip::WildcardCompare("a*a*a*a*a*a*a*b", name));
}
BENCHMARK(WildcardManyStars)->Arg(200)->Arg(4000);

// Pieces of the size of record headers, through the buffer and straight from the stream it buffers.
void ReadInPieces(benchmark::State& state, bool buffered)
{
    plat::TMemoryStream inner;
    inner.SetSize(1 << 20);
    char piece[46];
    for (auto _ : state) {
        inner.SetPosition(0);
        zip::TBufferedStream through(&inner, 8192);
        plat::TStream& s = buffered ? static_cast<plat::TStream&>(through) : inner;
        while (s.Read(piece, sizeof piece) == sizeof piece)
            benchmark::DoNotOptimize(piece);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}
void BufferedStreamReadInPieces(benchmark::State& state)
{
    ReadInPieces(state, true);
}
void MemoryStreamReadInPieces(benchmark::State& state)
{
    ReadInPieces(state, false);
}
BENCHMARK(BufferedStreamReadInPieces);
BENCHMARK(MemoryStreamReadInPieces);

void SortedZipByName(benchmark::State& state)
{
    const auto names = PostNames(static_cast<int>(state.range(0)));
    std::vector<std::unique_ptr<zip::TZipHeaderInfo>> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        auto e = std::make_unique<zip::TZipHeaderInfo>();
        e->StoreDirectory("messages");
        e->StoreFileName(names[names.size() - 1 - i].substr(9));
        entries.push_back(std::move(e));
    }
    for (auto _ : state) {
        zip::TSortedZip view(zip::drAccept);
        view.OwnsItems = false;
        view.SortMode = zip::ByName;
        for (const auto& e : entries)
            view.Append(e.get());
        benchmark::DoNotOptimize(view.Head());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(SortedZipByName)->Arg(10000);

} // namespace
