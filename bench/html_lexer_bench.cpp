// The lexer over a forum-like page: tags with attributes, text with references, comments. Its cost per byte
// decides how fast a long page of posts opens.
#include "bench_support.h"
#include "html/parser/lexer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ForumPage(int posts)
{
    std::string page = "<html><head><title>Forum</title><!-- generated --></head><body bgcolor=\"#ffffff\">\r\n";
    for (int i = 0; i < posts; ++i) {
        page += "<table width=\"100%\" border=0 cellpadding=3><tr><td class=post id=p" + std::to_string(i) +
                "><a href=\"messages/" + std::to_string(i) +
                ".htm\">Beitrag</a> &nbsp;von&nbsp;<b>Jemand</b></td></tr>\r\n<tr><td>Ein Text mit "
                "&auml;, &ouml; und &#252; und etwas mehr Text, der den Abschnitt f&uuml;llt.</td></tr></table>\r\n";
    }
    return page + "</body></html>\r\n";
}

void LexForumPage(benchmark::State& state)
{
    const std::string page = ForumPage(static_cast<int>(state.range(0)));
    html::THtmlLexer lexer;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench_support::LexPage(lexer, page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(LexForumPage)->Arg(10)->Arg(1000);

} // namespace
