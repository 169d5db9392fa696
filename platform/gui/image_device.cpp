// Drawing on a QImage with aliased painting, so that every shape lands on the pixels the canvas computed.
#include "platform/gui/painter_device.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <optional>

namespace plat {
namespace {

// A TColor has red in its low byte, a QRgb has blue there, so the channels are repacked and alpha
// is dropped: 0xFFFF8000 (red 255, green 128) becomes 0x000080FF.
TColor FromQRgb(QRgb rgb)
{
    return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

// Holds the image by reference, so the caller's image must outlive the device and the canvas built
// on it.
class ImageDevice : public TPainterDevice
{
public:
    explicit ImageDevice(QImage& image) : image_(image) {}

    TRect Bounds() const override { return {0, 0, image_.width(), image_.height()}; }
    const QImage* SourceImage() const override { return &image_; }

    void SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode) override
    {
        // With a mapping in force the base class takes over, since a point's coordinates are then
        // not pixel positions in the image.
        if (Mapped()) {
            TPainterDevice::SetPixels(points, color, mode);
            return;
        }
        // Unmapped, one pixel each, written straight into the image.
        const QRgb rgb = ToQColor(color).rgb();
        const std::optional<QRegion>& clip = Clip();
        for (const TPoint& pt : points) {
            if (pt.X < 0 || pt.Y < 0 || pt.X >= image_.width() || pt.Y >= image_.height())
                continue;
            if (clip && !clip->contains(QPoint(pt.X, pt.Y)))
                continue;
            const QRgb old = image_.pixel(pt.X, pt.Y);
            QRgb now = rgb;
            // Both modes work on the 24 colour bits and set alpha to opaque again. Xor of white on
            // red 0xFFFF0000 gives 0xFF00FFFF, and the same point a second time brings the red
            // back.
            if (mode == TRasterMode::Xor)
                now = 0xFF000000u | ((old ^ rgb) & 0xFFFFFFu);
            else if (mode == TRasterMode::Not)
                now = 0xFF000000u | (~old & 0xFFFFFFu);
            image_.setPixel(pt.X, pt.Y, now);
        }
    }

    TColor Pixel(int x, int y) const override
    {
        // A point outside the image reads as 0, which is black, and SetPixel ignores it.
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
            return 0;
        return FromQRgb(image_.pixel(x, y));
    }

    void SetPixel(int x, int y, TColor color) override
    {
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
            return;
        image_.setPixel(x, y, ToQColor(color).rgb());
    }

    int BitsPerPixel() const override { return image_.depth() == 1 ? 1 : 24; }

protected:
    QPainter* BeginPainting() override
    {
        if (image_.isNull())
            return nullptr;
        // The painter lives only from here to EndPainting; destroying it there ends the painting
        // on the image, and the next BeginPainting starts with a fresh painter state.
        painter_.emplace(&image_);
        return &*painter_;
    }
    void EndPainting() override { painter_.reset(); }

private:
    QImage& image_;
    std::optional<QPainter> painter_;
};

} // namespace

QColor ToQColor(TColor color)
{
    const TColor c = PixelColor(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::unique_ptr<TCanvasDevice> CreateImageDevice(QImage& image)
{
    return std::make_unique<ImageDevice>(image);
}

std::unique_ptr<TCanvas> CreateImageCanvas(QImage& image, std::shared_ptr<TAdvanceProvider> provider)
{
    if (!provider)
        provider = QtAdvanceProvider();
    return std::make_unique<TCanvas>(CreateImageDevice(image), std::move(provider));
}

} // namespace plat
