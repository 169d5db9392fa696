// The canvas's mapping: logical units scale to device pixels, fonts keep their size in logical units, and clip
// regions stay in device pixels.
#include "platform/gui/qt_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// A white image with a canvas drawing on it. The image is declared first, so it exists before the
// canvas is made and outlives it on destruction.
struct Surface
{
    QImage image;
    std::unique_ptr<TCanvas> canvas;
    Surface(int w, int h) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        canvas = CreateImageCanvas(image);
    }
    // Device pixels, read from the image itself.
    bool Inked(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
    // The smallest rectangle around all dark pixels, grown one pixel at a time; it stays empty
    // when nothing was drawn. QRect's right and bottom are inclusive, one less than the exclusive
    // edges of a TRect.
    QRect InkBox() const
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Inked(x, y))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }
};

// Scales both axes by viewport / window, so 96 and 192 double everything. The mode comes first
// because GDI ignores extents set while MM_TEXT is in force.
void MapAnisotropic(TCanvas& dc, int window, int viewport)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, window, window, nullptr);
    SetViewportExtEx(dc, viewport, viewport, nullptr);
}

} // namespace

TEST(CanvasMapping, LogicalPointsMapToDevicePixelsAndBack)
{
    struct Case
    {
        const char* what;
        int mode, windowExt, viewportExt, orgX, orgY;
        TPoint logical, device;
    };
    // Device = (logical - origin) * viewport / window. For 10 that is 10 * 600 / 96 = 62.5,
    // rounded to 63; with the origin at -160, 0 becomes 160 * 6.25 = 1000. MM_TEXT drops the scale
    // but still subtracts the origin: 15 - 5 = 10.
    const std::vector<Case> cases = {
        {"screen pixels on a 600 dpi page", MM_ANISOTROPIC, 96, 600, 0, 0, {96, 48}, {600, 300}},
        {"halves round away from zero", MM_ANISOTROPIC, 96, 600, 0, 0, {10, -10}, {63, -63}},
        {"window origin comes out at the device's 0", MM_ANISOTROPIC, 96, 600, 0, -160, {0, -160}, {0, 0}},
        {"below a moved origin", MM_ANISOTROPIC, 96, 600, 0, -160, {0, 0}, {0, 1000}},
        {"MM_TEXT ignores the extents", MM_TEXT, 96, 600, 5, 0, {15, 7}, {10, 7}},
    };
    for (const Case& c : cases) {
        Surface s(10, 10);
        SetMapMode(*s.canvas, c.mode);
        // The call reports success even in MM_TEXT, where the extents have no effect.
        EXPECT_EQ(SetWindowExtEx(*s.canvas, c.windowExt, c.windowExt, nullptr), true) << c.what;
        SetViewportExtEx(*s.canvas, c.viewportExt, c.viewportExt, nullptr);
        SetWindowOrgEx(*s.canvas, c.orgX, c.orgY, nullptr);
        TPoint p = c.logical;
        LPtoDP(*s.canvas, &p, 1);
        EXPECT_EQ(p, c.device) << c.what;
        // The way back rounds as well: 63 * 96 / 600 = 10.08 returns to 10, so these points
        // survive the round trip.
        DPtoLP(*s.canvas, &p, 1);
        EXPECT_EQ(p, c.logical) << c.what;
    }
}

TEST(CanvasMapping, ZeroExtentIsRefusedAndMmTextResetsTheScale)
{
    Surface s(10, 10);
    MapAnisotropic(*s.canvas, 1, 2);
    // A refused call must leave the old extents in force: 3 still maps to 6 below.
    EXPECT_FALSE(SetWindowExtEx(*s.canvas, 0, 5, nullptr));
    TPoint p{3, 3};
    LPtoDP(*s.canvas, &p, 1);
    EXPECT_EQ(p, (TPoint{6, 6}));
    // SetMapMode returns the mode it replaces. Back in MM_TEXT the factor of 2 no longer applies,
    // and 3 maps to 3.
    EXPECT_EQ(SetMapMode(*s.canvas, MM_TEXT), MM_ANISOTROPIC);
    p = {3, 3};
    LPtoDP(*s.canvas, &p, 1);
    EXPECT_EQ(p, (TPoint{3, 3}));
}

TEST(CanvasMapping, ShapesScaleWhileTheClipRegionStaysInDevicePixels)
{
    Surface s(200, 200);
    MapAnisotropic(*s.canvas, 96, 192);
    s.canvas->Brush().SetColor(clBlack);
    s.canvas->FillRect({10, 10, 20, 20});
    // Logical 10 to 20 becomes device 20 to 40 with the far edge left out, so the last inked pixel
    // is 39.
    EXPECT_EQ(s.InkBox(), QRect(QPoint(20, 20), QPoint(39, 39)));

    // A region of device pixels: only the device's x below 50 is drawn, whatever the mapping.
    s.image.fill(Qt::white);
    TRegion clip = CreateRectRgn(0, 0, 50, 200);
    SelectClipRgn(*s.canvas, &clip);
    // This maps to x 40 to 80 and y 100 to 120; the region then cuts x at 50, which leaves columns
    // 40 to 49.
    s.canvas->FillRect({20, 50, 40, 60});
    EXPECT_EQ(s.InkBox(), QRect(QPoint(40, 100), QPoint(49, 119)));
    // The clip box reads in logical units.
    EXPECT_EQ(s.canvas->ClipRect(), (TRect{0, 0, 25, 100}));

    // Rectangles given to clip calls are logical, as GDI's are.
    s.image.fill(Qt::white);
    SelectClipRgn(*s.canvas, nullptr);
    IntersectClipRect(*s.canvas, 0, 0, 10, 10);
    // The fill would cover the whole surface, so the ink box shows the clip alone: 10 logical
    // units are 20 device pixels.
    s.canvas->FillRect({0, 0, 100, 100});
    EXPECT_EQ(s.InkBox(), QRect(QPoint(0, 0), QPoint(19, 19)));
}

TEST(CanvasMapping, FontsKeepTheirSizeInLogicalUnits)
{
    Surface plain(400, 120), mapped(400, 120);
    MapAnisotropic(*mapped.canvas, 96, 192);
    for (Surface* s : {&plain, &mapped}) {
        s->canvas->Font().SetName("Arial");
        // A negative height asks for the character height without internal leading, as in GDI.
        s->canvas->Font().SetHeight(-20);
        s->canvas->Font().SetColor(clBlack);
        // With a clear brush no background is painted behind the text, so the ink box holds glyphs
        // alone.
        s->canvas->Brush().SetStyle(bsClear);
    }
    // Measured in logical units, the text is as wide under the mapping as without it.
    EXPECT_EQ(mapped.canvas->TextWidth("HHHH"), plain.canvas->TextWidth("HHHH"));
    EXPECT_EQ(mapped.canvas->TextHeight("H"), plain.canvas->TextHeight("H"));

    plain.canvas->TextOut(10, 10, "HHHH");
    mapped.canvas->TextOut(10, 10, "HHHH");
    const QRect a = plain.InkBox(), b = mapped.InkBox();
    ASSERT_FALSE(a.isEmpty());
    // Glyphs are drawn at the doubled size, not enlarged pixel by pixel, so their edges may be off
    // by a pixel or two from an exact doubling.
    EXPECT_NEAR(b.left(), 2 * a.left(), 2);
    EXPECT_NEAR(b.top(), 2 * a.top(), 2);
    EXPECT_NEAR(b.width(), 2 * a.width(), 3);
    EXPECT_NEAR(b.height(), 2 * a.height(), 3);
}
