#include "platform/gui/screen_metrics.h"

#include "platform/gui/qt_canvas.h"

namespace plat {
namespace {

// Measures only: every drawing call goes nowhere.
class NullDevice : public TCanvasDevice
{
public:
    TRect Bounds() const override { return {}; }
    void SetClip(const TRegion*) override {}
    void FillRect(const TRect&, TColor, TRasterMode) override {}
    void FillRegion(const TRegion&, TColor) override {}
    void SetPixels(const std::vector<TPoint>&, TColor, TRasterMode) override {}
    void StrokePolyline(const std::vector<TPoint>&, bool, const TStroke&) override {}
    void Ellipse(const TRect&, const TStroke&, const TFill&) override {}
    void Polygon(const std::vector<TPoint>&, int, const TStroke&, const TFill&) override {}
    void DrawGlyphs(const TGlyphRun&) override {}
    void Blit(const TRect&, TCanvasDevice&, const TRect&, unsigned) override {}
    void BlitTransparent(const TRect&, TCanvasDevice&, const TRect&, TColor) override {}
    TColor Pixel(int, int) const override { return 0; }
    void SetPixel(int, int, TColor) override {}
};

std::shared_ptr<TAdvanceProvider>& Current()
{
    static std::shared_ptr<TAdvanceProvider> provider;
    return provider;
}

} // namespace

std::shared_ptr<TAdvanceProvider> ScreenAdvanceProvider()
{
    auto& current = Current();
    if (!current)
        current = QtAdvanceProvider();
    return current;
}

std::shared_ptr<TAdvanceProvider> SetScreenAdvanceProvider(std::shared_ptr<TAdvanceProvider> provider)
{
    auto previous = ScreenAdvanceProvider();
    Current() = std::move(provider);
    return previous;
}

TTextMetric ScreenTextMetrics(const TFont& font)
{
    return ScreenAdvanceProvider()->Realize(font)->Metrics();
}

std::unique_ptr<TCanvas> CreateScreenCanvas()
{
    return std::make_unique<TCanvas>(std::make_unique<NullDevice>(), ScreenAdvanceProvider());
}

} // namespace plat
