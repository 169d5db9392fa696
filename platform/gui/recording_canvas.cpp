/*
 * Turns every drawing request into a TDrawCall appended to one list, so a test can read back what
 * was painted and in which order. The device holds the current clip as state, and Add stamps it
 * into each new record, so SetClip affects only the calls that follow it. The canvas gives the
 * device to its base class and keeps a plain pointer to it for reading the list.
 */
#include "platform/gui/recording_canvas.h"

namespace plat {

// The reference points into calls_ and dies when the vector next grows, so callers fill it in at
// once and never keep it.
TDrawCall& TRecordingDevice::Add(TDrawKind kind)
{
    TDrawCall& call = calls_.emplace_back();
    call.Kind = kind;
    call.Clip = clip_;
    call.Clipped = clipped_;
    return call;
}

void TRecordingDevice::SetClip(const TRegion* clip)
{
    // clipped_ tells "no clip" from a clip that is empty, since both leave an empty box. A complex
    // region is reduced to its bounding box.
    clipped_ = clip != nullptr;
    clip_ = clip ? clip->BoundingBox() : TRect{};
}

void TRecordingDevice::FillRect(const TRect& r, TColor color, TRasterMode mode)
{
    TDrawCall& c = Add(TDrawKind::FillRect);
    c.Rect = r;
    c.Color = color;
    c.Mode = mode;
}

void TRecordingDevice::FillRegion(const TRegion& region, TColor color)
{
    TDrawCall& c = Add(TDrawKind::FillRegion);
    c.Rect = region.BoundingBox();
    c.Color = color;
}

void TRecordingDevice::SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode)
{
    TDrawCall& c = Add(TDrawKind::Pixels);
    c.Points = points;
    c.Color = color;
    c.Mode = mode;
}

void TRecordingDevice::StrokePolyline(const std::vector<TPoint>& points, bool, const TStroke& pen)
{
    TDrawCall& c = Add(TDrawKind::Polyline);
    c.Points = points;
    c.Color = pen.Color;
    c.Mode = pen.Mode;
}

void TRecordingDevice::Ellipse(const TRect& box, const TStroke& pen, const TFill& brush)
{
    TDrawCall& c = Add(TDrawKind::Ellipse);
    c.Rect = box;
    // A record has room for one colour. Here the pen wins when it is on; Polygon prefers the
    // brush, so a red pen with a blue brush records red here and blue there.
    c.Color = pen.On ? pen.Color : brush.Color;
}

void TRecordingDevice::Polygon(const std::vector<TPoint>& points, int, const TStroke& pen, const TFill& brush)
{
    TDrawCall& c = Add(TDrawKind::Polygon);
    c.Points = points;
    c.Color = brush.On ? brush.Color : pen.Color;
}

void TRecordingDevice::DrawGlyphs(const TGlyphRun& run)
{
    TDrawCall& c = Add(TDrawKind::Text);
    c.Text = std::string(run.Bytes);
    c.X = run.X.empty() ? 0 : run.X.front();
    c.Baseline = run.Baseline;
    c.GlyphX = run.X;
    c.Color = run.Color;
    // Without a realised font Rect keeps its default. With x 10, baseline 20, ascent 12, descent 3
    // and width 30 it becomes 10, 8, 40, 23.
    if (run.Font)
        c.Rect = {c.X, run.Baseline - run.Font->Metrics().tmAscent, c.X + run.Width,
                  run.Baseline + run.Font->Metrics().tmDescent};
    if (run.SourceFont)
    {
        c.FontName = run.SourceFont->Name();
        c.FontHeight = run.SourceFont->Height();
        c.FontStyle = run.SourceFont->Style();
    }
}

void TRecordingDevice::Blit(const TRect& dest, TCanvasDevice&, const TRect&, unsigned)
{
    // Source, source rectangle and raster operation are not kept, and BlitTransparent records the
    // same kind.
    Add(TDrawKind::Blit).Rect = dest;
}

void TRecordingDevice::BlitTransparent(const TRect& dest, TCanvasDevice&, const TRect&, TColor)
{
    Add(TDrawKind::Blit).Rect = dest;
}

void TRecordingDevice::SetPixel(int x, int y, TColor color)
{
    TDrawCall& c = Add(TDrawKind::SetPixel);
    c.Points = {{x, y}};
    c.Color = color;
}

TRecordingCanvas::TRecordingCanvas(std::shared_ptr<TFixedAdvanceProvider> provider)
    : TCanvas(std::make_unique<TRecordingDevice>(), provider),
      recorder_(static_cast<TRecordingDevice*>(&Device())), fixed_(provider)
{
}

std::vector<TDrawCall> TRecordingCanvas::TextCalls()
{
    // Copies, so the result stays valid while more calls are recorded.
    std::vector<TDrawCall> out;
    for (const auto& c : recorder_->Calls())
        if (c.Kind == TDrawKind::Text)
            out.push_back(c);
    return out;
}

} // namespace plat
