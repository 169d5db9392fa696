/*
 * Tests rules, page breaks, preformatted text and a queue of images drawn later. Most tests build
 * a section on the fixture's document, lay it out at a known Y, then set printing, scroll or page
 * state and paint it against a rectangle. What they compare is the Y that layout and paint return,
 * the fields layout fills in, and the draw calls the canvas recorded. Paint may also change the
 * document: a page break moves its PageBottom.
 */
#include "html/layout/small_sections.h"

#include "html/layout/image_obj.h"
#include "html/parser/symbols.h"
#include "html/support/sel_text.h"

#include "paint_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace html;
using paint_test::Fixture;

namespace {

using testing_support::AttrSpec;

// The style value of an element as text; "-" when the element did not set it.
std::string OwnValue(const TProperties& prop, PropIndex index)
{
    if (!prop.SetHere[index])
        return "-";
    const StyleValue& v = prop.Values[index];
    // An integer is a width in pixels and prints without a unit, so WIDTH=300 reads as 300, while
    // a percentage is text and keeps its sign, as in 50%.
    return v.IsInt() ? std::to_string(v.Int()) : v.Text();
}

TEST(HorzLine, TakesItsLookFromAttributesAndStyle)
{
    struct Case
    {
        const char* Name;
        std::vector<AttrSpec> Attributes;
        std::vector<std::pair<const char*, const char*>> Style; // of the STYLE attribute
        int32_t Height;
        std::string StyleWidth;
        TColor Color;
        bool NoShade;
        uint8_t Align;
    };
    // Align counts 1 for left, 2 for centre and 3 for right; centre is the default and also what
    // an unknown ALIGN leaves in place. A value out of range is ignored, not clipped: SIZE=25
    // gives the default height of 2, not 20.
    const std::vector<Case> cases = {
        {"defaults", {}, {}, 2, "-", plat::clNone, false, 2},
        {"SIZE within 1 to 20", {{SizeSy, "7"}}, {}, 7, "-", plat::clNone, false, 2},
        {"SIZE=0 keeps the height", {{SizeSy, "0"}}, {}, 2, "-", plat::clNone, false, 2},
        {"SIZE=25 keeps the height", {{SizeSy, "25"}}, {}, 2, "-", plat::clNone, false, 2},
        {"WIDTH in pixels", {{WidthSy, "300"}}, {}, 2, "300", plat::clNone, false, 2},
        {"WIDTH=50%", {{WidthSy, "50%"}}, {}, 2, "50%", plat::clNone, false, 2},
        {"WIDTH=150% sets nothing", {{WidthSy, "150%"}}, {}, 2, "-", plat::clNone, false, 2},
        {"WIDTH=0 sets nothing", {{WidthSy, "0"}}, {}, 2, "-", plat::clNone, false, 2},
        {"COLOR", {{ColorSy, "red"}}, {}, 2, "-", plat::clRed, false, 2},
        {"a COLOR that is no colour", {{ColorSy, "zzzq"}}, {}, 2, "-", plat::clNone, false, 2},
        {"NOSHADE", {{NoShadeSy, ""}}, {}, 2, "-", plat::clNone, true, 2},
        {"ALIGN=LEFT", {{AlignSy, "LEFT"}}, {}, 2, "-", plat::clNone, false, 1},
        {"ALIGN=right", {{AlignSy, "right"}}, {}, 2, "-", plat::clNone, false, 3},
        {"an unknown ALIGN", {{AlignSy, "middle"}}, {}, 2, "-", plat::clNone, false, 2},
        {"the style's colour wins", {{ColorSy, "red"}}, {{"color", "blue"}}, 2, "-", plat::clBlue, false, 2},
        {"the style's text-align wins",
         {{AlignSy, "left"}},
         {{"text-align", "center"}},
         2,
         "-",
         plat::clNone,
         false,
         2},
        {"text-align right", {}, {{"text-align", "right"}}, 2, "-", plat::clNone, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        std::shared_ptr<TProperties> inlineStyle;
        if (!c.Style.empty()) {
            inlineStyle = std::make_shared<TProperties>();
            for (const auto& [name, value] : c.Style)
                inlineStyle->SetByName(name, value);
        }
        TProperties& prop = f.style.Push("hr", {}, {}, {}, {}, inlineStyle);
        auto attributes = testing_support::AttributeList(c.Attributes);
        // The constructor also writes to prop: the accepted WIDTH and the rule's height are stored
        // there, which is why both are read back from prop and why Push has to come first.
        THorzLine rule(&f.doc, prop, attributes.get());
        EXPECT_EQ(rule.RuleHeight, c.Height);
        EXPECT_EQ(OwnValue(prop, piWidth), c.StyleWidth);
        EXPECT_EQ(rule.RuleColor, c.Color);
        EXPECT_EQ(rule.NoShade, c.NoShade);
        EXPECT_EQ(rule.RuleAlign, c.Align);
        EXPECT_TRUE(prop.Values[piHeight].Is(c.Height));
    }
}

TEST(HorzLine, LaysOutBetweenTheFloatEdgesAndCopiesAsALineBreak)
{
    Fixture f;
    auto attributes = testing_support::AttributeList({{SizeSy, "4"}, {ColorSy, "red"}, {NoShadeSy, ""}});
    THorzLine rule(&f.doc, f.Root(), attributes.get());
    f.imgr.SetEdges(0, 200);
    f.imgr.Width = 200;
    f.imgr.AddFloatingBlock(0, 30, 50, TFloatingObj::AlignLeft);
    int32_t maxWidth = 0, curs = 17;
    EXPECT_EQ(rule.LayOut(&f.canvas, 0, 20, 0, 0, 200, 0, f.imgr, maxWidth, curs), 4);
    // At Y 20 the left float takes the first 30 pixels, so the rule starts at 30 and is 200 - 30 =
    // 170 wide.
    EXPECT_EQ(rule.RuleX, 30);
    EXPECT_EQ(rule.RuleWidth, 170);
    EXPECT_EQ(maxWidth, 170);
    EXPECT_EQ(rule.FirstPos, 17);
    EXPECT_EQ(curs, 17);
    EXPECT_EQ(rule.FlowBottom, 24);
    EXPECT_EQ(rule.DrawnTop, 20);

    auto clone = rule.CreateClone(&f.doc);
    auto& copy = dynamic_cast<THorzLine&>(*clone);
    EXPECT_EQ(copy.RuleHeight, 4);
    EXPECT_EQ(copy.RuleColor, plat::clRed);
    EXPECT_TRUE(copy.NoShade);

    ClipBuffer sink;
    f.doc.SelSink = &sink;
    rule.CopySelectedText();
    EXPECT_EQ(sink.Text(), "\r\n");
}

// Pixels that single-pixel lines set, by position.
std::map<std::pair<int, int>, plat::TColor> LinePixels(const std::vector<plat::TDrawCall>& calls)
{
    // A pixel set twice keeps the colour of the later call, as it would on a bitmap, so the map
    // holds the final picture.
    std::map<std::pair<int, int>, plat::TColor> pixels;
    for (const plat::TDrawCall& c : calls)
        if (c.Kind == plat::TDrawKind::Pixels)
            for (const plat::TPoint& p : c.Points)
                pixels[{p.X, p.Y}] = c.Color;
    return pixels;
}

TEST(HorzLine, PaintsASolidBarOrAFrameOfTwoColours)
{
    const plat::TColor shadow = plat::GetSysColor(plat::COLOR_BTNSHADOW);
    const plat::TColor highlight = plat::GetSysColor(plat::COLOR_BTNHIGHLIGHT);
    struct Case
    {
        const char* Name;
        std::vector<AttrSpec> Attributes;
        TColor Background;
        bool Printing;
        int DeviceBits;
        TColor Upper, Lower; // of the frame: the top row and left side, the bottom row and right side
    };
    // Printing counts like a white page whatever the background: the printed case has a silver one
    // and still expects 0xC0C0C0 for the lower sides, not the highlight. With one bit per pixel
    // both colours become black.
    const std::vector<Case> cases = {
        {"on a white page", {}, plat::clWhite, false, 24, shadow, 0xC0C0C0},
        {"on the window colour, which is white", {}, plat::clWindow, false, 24, shadow, 0xC0C0C0},
        {"on a grey page", {}, plat::clSilver, false, 24, shadow, highlight},
        {"NOSHADE is black all round", {{NoShadeSy, ""}}, plat::clSilver, false, 24, plat::clBlack, plat::clBlack},
        {"printed", {}, plat::clSilver, true, 24, shadow, 0xC0C0C0},
        {"printed in black and white", {}, plat::clSilver, true, 1, plat::clBlack, plat::clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        std::vector<AttrSpec> specs = c.Attributes;
        specs.push_back({SizeSy, "4"});
        auto attributes = testing_support::AttributeList(specs);
        THorzLine rule(&f.doc, f.Root(), attributes.get());
        f.LayOut(rule, 100, 40);
        f.doc.BackgroundColor = c.Background;
        f.doc.Printing = c.Printing;
        // Far below the rule, because a printed rule at or beyond PageBottom is not drawn.
        f.doc.PageBottom = 1000;
        auto device = std::make_unique<paint_test::DepthDevice>(c.DeviceBits);
        // The canvas takes ownership of the device, so this pointer is taken before the move and
        // is good only while the canvas lives.
        paint_test::DepthDevice* recorder = device.get();
        plat::TCanvas canvas(std::move(device), f.provider);
        f.imgr.SetEdges(10, 110);
        EXPECT_EQ(f.Paint(rule, {0, 0, 800, 600}, 10, &canvas), 44);

        // Left 10, right 109, rows 40 to 43.
        const auto pixels = LinePixels(recorder->Calls());
        // The colours meet at two corners: the top right pixel at 109, 40 is Lower and the bottom
        // left one at 10, 43 is Upper. So the top row ends at 108 and the bottom row starts at 11.
        const std::vector<std::pair<std::pair<int, int>, TColor>> probes = {
            {{10, 40}, c.Upper},  {{60, 40}, c.Upper},  {{108, 40}, c.Upper}, {{10, 43}, c.Upper}, {{10, 41}, c.Upper},
            {{109, 40}, c.Lower}, {{109, 42}, c.Lower}, {{60, 43}, c.Lower},  {{11, 43}, c.Lower}, {{109, 43}, c.Lower},
        };
        for (const auto& [at, color] : probes) {
            SCOPED_TRACE(std::to_string(at.first) + "," + std::to_string(at.second));
            ASSERT_EQ(pixels.count(at), 1u);
            EXPECT_EQ(pixels.at(at), color);
        }
        // Only the frame: nothing inside it, nothing outside.
        EXPECT_EQ(pixels.count({60, 41}), 0u);
        // Two full rows of 100 pixels, plus two side pixels in each of the two rows between them:
        // 204.
        EXPECT_EQ(pixels.size(), 2u * 100 + 2u * 2);
    }
}

TEST(HorzLine, WithAColourIsOneFilledRectangle)
{
    Fixture f;
    auto attributes = testing_support::AttributeList({{SizeSy, "5"}, {ColorSy, "#00FF00"}});
    THorzLine rule(&f.doc, f.Root(), attributes.get());
    f.LayOut(rule, 100, 40);
    f.imgr.SetEdges(10, 110);
    f.Paint(rule, {0, 0, 800, 600}, 10);
    ASSERT_EQ(f.canvas.Calls().size(), 1u);
    const plat::TDrawCall& fill = f.canvas.Calls()[0];
    EXPECT_EQ(fill.Kind, plat::TDrawKind::FillRect);
    EXPECT_EQ(fill.Rect, (plat::TRect{10, 40, 110, 45}));
    EXPECT_EQ(fill.Color, plat::clLime);
}

TEST(HorzLine, OutsideTheRectangleOrBelowThePrintedPageNothingIsDrawn)
{
    struct Case
    {
        const char* Name;
        plat::TRect Rect;
        bool Printing;
        int32_t PageBottom;
    };
    // The rule: document rows 40 and 41.
    const std::vector<Case> cases = {
        {"above the rectangle", {0, 43, 800, 600}, false, 0},
        {"below the rectangle", {0, 0, 800, 40}, false, 0},
        {"below the printed page", {0, 0, 800, 600}, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        THorzLine rule(&f.doc, f.Root(), nullptr);
        f.LayOut(rule, 100, 40);
        f.doc.Printing = c.Printing;
        f.doc.PageBottom = c.PageBottom;
        // Paint answers 42, the top of 40 plus the default height of 2, even when it draws
        // nothing, so whatever is painted next still gets its right Y.
        EXPECT_EQ(f.Paint(rule, c.Rect), 42);
        EXPECT_TRUE(f.canvas.Calls().empty());
    }
}

TEST(PageBreak, EndsThePrintedPageUnlessItStandsInItsFirstFivePixels)
{
    struct Case
    {
        const char* Name;
        bool Printing;
        int32_t RectTop, RectBottom, PageBottom;
        int32_t NewPageBottom;
    };
    // The break stands at document Y 100.
    const std::vector<Case> cases = {
        {"within the page", true, 0, 600, 500, 100},
        {"in the page's first 5 pixels", true, 95, 700, 500, 500},
        {"6 pixels below the page's top", true, 94, 700, 500, 100},
        {"below the page", true, 0, 100, 500, 500},
        {"the page already ends above it", true, 0, 600, 90, 90},
        {"on screen", false, 0, 600, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        TPage page(&f.doc);
        f.LayOut(page, 100, 100);
        f.doc.Printing = c.Printing;
        f.doc.PageBottom = c.PageBottom;
        EXPECT_EQ(f.Paint(page, {0, c.RectTop, 800, c.RectBottom}), 100);
        // The bottom only moves up: a page ending at 90 is not stretched to 100. With the
        // rectangle's top at 95 the break is 5 pixels down and ignored, at 94 it is 6 down and
        // counts. Without that margin a page starting at the break would end again at its own top.
        EXPECT_EQ(f.doc.PageBottom, c.NewPageBottom);
    }
}

TEST(Preformatted, ALongLineStaysOneLineAsWideAsItsText)
{
    Fixture f;
    auto s = f.Make<TPreformatted>(f.Root());
    std::string text;
    // A space after every nine letters offers 300 places to wrap, and none may be used.
    for (int i = 0; i < 3000; ++i)
        text += i % 10 == 9 ? ' ' : 'x';
    f.Put(*s, text);
    s->FinishText();
    f.imgr.SetEdges(0, 400);
    f.imgr.Width = 400;
    int32_t maxWidth = 0, curs = 0;
    EXPECT_EQ(s->LayOut(&f.canvas, 0, 0, 0, 0, 400, 0, f.imgr, maxWidth, curs), 21);
    ASSERT_EQ(s->Lines->Count(), 1);
    EXPECT_EQ(s->Lines->First()->CharCount, 3000);
    EXPECT_EQ(maxWidth, 3000 * 8);
    EXPECT_EQ(f.imgr.Width, 400);
    EXPECT_EQ(curs, 3000);
    int32_t min = 0, max = 0;
    s->WidthRange(&f.canvas, min, max);
    // The minimum answered is 2000, far below the 24000 the unwrapped line needs; only the maximum
    // tells its full width.
    EXPECT_EQ(min, 2000);
    EXPECT_EQ(max, 3000 * 8);

    auto clone = s->CreateClone(&f.doc);
    EXPECT_TRUE(dynamic_cast<TSection&>(*clone).IsPreformatted());
}

TEST(Preformatted, FinishingKeepsWhiteSpaceAndMakesKeptBlanksUnbreakable)
{
    Fixture f;
    auto s = f.Make<TPreformatted>(f.Root());
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the b would become part of the character code.
    f.Put(*s, "  a\x05"
              "b  ");
    s->FinishText();
    EXPECT_EQ(s->Text, "  a b  ");
    EXPECT_EQ(s->PosCount, 7);
    // The \x05 at index 3 turns into a space flagged as no place to break, while the ordinary
    // blanks stay as typed.
    EXPECT_EQ(s->BreakFlags[3], 'n');
    ASSERT_NE(s->IndexRun(0), nullptr);
    EXPECT_EQ(s->IndexRun(0)->SourceIndex, 0);
}

TEST(Preformatted, ABlankLineIsAsHighAsItsFontsPointSize)
{
    struct Case
    {
        const char* Size;
        int32_t Height;
    };
    for (const Case& c : std::vector<Case>{{"10pt", 10}, {"24pt", 24}}) {
        SCOPED_TRACE(c.Size);
        Fixture f;
        auto s = f.Make<TPreformatted>(f.Styled({{"font-size", c.Size}}));
        s->FinishText();
        // No text was put in, so there is no line to measure and the height comes from the font
        // size alone.
        EXPECT_EQ(f.LayOut(*s, 400, 30, 12), c.Height);
        EXPECT_EQ(s->FlowHeight, c.Height);
        EXPECT_EQ(s->DrawnHeight, c.Height);
        EXPECT_EQ(s->FlowBottom, 30 + c.Height);
        EXPECT_EQ(s->DrawnBottom, 30 + c.Height);
        // Its positions and drawn band start where it stands.
        EXPECT_EQ(s->FirstPos, 12);
        EXPECT_EQ(s->DrawnTop, 30);
        EXPECT_EQ(s->PosY, 30);
        EXPECT_TRUE(s->Lines->Empty());
    }
}

TEST(Preformatted, PaintsItsLineClippedToThePaintWidth)
{
    Fixture f;
    auto s = f.Make<TPreformatted>(f.Root());
    f.Put(*s, "int main() {}");
    s->FinishText();
    f.LayOut(*s, 40, 100);
    f.doc.YOff = 60;
    f.imgr.SetEdges(5, 45);
    f.imgr.PaintWidth = 40;
    s->Paint(&f.canvas, {0, 0, 800, 600}, f.imgr, 5, 0, 0);
    const auto calls = f.canvas.TextCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Text, "int main() {}");
    EXPECT_EQ(calls[0].X, 5);
    // The line starts at 100, is 21 high and has its baseline 4 above its bottom; scrolled by 60
    // that gives 57.
    EXPECT_EQ(calls[0].Baseline, 100 + 21 - 4 - 60);
    EXPECT_TRUE(calls[0].Clipped);
    // The text is 13 * 8 = 104 wide and is passed on whole; the clip cuts it at 5 + 40 = 45. Its
    // top is 100 - 60 = 40 and its bottom 62, one pixel below the line's end at 61.
    EXPECT_EQ(calls[0].Clip, (plat::TRect{5, 40, 45, 62}));
}

TEST(DrawList, DrawsNothingWhenEmptyAndEachQueuedImageInOrder)
{
    Fixture f;
    TDrawList list;
    list.DrawAll();
    EXPECT_TRUE(f.canvas.Calls().empty());

    auto s = f.Make(f.Root());
    TImageObj* first = f.PutImage(*s, {{WidthSy, "30"}, {HeightSy, "30"}, {AltSy, "one"}});
    TImageObj* second = f.PutImage(*s, {{WidthSy, "30"}, {HeightSy, "30"}, {AltSy, "two"}});
    s->FinishText();
    f.LayOut(*s, 400);
    // Queued against their order in the section, so the result shows that the queue decides the
    // order of drawing.
    list.QueueImage(second, &f.canvas, 50, 200, 220, nullptr);
    list.QueueImage(first, &f.canvas, 10, 300, 320, nullptr);
    list.DrawAll();
    EXPECT_EQ(second->PlacedX, 50);
    EXPECT_EQ(first->PlacedX, 10);
    std::vector<std::string> alts;
    for (const plat::TDrawCall& c : f.canvas.TextCalls())
        alts.push_back(c.Text.substr(0, 3)); // the placeholder's ALT text, as wrapped
    EXPECT_EQ(alts, (std::vector<std::string>{"two", "one"}));
}

} // namespace
