#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace html {
class THtmlLexer;
}

namespace bench_support {

// A start folder written by tools/make_forum.py with these arguments, made once under the system's temporary
// folder and reused by later runs; empty when the tool fails.
std::filesystem::path ForumCopy(int posts, int seed = 2004);

// The GUI application that fonts and controls need, made on first call with the offscreen platform, the tests'
// fontconfig file and the classic style (the benchmark main makes none).
void EnsureGuiApplication();

// Reads the page to its end with the lexer; returns the number of tokens.
int LexPage(html::THtmlLexer& lexer, const std::string& page);

// Runs a shell command; returns its exit status.
int Run(const std::string& command);

// Times ours and the peer in turn in the same run, rounds calls of each per iteration, and reports their mean
// times as "ours_us" and peerName + "_us", and "ratio", ours over the peer's (below 1 means faster).
void CompareInTurn(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& peer,
                   const std::string& peerName, int rounds = 20);

// Calls each of the named operations once in turn, rounds times per iteration, and reports the median time of
// one call of each as name + "_us", and the ratio of the first one's median to each other's as
// "ratio_" + name (below 1 means the first is faster).
struct TNamedCall
{
    std::string Name;
    std::function<void()> Call;
};
void MediansInTurn(benchmark::State& state, const std::vector<TNamedCall>& calls, int rounds = 20);

} // namespace bench_support
