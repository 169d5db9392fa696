// The style-sheet reader on a sheet of many rules, and image-map hit tests by arithmetic against the region a
// circle area would otherwise be made into, for radii from small to huge.
#include "html/style/style_list.h"
#include "html/style/style_parser.h"
#include "html/support/attributes.h"
#include "html/support/map_item.h"
#include "html/support/url_target.h"
#include "platform/gui/region.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Puts a descendant selector and a heading from h1 to h6 in each rule, with shorthands, a quoted
// font name and a comment. Rule 7 starts "div.c7 p, h2" and has the colour #100007; starting at
// 100000 keeps the colours at six digits. HTML comment marks enclose the sheet, as in a page's
// style element.
std::string Sheet(int rules)
{
    std::string s = "<!--\n";
    for (int i = 0; i < rules; ++i)
        s += "div.c" + std::to_string(i) + " p, h" + std::to_string(i % 6 + 1) +
             " { font: italic bold 12px/14px 'Times New Roman', serif; margin: 1px 2px 3px; color: #" +
             std::to_string(100000 + i) + " } /* note */\n";
    return s + "-->";
}

void StyleSheetRead(benchmark::State& state)
{
    const std::string text = Sheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new list and source for each pass, so that rules from earlier passes do not pile up.
        html::TStyleList styles;
        html::TSheetTextSource source(text);
        char ch = ' ';
        html::ParseStyleSheet(styles, ch, source, "c:\\site\\");
        benchmark::DoNotOptimize(styles.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(StyleSheetRead)->Arg(10)->Arg(1000);

// The attributes are made once, but the map item is filled inside the loop, so the time covers
// taking in the area as well as the test. MapHitTestRegion likewise builds its region on each
// pass.
void MapHitTestArithmetic(benchmark::State& state)
{
    const int radius = static_cast<int>(state.range(0));
    html::TAttributeList attributes;
    attributes.Add(std::make_unique<html::TAttribute>(html::ShapeSy, 0, "circle"));
    attributes.Add(std::make_unique<html::TAttribute>(html::HrefSy, 0, "x.htm"));
    attributes.Add(std::make_unique<html::TAttribute>(html::CoordsSy, 0, "0,0," + std::to_string(radius)));
    for (auto _ : state) {
        html::TMapItem map;
        map.AppendArea(attributes);
        std::unique_ptr<html::TUrlTarget> target;
        // The point lies inside the circle at each radius: for 30 it is (15, 10), whose squared
        // distance 325 is below 900.
        benchmark::DoNotOptimize(map.HitTest(radius / 2, radius / 3, target));
    }
}
BENCHMARK(MapHitTestArithmetic)->Arg(30)->Arg(3000)->Arg(300000);

void MapHitTestRegion(benchmark::State& state)
{
    const int radius = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The box is centred on the origin, running from -30 to 31 for radius 30. Its cost can
        // grow with the radius, which is why the radii span four orders of magnitude.
        const plat::TRegion region = plat::CreateEllipticRgn(-radius, -radius, radius + 1, radius + 1);
        benchmark::DoNotOptimize(plat::PtInRegion(region, radius / 2, radius / 3));
    }
}
BENCHMARK(MapHitTestRegion)->Arg(30)->Arg(3000)->Arg(300000);

} // namespace
