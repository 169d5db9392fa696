// Style values from arbitrary text: lengths never leave their range or become a sentinel, font sizes stay in
// theirs, and rules under arbitrary keys cascade into a few nested levels, link levels among them, without a fault.
#include "html/style/style_list.h"
#include "html/style/style_props.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Properties whose rules need no font lookup on the machine.
constexpr const char* properties[] = {"font-size",  "font-weight", "font-style",       "text-decoration",
                                      "color",      "margin-left", "border-top-width", "border-style",
                                      "line-height", "text-indent", "background-position", "background-repeat",
                                      "background-image", "z-index", "visibility"};

// Splits at newlines and returns at least one line, even for empty input, so callers may take an
// index modulo the count. Splitting stops as soon as a 64th line is opened; that line stays empty
// and the rest of the input is dropped.
std::vector<std::string> Lines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size && lines.size() < 64; ++i)
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    return lines;
}

// def is the one answer allowed outside the range, for callers whose default is a sentinel such as
// AutoLength. A def of 0 lies inside the range and so exempts nothing.
void CheckLength(int32_t pixels, int32_t def)
{
    if (pixels != def && (pixels < -html::MaxLengthPixels || pixels > html::MaxLengthPixels))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the provider is installed on the first input and stays for the later ones.
    static plat::TScreenProviderScope screen(std::make_shared<plat::TFixedAdvanceProvider>());
    const std::vector<std::string> lines = Lines(data, size);

    for (const std::string& line : lines) {
        // The huge bases provoke overflow: doubling 1 << 30 gives 2147483648, one more than an
        // int32_t holds.
        CheckLength(html::LengthToPixels(line, true, 1 << 30, 1 << 30, 1 << 29, html::AutoLength), html::AutoLength);
        const int32_t points = html::RoundFontPoints(html::FontSizeToPoints(line, 1e300));
        if (points < html::MinFontPoints || points > html::MaxFontPoints)
            std::abort();
        std::string url;
        html::ExtractUrlValue(html::StyleValue(line), url);
    }

    html::TStyleList styles;
    styles.LoadDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0x0000FF, true, 0, 8, 10);
    // Lines in threes: key, property choice, value.
    for (size_t i = 0; i + 2 < lines.size(); i += 3) {
        // Only the length of the second line counts, not its text: with 15 properties, 17
        // characters pick index 2, font-style. A trailing group of fewer than three lines is
        // ignored.
        const char* property = properties[lines[i + 1].size() % std::size(properties)];
        styles.SetRuleValue(lines[i], property, lines[i + 2]);
    }

    html::TPropStack stack;
    auto root = std::make_unique<html::TProperties>();
    // Needs the default rule, so LoadDefaults has to come first.
    root->InitFromDefault(*styles.DefaultRule);
    stack.Add(std::move(root));
    const char* tags[] = {"div", "a", "p", "a", "span"};
    for (size_t i = 0; i < std::size(tags); ++i) {
        auto level = std::make_unique<html::TProperties>();
        html::TProperties& l = *level;
        stack.Add(std::move(level));
        // The new level is already on the stack, so its parent is the one just below the top.
        l.InheritFrom(stack.LevelAt(stack.PropStackTop() - 1));
        const std::string& cls = lines[i % lines.size()];
        l.Cascade(styles, stack, stack.PropStackTop(), tags[i], cls.substr(0, 8), "", tags[i][0] == 'a' ? "link" : "",
                  "", nullptr);
        html::BackgroundPosRec axes[2];
        l.BackgroundPlacement(l.EmPixels, l.ExPixels, axes);
        CheckLength(axes[0].Value, 0);
        CheckLength(l.LineHeightPixels(1 << 30), 0);
        bool isPercent;
        CheckLength(l.TextIndentPixels(isPercent), 0);
        html::TBoxVariants box;
        l.BoxVariants(box);
        html::TBoxValues out;
        int autoCount;
        html::ConvertBoxValues(box, 1 << 30, 1 << 30, l.EmPixels, l.ExPixels, autoCount, out);
        (void)l.MakeFont();
    }
    // Closing the first level rebuilds the others, link fonts among them.
    stack.FreeLevel(1);
    // Runs upwards because each level inherits from the one below, which must already be rebuilt.
    // Level 0 has no parent and is left as it is.
    for (int j = 1; j <= stack.PropStackTop(); ++j)
        stack.LevelAt(j).Reinherit(stack.LevelAt(j - 1), styles, stack, j);
    return 0;
}
