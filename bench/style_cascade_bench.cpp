// The cascade of one element against style sheets of growing size: class rules and contextual rules, as forum
// pages with a long site sheet bring them. Fonts are measured with the fixed provider.
#include "html/style/style_list.h"
#include "html/style/style_props.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Each round sets three rules, so an argument of 1000 means 3000 of them on top of the defaults.
void LoadSheet(html::TStyleList& styles, int rules)
{
    styles.LoadDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0x0000FF, true, 0, 8, 10);
    for (int i = 0; i < rules; ++i) {
        const std::string n = std::to_string(i);
        styles.SetRuleValue(".c" + n, "color", "red");
        styles.SetRuleValue("td.c" + n, "margin-left", "1em");
        // The key starts with a, the tag that CascadeLink uses, while no level here is a div.
        // NextSequence supplies the part of the key between the two.
        styles.SetRuleValue("a 1" + styles.NextSequence() + "div.c" + n + " ", "color", "green");
    }
}

void CascadeElement(benchmark::State& state, const char* cls, const char* tag, const char* pseudo)
{
    // The provider is installed before any style is made and, declared first, is removed last.
    plat::TScreenProviderScope screen(std::make_shared<plat::TFixedAdvanceProvider>());
    html::TStyleList styles;
    LoadSheet(styles, static_cast<int>(state.range(0)));
    html::TPropStack stack;
    auto root = std::make_unique<html::TProperties>();
    root->InitFromDefault(*styles.DefaultRule);
    stack.Add(std::move(root));
    // Each pass adds level 1 and frees it again, so the stack is back to the root alone and the
    // fixed indices 0 and 1 stay right. Making and freeing the level is part of the measured time.
    for (auto _ : state) {
        auto level = std::make_unique<html::TProperties>();
        html::TProperties& l = *level;
        stack.Add(std::move(level));
        l.InheritFrom(stack.LevelAt(0));
        l.Cascade(styles, stack, 1, tag, cls, "", pseudo, "", nullptr);
        benchmark::DoNotOptimize(l.Values.data());
        stack.FreeLevel(1);
    }
}

void CascadeClassedCell(benchmark::State& state)
{
    // Class c7 exists at both sizes, as the numbers start at 0, so both .c7 and td.c7 apply to
    // this cell.
    CascadeElement(state, "c7", "td", "");
}
BENCHMARK(CascadeClassedCell)->Arg(10)->Arg(1000);

void CascadePlainParagraph(benchmark::State& state)
{
    CascadeElement(state, "", "p", "");
}
BENCHMARK(CascadePlainParagraph)->Arg(10)->Arg(1000);

void CascadeLink(benchmark::State& state)
{
    CascadeElement(state, "", "a", "link");
}
BENCHMARK(CascadeLink)->Arg(10)->Arg(1000);

} // namespace
