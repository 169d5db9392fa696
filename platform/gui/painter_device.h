#pragma once
// Devices that paint through a QPainter (an image, a printer's PDF): aliased painting of what the canvas resolved,
// under the canvas's mapping, clipped in device pixels. For platform/gui only.
#include "platform/gui/canvas_device.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <optional>

namespace plat {

class TPainterDevice : public TCanvasDevice
{
public:
    void SetClip(const TRegion* clip) override;
    void SetMapping(const TMapping& mapping) override;

    void FillRect(const TRect& r, TColor color, TRasterMode mode) override;
    void FillRegion(const TRegion& region, TColor color) override;
    // Each point a logical pixel, so a mapping widens it as it does a one-unit pen.
    void SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode) override;
    void StrokePolyline(const std::vector<TPoint>& points, bool closed, const TStroke& pen) override;
    void Ellipse(const TRect& box, const TStroke& pen, const TFill& brush) override;
    void Polygon(const std::vector<TPoint>& points, int fillMode, const TStroke& pen, const TFill& brush) override;
    void DrawGlyphs(const TGlyphRun& run) override;
    void Blit(const TRect& dest, TCanvasDevice& source, const TRect& src, unsigned rop) override;
    void BlitTransparent(const TRect& dest, TCanvasDevice& source, const TRect& src, TColor transparent) override;

    // The pixels a device holds, for blits from it; nullptr for a device without readable pixels.
    virtual const QImage* SourceImage() const { return nullptr; }

protected:
    // A painter on the device for one drawing call, and its end.
    virtual QPainter* BeginPainting() = 0;
    virtual void EndPainting() = 0;
    // False where XOR and NOT cannot reach the pixels (paper): those draw as plain copies.
    virtual bool HasRasterOps() const { return true; }

    bool Mapped() const { return mapped_; }
    const QTransform& Transform() const { return transform_; }
    const std::optional<QRegion>& Clip() const { return clip_; }
    QPainter::CompositionMode CompositionOf(TRasterMode mode) const;

    // One drawing call: the painter set up with the clip (device pixels) and, unless `mapped` is false, the mapping.
    class Painting
    {
    public:
        explicit Painting(TPainterDevice& device, bool mapped = true);
        ~Painting();
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;
        explicit operator bool() const { return painter_ != nullptr; }
        QPainter* operator->() const { return painter_; }
        QPainter& operator*() const { return *painter_; }

    private:
        TPainterDevice& device_;
        QPainter* painter_;
    };

private:
    // A region in logical units as device pixels, inside the clip.
    QRegion ToDevice(const QRegion& region) const;
    void FillDeviceRegion(QPainter& p, const QRegion& region, TColor color, TRasterMode mode);

    std::optional<QRegion> clip_;
    QTransform transform_;
    bool mapped_ = false;
};

} // namespace plat
