/*
 * Gives the benchmarks what they share: a generated forum folder, a GUI application that needs no
 * display by default, a token count for the lexer, and two ways of timing rival operations. Both
 * timing functions interleave the rivals inside one benchmark loop, so that drift in the machine's
 * speed falls on them alike, and hand their figures back through the state's counters.
 * EnsureGuiApplication has to run before fonts or controls are used.
 */
#include "bench_support.h"

#include "html/parser/lexer.h"
#include "html/parser/symbols.h"
#include "platform/gui/application.h"
#include "tests/support/forum_copy_maker.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>

namespace bench_support {

std::filesystem::path ForumCopy(int posts, int seed)
{
    return forum_copy_maker::MakeOnce(std::filesystem::temp_directory_path() / "zelmorin-bench", ZEL_SOURCE_DIR, posts,
                                      seed);
}

void EnsureGuiApplication()
{
    // Qt allows one application object per process, so one that exists already is kept, with
    // whatever settings it was made with.
    if (QGuiApplication::instance())
        return;
    // The final 0 lets a value already in the environment win. Qt reads these settings while the
    // application is constructed, so they must be in place before that.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("FONTCONFIG_FILE", ZEL_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
    // The classic style, as under the tests: scroll bars 16 pixels thick.
    setenv("QT_STYLE_OVERRIDE", "Windows", 0);
    plat::PrepareApplication();
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "zelmorin_bench";
    static char* argv[] = {name, nullptr};
    // Widgets, for the benchmarks that show a control. Never destroyed: its clean-up at exit would run after
    // the layer's own statics (cursors, fonts) are gone.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

int LexPage(html::THtmlLexer& lexer, const std::string& page)
{
    lexer.Start(page);
    lexer.NextChar();
    int tokens = 0;
    for (lexer.NextToken(); lexer.CurrentSymbol != html::EofSy; lexer.NextToken())
        ++tokens;
    return tokens;
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    // The shell's exit code is packed inside the wait status: on Linux exit code 3 arrives as 768
    // and is unpacked to 3. A command ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CompareInTurn(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& peer,
                   const std::string& peerName, int rounds)
{
    using Clock = std::chrono::steady_clock;
    double oursUs = 0, peerUs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < rounds; ++i)
            ours();
        const auto t1 = Clock::now();
        for (int i = 0; i < rounds; ++i)
            peer();
        const auto t2 = Clock::now();
        oursUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        peerUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    // The sums cover every call, so 20 iterations of 5 rounds are divided by 100.
    const double runs = static_cast<double>(state.iterations()) * rounds;
    state.counters["ours_us"] = oursUs / runs;
    state.counters[peerName + "_us"] = peerUs / runs;
    state.counters["ratio"] = peerUs > 0 ? oursUs / peerUs : 0;
}

void MediansInTurn(benchmark::State& state, const std::vector<TNamedCall>& calls, int rounds)
{
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> samples(calls.size());
    for (auto _ : state)
        for (int r = 0; r < rounds; ++r)
            for (size_t k = 0; k < calls.size(); ++k) {
                const auto t0 = Clock::now();
                calls[k].Call();
                // The time is worked out before push_back runs, so growth of the sample list is
                // not measured.
                samples[k].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
    std::vector<double> medians;
    for (auto& s : samples) {
        // Only the middle element has to be in its sorted place. With an even count it is the
        // upper of the two middle ones: the third smallest of 4.
        std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end());
        medians.push_back(s.empty() ? 0 : s[s.size() / 2]);
    }
    for (size_t k = 0; k < calls.size(); ++k) {
        state.counters[calls[k].Name + "_us"] = medians[k];
        if (k > 0)
            state.counters["ratio_" + calls[k].Name] = medians[k] > 0 ? medians[0] / medians[k] : 0;
    }
}

} // namespace bench_support
