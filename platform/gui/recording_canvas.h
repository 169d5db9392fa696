#pragma once
// A canvas that records what it is asked to draw, for tests that check layout and painting without pixels.
#include "platform/gui/canvas.h"
#include "platform/gui/fixed_advances.h"

#include <string>
#include <vector>

namespace plat {

enum class TDrawKind { FillRect, FillRegion, Pixels, Polyline, Ellipse, Polygon, Text, Blit, SetPixel };

struct TDrawCall
{
    TDrawKind Kind = TDrawKind::FillRect;
    TRect Rect;                 // FillRect, Ellipse, Blit destination; region and text bounding box
    std::vector<TPoint> Points; // Pixels, Polyline, Polygon
    TColor Color = 0;           // fill, pen or text colour (24-bit)
    TRasterMode Mode = TRasterMode::Copy;
    // Text: the bytes of the call, the left x and the baseline, and the x of every glyph.
    std::string Text;
    int X = 0;
    int Baseline = 0;
    std::vector<int> GlyphX;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle = 0;
    // The clip box in force (empty when none).
    TRect Clip;
    bool Clipped = false;
};

class TRecordingDevice : public TCanvasDevice
{
public:
    explicit TRecordingDevice(TRect bounds = {0, 0, 10000, 10000}) : bounds_(bounds) {}
    std::vector<TDrawCall>& Calls() { return calls_; }

    TRect Bounds() const override { return bounds_; }
    void SetClip(const TRegion* clip) override;
    void FillRect(const TRect& r, TColor color, TRasterMode mode) override;
    void FillRegion(const TRegion& region, TColor color) override;
    void SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode) override;
    void StrokePolyline(const std::vector<TPoint>& points, bool closed, const TStroke& pen) override;
    void Ellipse(const TRect& box, const TStroke& pen, const TFill& brush) override;
    void Polygon(const std::vector<TPoint>& points, int fillMode, const TStroke& pen, const TFill& brush) override;
    void DrawGlyphs(const TGlyphRun& run) override;
    void Blit(const TRect& dest, TCanvasDevice& source, const TRect& src, unsigned rop) override;
    void BlitTransparent(const TRect& dest, TCanvasDevice& source, const TRect& src, TColor transparent) override;
    TColor Pixel(int, int) const override { return 0; }
    void SetPixel(int x, int y, TColor color) override;


private:
    TDrawCall& Add(TDrawKind kind);
    TRect bounds_;
    TRect clip_;
    bool clipped_ = false;
    std::vector<TDrawCall> calls_;
};

// The fixed provider with a recording device: what layout tests draw on.
class TRecordingCanvas : public TCanvas
{
public:
    explicit TRecordingCanvas(std::shared_ptr<TFixedAdvanceProvider> provider =
                                  std::make_shared<TFixedAdvanceProvider>());
    std::vector<TDrawCall>& Calls() { return recorder_->Calls(); }
    // Only the text calls, in order.
    std::vector<TDrawCall> TextCalls();
    TFixedAdvanceProvider& Fixed() { return *fixed_; }

private:
    TRecordingDevice* recorder_;
    std::shared_ptr<TFixedAdvanceProvider> fixed_;
};

} // namespace plat
