/*
 * Checks the bevel, control frame and wrapped text helpers by drawing on canvases that record each
 * call instead of painting, then reading the recorded calls back. A test sets up a canvas, runs
 * one helper, filters the calls by kind with OfKind and compares colours, points and rectangles.
 * One-pixel bevels arrive as Pixels calls and go through ExpectBevel, while the wide frame edges
 * arrive as Polyline calls and are compared in place. Several tests also put unusual brush or pen
 * settings on the canvas first, so that a helper that fails to restore them is caught.
 */
#include "html/support/drawing.h"

#include "html/doc/document_state.h"
#include "platform/gui/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;
using plat::TDrawCall;
using plat::TDrawKind;

namespace {

// A printer that has one bit per pixel and one plane.
class MonoDevice : public plat::TRecordingDevice
{
public:
    int BitsPerPixel() const override { return 1; }
};

// The canvas owns the device through its unique_ptr, and the raw pointer stays behind for reading
// the calls, so it is valid just as long as the canvas lives. The member order matters: the
// initializer of canvas reads device, which therefore has to be declared first.
struct MonoCanvas
{
    MonoDevice* device = new MonoDevice;
    plat::TCanvas canvas{std::unique_ptr<plat::TCanvasDevice>(device), std::make_shared<plat::TFixedAdvanceProvider>()};
};

// Expected line colours go through the same mapping as drawn ones, so named colours such as
// clBtnShadow can be compared with the recorded values.
plat::TColor Px(plat::TColor c)
{
    return plat::PixelColor(c);
}

// Keeps the order of the calls, which the tests rely on when they take an index as the number of
// an edge or a line.
std::vector<TDrawCall> OfKind(const std::vector<TDrawCall>& calls, TDrawKind kind)
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : calls)
        if (c.Kind == kind)
            out.push_back(c);
    return out;
}

// The four edges of a bevel: their colours and where each starts and (before its left-out end point) stops.
void ExpectBevel(const std::vector<TDrawCall>& calls, int x1, int y1, int x2, int y2, plat::TColor topLeft,
                 plat::TColor bottomRight, const std::string& what)
{
    const std::vector<TDrawCall> lines = OfKind(calls, TDrawKind::Pixels);
    // A failed ASSERT leaves this helper but not the test that called it. It is needed here
    // because the loop below indexes four entries.
    ASSERT_EQ(lines.size(), 4u) << what;
    // The path starts at the bottom left, goes up, right, down and back. For 10, 20, 50, 60 it is
    // (10,60), (10,20), (50,20), (50,60), (10,60), so edges 0 and 1 are left and top, and edges 2
    // and 3 are right and bottom.
    const plat::TPoint corners[5] = {{x1, y2}, {x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int i = 0; i < 4; ++i) {
        const TDrawCall& line = lines[static_cast<size_t>(i)];
        EXPECT_EQ(line.Color, i < 2 ? Px(topLeft) : Px(bottomRight)) << what << " edge " << i;
        ASSERT_FALSE(line.Points.empty()) << what;
        EXPECT_EQ(line.Points.front(), corners[i]) << what << " edge " << i;
        const plat::TPoint end = corners[i + 1];
        const plat::TPoint last = line.Points.back();
        // The last pixel lies one step short of the next corner: the left edge from (10,60) to
        // (10,20) stops at (10,21). The corner itself is the first pixel of the next edge, so no
        // corner is drawn twice.
        EXPECT_EQ(std::abs(last.X - end.X) + std::abs(last.Y - end.Y), 1) << what << " edge " << i;
    }
}

} // namespace

TEST(BevelBox, ColoursFollowThePageAndThePrinter)
{
    struct Case
    {
        const char* what;
        bool printing, monoBlack, monoDevice;
        plat::TColor background;
        bool raised;
        // Given as seen on the page, with sunken rows already swapped, and not yet mapped by Px.
        plat::TColor topLeft, bottomRight;
    };
    using namespace plat;
    // A white background, also as clWindow or with a flag in the top byte, takes clSilver as its
    // light colour, and other backgrounds take clBtnHighlight. Printing counts as a white page
    // whatever the background. Black on all edges needs printing, monoBlack and a one-bit device
    // together; the last three rows show one case with all of them and two with one missing.
    const std::vector<Case> cases = {
        {"white page, raised", false, false, false, clWhite, true, clSilver, clBtnShadow},
        {"white page, sunken", false, false, false, clWhite, false, clBtnShadow, clSilver},
        {"grey page, raised", false, false, false, clBtnFace, true, clBtnHighlight, clBtnShadow},
        {"grey page, sunken", false, false, false, 0xC0C0C0, false, clBtnShadow, clBtnHighlight},
        {"window colour page", false, false, false, clWindow, true, clSilver, clBtnShadow},
        {"white with the palette flag", false, false, false, 0x02FFFFFF, true, clSilver, clBtnShadow},
        {"printing a black page", true, false, false, clBlack, true, clSilver, clBtnShadow},
        {"printing mono black on a mono printer", true, true, true, clWhite, false, clBlack, clBlack},
        {"mono black on a colour printer", true, true, false, clBlack, false, clBtnShadow, clSilver},
        {"mono device on screen", false, true, true, clBlack, true, clBtnHighlight, clBtnShadow},
    };
    for (const Case& c : cases) {
        TDocSettings doc;
        doc.Printing = c.printing;
        doc.PrintMonoBlack = c.monoBlack;
        doc.BackgroundColor = c.background;
        MonoCanvas mono;
        TRecordingCanvas colour;
        // Both arms refer to an existing canvas, so the drawing lands in the object whose calls
        // are read below.
        TCanvas& canvas = c.monoDevice ? mono.canvas : static_cast<TCanvas&>(colour);
        // A style set by hand, so the check after the call shows whether the helper put it back.
        canvas.Brush().SetStyle(bsClear);
        DrawBevelBox(doc, canvas, 10, 20, 50, 60, c.raised);
        EXPECT_EQ(canvas.Brush().Style(), bsClear) << c.what;
        ExpectBevel(c.monoDevice ? mono.device->Calls() : colour.Calls(), 10, 20, 50, 60, c.topLeft, c.bottomRight,
                    c.what);
    }
}

TEST(BevelBox, FarEdgesAreClampedToThePage)
{
    TDocSettings doc;
    doc.BackgroundColor = plat::clWhite;
    plat::TRecordingCanvas canvas;
    // Only the y values are out of range: -1000 is raised to -200 and 100000 is lowered to 5000,
    // while 5 and 30 stay as they are.
    DrawBevelBox(doc, canvas, 5, -1000, 30, 100000, true);
    ExpectBevel(canvas.Calls(), 5, -200, 30, 5000, plat::clSilver, plat::clBtnShadow, "clamped");

    plat::TRecordingCanvas colours;
    // With raised false the two colours change places, so the second one passed is expected at the
    // top and left.
    DrawBevelBoxColors(colours, 5, -1000, 30, 100000, 0x00FF00, 0x0000FF, false);
    ExpectBevel(colours.Calls(), 5, -200, 30, 5000, 0x0000FF, 0x00FF00, "two colours, sunken");
}

TEST(BevelBox, TwoColourOutlineLeavesTheBrushAlone)
{
    plat::TRecordingCanvas canvas;
    canvas.Brush().SetStyle(plat::bsClear);
    DrawBevelBoxColors(canvas, 0, 0, 8, 8, 0x00FF00, 0x0000FF, true);
    EXPECT_EQ(canvas.Brush().Style(), plat::bsClear);
    EXPECT_TRUE(OfKind(canvas.Calls(), TDrawKind::FillRect).empty());
    ExpectBevel(canvas.Calls(), 0, 0, 8, 8, 0x00FF00, 0x0000FF, "two colours, raised");
}

TEST(ControlFrame, WhiteBoxWithWideEdgesOrThinBlackOnAMonoPrinter)
{
    plat::TRecordingCanvas canvas;
    // Brush colour, brush style and pen width all differ from what the frame needs, so the checks
    // at the end of this part prove that they are restored.
    canvas.Brush().SetColor(0x123456);
    canvas.Brush().SetStyle(plat::bsClear);
    canvas.Pen().SetWidth(3);
    DrawControlFrame(canvas, 10, 10, 60, 30, true, true); // a colour device: monoBlack has no say
    const std::vector<TDrawCall> fills = OfKind(canvas.Calls(), TDrawKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The far sides passed in are exclusive: 60 and 30 give a box that ends at 59 and 29, and the
    // edges below use the same corners.
    EXPECT_EQ(fills[0].Rect, plat::Rect(10, 10, 59, 29));
    EXPECT_EQ(fills[0].Color, plat::clWhite);
    const std::vector<TDrawCall> edges = OfKind(canvas.Calls(), TDrawKind::Polyline);
    ASSERT_EQ(edges.size(), 4u);
    // Same walk as in ExpectBevel, but each polyline holds both of its end points, so neighbouring
    // edges share a corner.
    const plat::TPoint path[5] = {{10, 29}, {10, 10}, {59, 10}, {59, 29}, {10, 29}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(edges[i].Points, (std::vector<plat::TPoint>{path[i], path[i + 1]})) << i;
        EXPECT_EQ(edges[i].Color, i < 2 ? Px(plat::clSilver) : Px(plat::clBtnShadow)) << i;
    }
    EXPECT_EQ(canvas.Brush().Color(), 0x123456u);
    EXPECT_EQ(canvas.Brush().Style(), plat::bsClear);
    EXPECT_EQ(canvas.Pen().Width(), 3);
    EXPECT_EQ(canvas.Pen().Style(), plat::psSolid);
    EXPECT_EQ(canvas.Pen().Color(), plat::clBtnShadow); // the colour is not given back

    // On a one-bit device with monoBlack set, the frame turns into a thin bevel that is black on
    // all sides, although raised is false here.
    MonoCanvas mono;
    DrawControlFrame(mono.canvas, 10, 10, 60, 30, false, true);
    EXPECT_TRUE(OfKind(mono.device->Calls(), TDrawKind::Polyline).empty());
    ExpectBevel(mono.device->Calls(), 10, 10, 59, 29, plat::clBlack, plat::clBlack, "mono frame");

    plat::TRecordingCanvas sunken;
    DrawControlFrame(sunken, 0, 0, 20, 20, false, false);
    const std::vector<TDrawCall> sunkenEdges = OfKind(sunken.Calls(), TDrawKind::Polyline);
    ASSERT_EQ(sunkenEdges.size(), 4u);
    // Edge 0 is the left one and edge 3 the bottom one, which is enough to see that the colours
    // are swapped for a sunken frame.
    EXPECT_EQ(sunkenEdges[0].Color, Px(plat::clBtnShadow));
    EXPECT_EQ(sunkenEdges[3].Color, Px(plat::clSilver));
}

TEST(WrappedText, BreaksBetweenWordsAndDropsLinesBelowTheBox)
{
    // Every byte is 8 pixels wide and a line 16 high (12 above the baseline).
    struct Line
    {
        // The expected text keeps one blank behind each word, the last word included; y is the top
        // of the line.
        std::string text;
        int y;
    };
    struct Case
    {
        const char* what;
        int right, bottom;
        std::string text;
        std::vector<Line> want;
    };
    // A width of 100 holds 12 characters. "one two three" needs 13, or 104 pixels, so "three"
    // moves to the next line. In the first case a third line would reach from 32 to 48, past the
    // bottom at 40, and is dropped. A bottom of 16 still takes one line, 15 takes none.
    const std::vector<Case> cases = {
        {"wraps; the third line does not fit",
         100,
         40,
         "one two three four five",
         {{"one two ", 0}, {"three four ", 16}}},
        {"everything fits", 100, 100, "one two three four five", {{"one two ", 0}, {"three four ", 16}, {"five ", 32}}},
        {"blanks around and between words", 100, 16, "  a \t  b  ", {{"a b ", 0}}},
        {"a word wider than the box stands alone", 40, 100, "abcdefgh ij", {{"abcdefgh ", 0}, {"ij ", 16}}},
        {"box lower than one line", 100, 15, "one", {}},
        {"empty text", 100, 100, "", {}},
    };
    for (const Case& c : cases) {
        plat::TRecordingCanvas canvas;
        canvas.Brush().SetStyle(plat::bsSolid);
        DrawWrappedText(canvas, 0, 0, c.right, c.bottom, c.text);
        EXPECT_EQ(canvas.Brush().Style(), plat::bsSolid) << c.what;
        EXPECT_TRUE(OfKind(canvas.Calls(), TDrawKind::FillRect).empty()) << c.what; // no background
        const std::vector<TDrawCall> texts = canvas.TextCalls();
        ASSERT_EQ(texts.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].Text, c.want[i].text) << c.what;
            EXPECT_EQ(texts[i].X, 0) << c.what;
            EXPECT_EQ(texts[i].Baseline, c.want[i].y + 12) << c.what;
            EXPECT_TRUE(texts[i].Clipped) << c.what;
            // Clipping to the box is what cuts a word that is too wide: "abcdefgh" takes 64 pixels
            // in a box of 40 but is recorded whole.
            EXPECT_EQ(texts[i].Clip, plat::Rect(0, 0, c.right, c.bottom)) << c.what;
        }
    }
}

TEST(WrappedText, ExtentOfCharsMeasuresTheFirstCountBytes)
{
    plat::TRecordingCanvas canvas;
    // An odd width for one letter shows that widths are summed per character: 13 + 13 = 26, and
    // the "a" adds the usual 8 to make 34.
    canvas.Fixed().SetWidth('W', 13);
    EXPECT_EQ(ExtentOfChars(canvas, "WWa", 2), 26);
    EXPECT_EQ(ExtentOfChars(canvas, "WWa", 3), 34);
    EXPECT_EQ(ExtentOfChars(canvas, "WWa", 0), 0);
}
