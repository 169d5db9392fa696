// GDI's drawing rules, probed on the pixels of a QImage.
#include "platform/gui/bitmap.h"
#include "platform/gui/qt_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A white image and the canvas that draws on it. The image comes first among the members, so the
// canvas is destroyed before the pixels it works on.
struct Surface
{
    QImage image;
    std::unique_ptr<TCanvas> canvas;
    Surface(int w = 40, int h = 40) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        canvas = CreateImageCanvas(image);
    }
    TColor At(int x, int y) const { return canvas->Pixel(x, y); }
    // Counts over the whole surface, which catches stray pixels that single probes would miss. A
    // comparison that holds adds 1.
    int Count(TColor c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += canvas->Pixel(x, y) == c;
        return n;
    }
};

struct Probe
{
    int x, y;
    TColor color;
};

// Uses EXPECT, not ASSERT, so one wrong pixel does not hide the others; the label and position
// tell which probe failed.
void ExpectPixels(const Surface& s, const std::vector<Probe>& probes, const char* what)
{
    for (const auto& p : probes)
        EXPECT_EQ(s.At(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
}

} // namespace

TEST(CanvasPixels, FillRectLeavesTheRightAndBottomEdge)
{
    Surface s;
    s.canvas->Brush().SetColor(clRed);
    s.canvas->FillRect({5, 5, 10, 8});
    // The probes take the first and last pixel inside, then one pixel just beyond each of the four
    // sides.
    ExpectPixels(s, {{5, 5, clRed}, {9, 7, clRed}, {10, 7, clWhite}, {9, 8, clWhite}, {4, 5, clWhite}, {5, 4, clWhite}},
                 "fill");
    // (10 - 5) * (8 - 5) = 15 pixels.
    EXPECT_EQ(s.Count(clRed), 15);
}

TEST(CanvasPixels, InvertedOrEmptyRectanglesFillNothing)
{
    Surface s;
    s.canvas->Brush().SetColor(clRed);
    // In turn: left beyond right, top beyond bottom, zero width, zero height. Neither call swaps
    // the edges, unlike Rectangle and CreateRectRgn, which accept corners in any order.
    for (const TRect& r : {TRect{10, 10, 5, 20}, TRect{5, 20, 10, 10}, TRect{5, 5, 5, 10}, TRect{5, 5, 10, 5}}) {
        s.canvas->FillRect(r);
        s.canvas->FrameRect(r);
    }
    EXPECT_EQ(s.Count(clWhite), 40 * 40);
}

TEST(CanvasPixels, LineToLeavesOutTheEndPoint)
{
    struct Case
    {
        TPoint from, to;
        TPoint inside; // a pixel the line must cover
    };
    // The lines run right, left, down, diagonally and at a shallow slope, since the missing end
    // point has to follow the drawing direction: from 12 to 2, pixel 3 is drawn and 2 is not.
    const std::vector<Case> cases = {
        {{2, 2}, {12, 2}, {11, 2}},   {{12, 5}, {2, 5}, {3, 5}},   {{4, 1}, {4, 20}, {4, 19}},
        {{1, 1}, {11, 11}, {10, 10}}, {{20, 3}, {30, 8}, {20, 3}},
    };
    for (const auto& c : cases) {
        Surface s;
        s.canvas->Pen().SetColor(clBlue);
        s.canvas->MoveTo(c.from.X, c.from.Y);
        s.canvas->LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(s.At(c.from.X, c.from.Y), clBlue);
        EXPECT_EQ(s.At(c.inside.X, c.inside.Y), clBlue);
        EXPECT_EQ(s.At(c.to.X, c.to.Y), clWhite) << c.to.X << "," << c.to.Y;
        // The pen position moves to the end point although that pixel is not painted; a following
        // LineTo would start there and paint it.
        EXPECT_EQ(s.canvas->PenPos(), c.to);
    }
    Surface s;
    s.canvas->Pen().SetColor(clBlue);
    s.canvas->MoveTo(0, 0);
    s.canvas->LineTo(10, 0);
    // Pixels 0 to 9 make 10, so the length of a horizontal line equals the difference of its ends.
    EXPECT_EQ(s.Count(clBlue), 10);
}

TEST(CanvasPixels, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    Surface s;
    s.canvas->Pen().SetColor(clBlack);
    s.canvas->Brush().SetColor(clYellow);
    s.canvas->Rectangle(10, 10, 20, 16);
    // The far corner is exclusive, so the outline runs along column 19 and row 15. The fill takes
    // what is inside the outline, from (11, 11) to (18, 14).
    ExpectPixels(s,
                 {{10, 10, clBlack},
                  {19, 10, clBlack},
                  {19, 15, clBlack},
                  {10, 15, clBlack},
                  {20, 12, clWhite},
                  {15, 16, clWhite},
                  {11, 11, clYellow},
                  {18, 14, clYellow}},
                 "rectangle");
    // Swapped corners draw the same rectangle.
    Surface t;
    t.canvas->Pen().SetColor(clBlack);
    t.canvas->Brush().SetColor(clYellow);
    // Comparing whole images proves that the swapped corners shift neither outline nor fill.
    t.canvas->Rectangle(20, 16, 10, 10);
    EXPECT_EQ(s.image, t.image);
}

TEST(CanvasPixels, RectangleWithoutPenIsOnePixelSmaller)
{
    Surface s;
    s.canvas->Pen().SetStyle(psClear);
    s.canvas->Brush().SetColor(clGreen);
    s.canvas->Rectangle(0, 0, 10, 10);
    // Without an outline the fill also gives up the last column and row: pixels 0 to 8 each way, 9
    // * 9 = 81.
    EXPECT_EQ(s.Count(clGreen), 81);
    EXPECT_EQ(s.At(8, 8), clGreen);
    EXPECT_EQ(s.At(9, 9), clWhite);
}

TEST(CanvasPixels, InsideFramePenStaysWithinTheRectangle)
{
    Surface s;
    // A wide pen centred on the edge would spill out of the rectangle; this style moves the whole
    // width inwards.
    s.canvas->Pen().SetStyle(psInsideFrame);
    s.canvas->Pen().SetWidth(3);
    s.canvas->Pen().SetColor(clRed);
    s.canvas->Brush().SetStyle(bsClear);
    s.canvas->Rectangle(10, 10, 20, 20);
    // The pen takes columns 10 to 12 and 17 to 19. Column 13 is the first one inside and stays
    // white because the brush is clear.
    ExpectPixels(s,
                 {{10, 10, clRed},
                  {12, 15, clRed},
                  {13, 15, clWhite},
                  {17, 15, clRed},
                  {19, 19, clRed},
                  {20, 15, clWhite},
                  {9, 15, clWhite},
                  {15, 20, clWhite}},
                 "inside frame");
    // The 10 by 10 box less the open middle of 4 by 4.
    EXPECT_EQ(s.Count(clRed), 100 - 16);
}

TEST(CanvasPixels, FrameRectDrawsOnePixelInsideInTheBrushColour)
{
    Surface s;
    s.canvas->Brush().SetColor(clNavy);
    s.canvas->FrameRect({2, 2, 8, 6});
    // The frame is 6 wide and 4 high: two full rows of 6, plus the 2 pixels left on each side
    // between them.
    EXPECT_EQ(s.Count(clNavy), 2 * 6 + 2 * 2);
    ExpectPixels(s, {{2, 2, clNavy}, {7, 5, clNavy}, {3, 3, clWhite}, {8, 5, clWhite}}, "frame");
    ExpectPixels(s, {{7, 3, clNavy}, {6, 3, clWhite}, {8, 3, clWhite}}, "right edge");
}

TEST(CanvasPixels, FocusRectInvertsAndASecondCallRestores)
{
    Surface s;
    const QImage before = s.image.copy();
    s.canvas->DrawFocusRect({3, 3, 13, 9});
    // The outline is dotted: some of its pixels turn black, but fewer than the two full rows and
    // columns would give. The bounds leave the exact dot pattern open.
    EXPECT_GT(s.Count(clBlack), 10);
    EXPECT_LT(s.Count(clBlack), 2 * 10 + 2 * 6);
    EXPECT_EQ(s.At(8, 6), clWhite); // inside untouched
    // Inverting the same pixels again undoes the first call, so both calls need the same rectangle
    // and an unchanged picture beneath.
    s.canvas->DrawFocusRect({3, 3, 13, 9});
    EXPECT_EQ(s.image, before);
}

TEST(CanvasPixels, XorPenDrawnTwiceRestores)
{
    Surface s;
    s.canvas->Brush().SetColor(clLime);
    s.canvas->FillRect({0, 0, 20, 20});
    const QImage before = s.image.copy();
    s.canvas->Pen().SetMode(pmXor);
    // XOR with white flips every colour bit: lime (0, 255, 0) becomes (255, 0, 255). The line runs
    // on to x 30, past the lime area, so restoring is tested on white too.
    s.canvas->Pen().SetColor(clWhite);
    for (int i = 0; i < 2; ++i) {
        s.canvas->MoveTo(0, 5);
        s.canvas->LineTo(30, 5);
        // The flipped colour is there only after the first pass; the second one has already put
        // the lime back.
        if (i == 0) {
            EXPECT_EQ(s.At(3, 5), RGB(255, 0, 255));
        }
    }
    EXPECT_EQ(s.image, before);
}

TEST(CanvasPixels, EllipseAndPolygonStayInTheirBox)
{
    Surface s;
    s.canvas->Pen().SetColor(clBlack);
    s.canvas->Brush().SetColor(clRed);
    s.canvas->Ellipse(5, 5, 25, 15);
    // The outline touches the left edge at mid height, while x 25 and y 15 lie outside because the
    // far edges are exclusive. The corner of the box is outside the curve.
    ExpectPixels(s, {{15, 10, clRed}, {5, 10, clBlack}, {25, 10, clWhite}, {15, 15, clWhite}, {5, 5, clWhite}},
                 "ellipse");
    Surface t;
    t.canvas->Pen().SetStyle(psClear);
    t.canvas->Brush().SetColor(clBlue);
    t.canvas->Polygon({{0, 0}, {20, 0}, {0, 20}});
    // The slanted side runs along x + y = 20: (2, 2) and (1, 17) lie within it, (15, 15) beyond.
    ExpectPixels(t, {{2, 2, clBlue}, {15, 15, clWhite}, {1, 17, clBlue}}, "polygon");
}

TEST(CanvasPixels, RegionsNormaliseCombineAndClip)
{
    // Corners given in reverse are put in order, so this region equals the one below. Points on
    // the right and bottom edge do not belong to it.
    const TRegion a = CreateRectRgn(10, 10, 0, 0);
    EXPECT_EQ(a, CreateRectRgn(0, 0, 10, 10));
    EXPECT_EQ(a.BoundingBox(), (TRect{0, 0, 10, 10}));
    EXPECT_TRUE(PtInRegion(a, 0, 0));
    EXPECT_TRUE(PtInRegion(a, 9, 9));
    EXPECT_FALSE(PtInRegion(a, 10, 5));
    EXPECT_FALSE(PtInRegion(a, 5, 10));

    struct Case
    {
        int mode;
        int kind;
        TPoint in, out;
    };
    const TRegion b = CreateRectRgn(5, 5, 15, 15);
    // Region a covers 0 to 10 and b covers 5 to 15. Their overlap is a plain rectangle; the union,
    // the difference and the exclusive part need more than one, hence COMPLEXREGION. RGN_COPY
    // takes a alone, so (12, 12), which lies in b, is out.
    const std::vector<Case> cases = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},    {RGN_OR, COMPLEXREGION, {2, 2}, {20, 20}},
        {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}}, {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {7, 7}, {12, 12}},
    };
    for (const auto& c : cases) {
        TRegion dest;
        EXPECT_EQ(CombineRgn(dest, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(PtInRegion(dest, c.in.X, c.in.Y)) << c.mode;
        EXPECT_FALSE(PtInRegion(dest, c.out.X, c.out.Y)) << c.mode;
    }
    TRegion none;
    // Regions that do not meet leave an empty result, reported as NULLREGION and not as an error.
    EXPECT_EQ(CombineRgn(none, a, CreateRectRgn(20, 20, 30, 30), RGN_AND), NULLREGION);
    TRegion self = a;
    EXPECT_EQ(CombineRgn(self, self, b, RGN_OR), COMPLEXREGION); // a source may be the destination
    // This point lies in b alone, so the old content of self was read before the result replaced
    // it, and b was added.
    EXPECT_TRUE(PtInRegion(self, 14, 14));

    const TRegion e = CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(PtInRegion(e, 10, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    // The bottom edge is exclusive, so even the middle of the curve does not reach y 10.
    EXPECT_FALSE(PtInRegion(e, 10, 10));
    const TPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
    // The slanted side follows x + y = 10, which keeps (2, 2) in and (8, 8) out.
    const TRegion p = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(p, 2, 2));
    EXPECT_FALSE(PtInRegion(p, 8, 8));
}

// The pixels of a box as rows of '#' (where `on` holds) and '.'.
template <class On> std::vector<std::string> Picture(const TRect& box, On on)
{
    std::vector<std::string> rows;
    // Rows and columns are read relative to the box, so equal shapes at different places give
    // equal pictures.
    for (int y = box.Top; y < box.Bottom; ++y) {
        std::string row;
        for (int x = box.Left; x < box.Right; ++x)
            row += on(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// True when the picture reads the same mirrored left to right and top to bottom.
bool Symmetric(const std::vector<std::string>& rows)
{
    // Each row must equal its counterpart from the other end and also its own reverse. The middle
    // row of an odd height is compared with itself.
    for (size_t y = 0; y < rows.size(); ++y)
        if (rows[y] != rows[rows.size() - 1 - y] || !std::equal(rows[y].begin(), rows[y].end(), rows[y].rbegin()))
            return false;
    return true;
}

TEST(CanvasPixels, EllipticRegionsAreSymmetricAndFillTheirBox)
{
    struct Case
    {
        TRect box;
        std::vector<std::string> picture; // empty: only symmetric, and reaching every edge of the box
    };
    // Small ellipses are spelled out pixel by pixel. The larger ones and the extremes, 1 by 9, 2
    // by 12 and 39 by 2, are held to the general rules in the loop.
    const std::vector<Case> cases = {
        {{12, 2, 17, 7}, {".###.", "#####", "#####", "#####", ".###."}},
        {{0, 0, 7, 7}, {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}},
        {{3, 4, 9, 7}, {".####.", "######", ".####."}},
        {{0, 0, 20, 10}, {}},
        {{5, 0, 6, 9}, {}},
        {{0, 0, 2, 12}, {}},
        {{1, 1, 40, 3}, {}},
        {{0, 0, 33, 31}, {}},
    };
    for (const auto& c : cases) {
        const TRegion r = CreateEllipticRgn(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom);
        const auto got = Picture(c.box, [&](int x, int y) { return PtInRegion(r, x, y); });
        const std::string where = std::to_string(c.box.Width()) + "x" + std::to_string(c.box.Height());
        if (!c.picture.empty()) {
            EXPECT_EQ(got, c.picture) << where;
        }
        EXPECT_TRUE(Symmetric(got)) << where;
        // The curve must touch all four sides of its box, even when the box is one or two pixels
        // thin.
        EXPECT_EQ(r.BoundingBox(), c.box) << where;
        // The box turned on its side gives the picture turned on its side.
        const TRect side{0, 0, c.box.Height(), c.box.Width()};
        // The turned region starts at 0, 0, so the comparison swaps the axes and adds the box's
        // corner: x in the turned picture is y in the first one.
        const TRegion turned = CreateEllipticRgn(side.Left, side.Top, side.Right, side.Bottom);
        EXPECT_EQ(Picture(side, [&](int x, int y) { return PtInRegion(turned, x, y); }),
                  Picture(side, [&](int x, int y) { return PtInRegion(r, c.box.Left + y, c.box.Top + x); }))
            << where;
    }
}

TEST(CanvasPixels, EllipseOutlinesAreSymmetricAndRingTheirRegion)
{
    struct Case
    {
        TRect box;
        int penWidth;
        std::vector<std::string> outline; // empty: only symmetric
    };
    // The spelled-out rings use a pen of 1. The last row uses a pen of 3, which must also stay
    // within the region of the box.
    const std::vector<Case> cases = {
        {{2, 3, 9, 10}, 1, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {{0, 0, 5, 5}, 1, {".###.", "#...#", "#...#", "#...#", ".###."}},
        {{4, 4, 16, 10}, 1, {}},
        {{0, 0, 21, 17}, 3, {}},
    };
    for (const auto& c : cases) {
        Surface s;
        s.canvas->Pen().SetColor(clBlack);
        s.canvas->Pen().SetWidth(c.penWidth);
        s.canvas->Brush().SetColor(clRed);
        s.canvas->Ellipse(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom);
        const std::string where = std::to_string(c.box.Width()) + "x" + std::to_string(c.box.Height());
        // Black marks the outline alone, since the fill is red and the background white.
        const auto outline = Picture(c.box, [&](int x, int y) { return s.At(x, y) == clBlack; });
        if (!c.outline.empty()) {
            EXPECT_EQ(outline, c.outline) << where;
        }
        EXPECT_TRUE(Symmetric(outline)) << where;
        // Outline and fill together cover exactly the elliptic region of the box.
        const TRegion r = CreateEllipticRgn(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom);
        // With no clip selected, ClipRect is the whole surface, so ink that falls outside the
        // ellipse's box fails the comparison as well.
        EXPECT_EQ(Picture(s.canvas->ClipRect(), [&](int x, int y) { return s.At(x, y) != clWhite; }),
                  Picture(s.canvas->ClipRect(), [&](int x, int y) { return PtInRegion(r, x, y); }))
            << where;
    }
}

TEST(CanvasPixels, SelectedClipLimitsDrawingAndFillRgnPaintsTheRegion)
{
    Surface s;
    TRegion clip = CreateRectRgn(0, 0, 10, 10);
    // Two separate squares of 10 by 10: the fill below reaches 100 pixels in each, 200 in all.
    CombineRgn(clip, clip, CreateRectRgn(20, 20, 30, 30), RGN_OR);
    SelectClipRgn(*s.canvas, &clip);
    s.canvas->Brush().SetColor(clRed);
    s.canvas->FillRect({0, 0, 40, 40});
    EXPECT_EQ(s.Count(clRed), 200);
    TRect box;
    EXPECT_EQ(GetClipBox(*s.canvas, box), COMPLEXREGION);
    // The clip box spans both squares and the gap between them; the returned kind is what reveals
    // that the region is not that rectangle.
    EXPECT_EQ(box, (TRect{0, 0, 30, 30}));
    // Narrows the selected region instead of replacing it: the first square keeps 5 by 5 pixels,
    // the second all 100.
    IntersectClipRect(*s.canvas, 5, 5, 40, 40);
    s.canvas->Brush().SetColor(clBlue);
    s.canvas->FillRect({0, 0, 40, 40});
    EXPECT_EQ(s.Count(clBlue), 25 + 100);
    // Null lifts the clip, which is needed here: the old region has nothing at x 39, the one
    // column left by the exclusion below.
    SelectClipRgn(*s.canvas, nullptr);
    EXPECT_EQ(s.canvas->ClipRect(), (TRect{0, 0, 40, 40}));
    ExcludeClipRect(*s.canvas, 0, 0, 39, 40);
    s.canvas->Brush().SetColor(clYellow);
    s.canvas->FillRect({0, 0, 40, 40});
    // Excluding x 0 to 38 leaves a single column, 40 pixels high.
    EXPECT_EQ(s.Count(clYellow), 40);

    Surface t;
    // The colour is passed in, so no brush has to be set on this canvas first.
    FillRgn(*t.canvas, CreateEllipticRgn(0, 0, 20, 20), clGreen);
    EXPECT_EQ(t.At(10, 10), clGreen);
    EXPECT_EQ(t.At(0, 0), clWhite);
    EXPECT_EQ(t.At(25, 10), clWhite);
}

TEST(CanvasPixels, SystemColoursAndFlagsResolveToPixels)
{
    struct Case
    {
        TColor color;
        TColor pixel;
    };
    // Colours hold blue in the high byte and red in the low one, so 0x800000 is dark blue. The top
    // byte is a flag and never reaches the pixel: 0x02123456 is drawn as 0x123456.
    const std::vector<Case> cases = {
        {clBtnFace, 0xC0C0C0}, {clBtnShadow, 0x808080}, {clBtnHighlight, 0xFFFFFF}, {clWindowText, 0x000000},
        {clWindow, 0xFFFFFF},  {clHighlight, 0x800000}, {0x02123456, 0x123456},     {0x00ABCDEF, 0xABCDEF},
    };
    for (const auto& c : cases) {
        Surface s(4, 4);
        s.canvas->Brush().SetColor(c.color);
        s.canvas->FillRect({0, 0, 4, 4});
        EXPECT_EQ(s.At(1, 1), c.pixel) << std::hex << c.color;
        // PixelColor must agree with what drawing really leaves on the surface.
        EXPECT_EQ(PixelColor(c.color), c.pixel);
    }
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0u);
    EXPECT_EQ(ColorToRGB(0x02123456), 0x02123456u); // only system colours change here
    // An index without a system colour gives black, not an error.
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST(CanvasPixels, BitmapsDrawStretchAndMask)
{
    // The left half becomes red and the right half blue, so the probes can tell shift, scale and
    // transparency apart.
    TBitmap bitmap(4, 2);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect({0, 0, 2, 2});
    bitmap.Canvas().Brush().SetColor(clBlue);
    bitmap.Canvas().FillRect({2, 0, 4, 2});
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 1), clBlue);

    Surface s;
    s.canvas->Draw(10, 10, bitmap);
    ExpectPixels(s, {{10, 10, clRed}, {12, 11, clBlue}, {14, 10, clWhite}, {10, 12, clWhite}}, "draw");
    // Doubling 4 by 2 to 8 by 4 moves the colour boundary from x 2 to x 4, without blending at the
    // seam.
    s.canvas->StretchDraw({0, 20, 8, 24}, bitmap);
    ExpectPixels(s, {{3, 23, clRed}, {4, 20, clBlue}, {7, 23, clBlue}, {8, 20, clWhite}}, "stretch");

    Surface t;
    t.canvas->Brush().SetColor(clGreen);
    t.canvas->FillRect({0, 0, 40, 40});
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clRed);
    // Red pixels are now skipped, so the green beneath shows at x 0 while the blue half is drawn.
    t.canvas->Draw(0, 0, bitmap);
    ExpectPixels(t, {{0, 0, clGreen}, {2, 0, clBlue}}, "transparent");

    TBitmap mask(4, 2); // white: keep the canvas; black: take the bitmap
    mask.Canvas().Brush().SetColor(clBlack);
    mask.Canvas().FillRect({0, 0, 1, 2});
    Surface u;
    // The mask alone decides: the red pixel at (5, 5) is drawn although red is the bitmap's
    // transparent colour, and (6, 5) stays white although the bitmap has red there.
    DrawMasked(*u.canvas, 5, 5, bitmap, mask);
    ExpectPixels(u, {{5, 5, clRed}, {6, 5, clWhite}, {7, 6, clWhite}}, "masked");

    Surface v;
    BitBlt(*v.canvas, 0, 0, 4, 2, bitmap.Canvas(), 0, 0, SRCCOPY);
    // XOR of a picture with its own copy leaves zero in each channel, which is black.
    BitBlt(*v.canvas, 0, 0, 4, 2, bitmap.Canvas(), 0, 0, SRCINVERT);
    EXPECT_EQ(v.At(1, 1), clBlack);
    // The canvas reports 24 colour bits although the image stores 32 per pixel.
    EXPECT_EQ(GetDeviceCaps(*v.canvas, BITSPIXEL), 24);
    EXPECT_EQ(GetDeviceCaps(*v.canvas, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(*v.canvas, LOGPIXELSY), 96);
}

TEST(CanvasPixels, BitmapResizeKeepsOldPixelsAndNewOnesAreWhite)
{
    TBitmap bitmap(2, 2);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect({0, 0, 2, 2});
    // Old content stays at the top left. The added area is white and does not take the red brush
    // that is still selected.
    bitmap.SetSize(4, 3);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 2), clWhite);
    // One zero dimension is enough to make the bitmap empty; its height is still 3.
    bitmap.SetWidth(0);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.Canvas().FillRect({0, 0, 5, 5}); // nothing to draw on, and no harm
}

TEST(CanvasPixels, ThinPenStylesFollowTheirDashPatterns)
{
    struct Case
    {
        TPenStyle style;
        const char* pattern; // first 24 pixels of a horizontal line: x drawn, . left
    };
    // The patterns are built from units of 3 pixels: a dash-dot is 9 on, 6 off, 3 on, 6 off. The
    // periods are 6 or 24 pixels, so 24 pixels show a whole number of repeats.
    const std::vector<Case> cases = {
        {psSolid, "xxxxxxxxxxxxxxxxxxxxxxxx"},       {psDot, "xxx...xxx...xxx...xxx..."},
        {psDash, "xxxxxxxxxxxxxxxxxx......"},        {psDashDot, "xxxxxxxxx......xxx......"},
        {psDashDotDot, "xxxxxxxxx...xxx...xxx..."},  {psClear, "........................"},
        {psInsideFrame, "xxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        Surface s(30, 3);
        s.canvas->Pen().SetStyle(c.style);
        // The pattern starts with the line, so x 0 is its first pixel. Colour and width are left
        // at their defaults, a thin black pen.
        s.canvas->MoveTo(0, 1);
        s.canvas->LineTo(30, 1);
        std::string seen;
        for (int x = 0; x < 24; ++x)
            seen += s.At(x, 1) == clBlack ? 'x' : '.';
        EXPECT_EQ(seen, c.pattern) << c.style;
        // Even a clear pen, which paints nothing, moves the position.
        EXPECT_EQ(s.canvas->PenPos(), (TPoint{30, 1}));
    }
}
