/*
 * Checks that screen text is measured by the Qt provider unless a scope has put a substitute in
 * its place, and that a screen canvas measures without painting.
 */
#include "platform/gui/fixed_advances.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(ScreenMetrics, MeasuresWithTheQtProviderByDefault)
{
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    const TTextMetric tm = ScreenTextMetrics(font);
    // 12 points at 96 dpi make an em of 16 pixels.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
    EXPECT_EQ(tm.tmHeight, QtAdvanceProvider()->Realize(font)->Metrics().tmHeight);
    auto canvas = CreateScreenCanvas();
    canvas->SetFont(font);
    EXPECT_GT(canvas->TextWidth("Hello"), 0);
    canvas->FillRect({0, 0, 10, 10}); // draws nowhere
    EXPECT_EQ(canvas->ClipRect(), (TRect{}));
}

TEST(ScreenMetrics, ASubstituteProviderServesUntilItsScopeEnds)
{
    TFont font;
    font.SetSize(30);
    const int qtHeight = ScreenTextMetrics(font).tmHeight;
    {
        TFixedMetrics m;
        m.Ascent = 7;
        m.Descent = 2;
        TScreenProviderScope scope(std::make_shared<TFixedAdvanceProvider>(m));
        // Ascent plus descent, 7 + 2, although the font asks for 30 points.
        EXPECT_EQ(ScreenTextMetrics(font).tmHeight, 9);
        auto canvas = CreateScreenCanvas();
        EXPECT_EQ(canvas->TextWidth("abc"), 24);
    }
    EXPECT_EQ(ScreenTextMetrics(font).tmHeight, qtHeight);
}
