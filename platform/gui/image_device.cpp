// Drawing on a QImage with aliased painting, so that every shape lands on the pixels the canvas computed.
#include "platform/gui/qt_canvas.h"
#include "platform/gui/qt_font.h"
#include "platform/gui/region_qt.h"
#include "platform/gui/screen_metrics.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPolygon>

#include <optional>

namespace plat {
namespace {

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TColor FromQRgb(QRgb rgb)
{
    return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

QPainter::CompositionMode CompositionOf(TRasterMode mode)
{
    switch (mode) {
    case TRasterMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case TRasterMode::Not:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

class ImageDevice : public TCanvasDevice
{
public:
    explicit ImageDevice(QImage& image) : image_(image) {}

    QImage& Image() { return image_; }

    TRect Bounds() const override { return {0, 0, image_.width(), image_.height()}; }

    void SetClip(const TRegion* clip) override
    {
        if (clip)
            clip_ = ToQRegion(*clip);
        else
            clip_.reset();
    }

    void FillRect(const TRect& r, TColor color, TRasterMode mode) override
    {
        if (r.IsEmpty() || image_.isNull())
            return;
        QPainter p(&image_);
        Prepare(p);
        p.setCompositionMode(CompositionOf(mode));
        p.fillRect(ToQRect(r), ToQColor(color));
    }

    void FillRegion(const TRegion& region, TColor color) override
    {
        if (region.IsEmpty() || image_.isNull())
            return;
        QPainter p(&image_);
        QRegion r = ToQRegion(region);
        if (clip_)
            r = r.intersected(*clip_);
        p.setClipRegion(r);
        p.fillRect(r.boundingRect(), ToQColor(color));
    }

    void SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode) override
    {
        const QRgb rgb = ToQColor(color).rgb();
        for (const TPoint& pt : points) {
            if (pt.X < 0 || pt.Y < 0 || pt.X >= image_.width() || pt.Y >= image_.height())
                continue;
            if (clip_ && !clip_->contains(QPoint(pt.X, pt.Y)))
                continue;
            const QRgb old = image_.pixel(pt.X, pt.Y);
            QRgb now = rgb;
            if (mode == TRasterMode::Xor)
                now = 0xFF000000u | ((old ^ rgb) & 0xFFFFFFu);
            else if (mode == TRasterMode::Not)
                now = 0xFF000000u | (~old & 0xFFFFFFu);
            image_.setPixel(pt.X, pt.Y, now);
        }
    }

    void StrokePolyline(const std::vector<TPoint>& points, bool closed, const TStroke& pen) override
    {
        if (!pen.On || points.size() < 2 || image_.isNull())
            return;
        QPainter p(&image_);
        Prepare(p);
        p.setCompositionMode(CompositionOf(pen.Mode));
        p.setPen(QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygon polygon;
        for (const TPoint& pt : points)
            polygon << QPoint(pt.X, pt.Y);
        if (closed)
            p.drawPolygon(polygon);
        else
            p.drawPolyline(polygon);
    }

    void Ellipse(const TRect& box, const TStroke& pen, const TFill& brush) override
    {
        if (box.IsEmpty() || image_.isNull())
            return;
        // The same pixels as the elliptic region of the box: the outline is the ring between it and the region
        // of the box shrunk by the pen width.
        const QRegion outer = EllipseQRegion(ToQRect(box));
        const int w = pen.On ? pen.Width : 0;
        QRegion inner;
        if (box.Width() > 2 * w && box.Height() > 2 * w)
            inner = EllipseQRegion(QRect(box.Left + w, box.Top + w, box.Width() - 2 * w, box.Height() - 2 * w));
        QPainter p(&image_);
        auto fill = [&](const QRegion& region, TColor color, TRasterMode mode) {
            QRegion r = clip_ ? region.intersected(*clip_) : region;
            if (r.isEmpty())
                return;
            p.setClipRegion(r);
            p.setCompositionMode(CompositionOf(mode));
            p.fillRect(r.boundingRect(), ToQColor(color));
        };
        if (brush.On)
            fill(pen.On ? inner : outer, brush.Color, TRasterMode::Copy);
        if (pen.On)
            fill(outer.subtracted(inner), pen.Color, pen.Mode);
    }

    void Polygon(const std::vector<TPoint>& points, int fillMode, const TStroke& pen, const TFill& brush) override
    {
        if (points.size() < 2 || image_.isNull())
            return;
        QPainter p(&image_);
        Prepare(p);
        SetPenAndBrush(p, pen, brush);
        QPolygon polygon;
        for (const TPoint& pt : points)
            polygon << QPoint(pt.X, pt.Y);
        p.drawPolygon(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }

    void DrawGlyphs(const TGlyphRun& run) override
    {
        if (image_.isNull() || run.Chars.empty())
            return;
        QPainter p(&image_);
        Prepare(p);
        const QColor color = ToQColor(run.Color);
        if (const QFont* font = QtFontOf(*run.Font)) {
            // Glyphs the font has go out as one run at the computed positions; characters it lacks are drawn one
            // by one with Qt's fall-back faces, at their positions too.
            const QRawFont* raw = QtRawFontOf(*run.Font);
            QList<quint32> indexes;
            if (raw) {
                const QString s = QString::fromUcs4(run.Chars.data(), static_cast<qsizetype>(run.Chars.size()));
                indexes = raw->glyphIndexesForString(s);
                // Characters outside the basic plane would come as two UTF-16 units; draw those one by one.
                if (indexes.size() != static_cast<qsizetype>(run.Chars.size()))
                    indexes.clear();
            }
            QList<quint32> glyphs;
            QList<QPointF> positions;
            glyphs.reserve(static_cast<qsizetype>(run.Chars.size()));
            positions.reserve(static_cast<qsizetype>(run.Chars.size()));
            p.setFont(*font);
            p.setPen(color);
            for (size_t i = 0; i < run.Chars.size(); ++i) {
                const char32_t c = run.Chars[i];
                if (c < 0x20)
                    continue;
                if (!indexes.isEmpty() && indexes[static_cast<qsizetype>(i)] != 0) {
                    glyphs.push_back(indexes[static_cast<qsizetype>(i)]);
                    positions.push_back(QPointF(run.X[i], run.Baseline));
                } else
                    p.drawText(QPoint(run.X[i], run.Baseline), QString::fromUcs4(&c, 1));
            }
            if (!glyphs.isEmpty()) {
                QGlyphRun glyphRun;
                glyphRun.setRawFont(*raw);
                glyphRun.setGlyphIndexes(glyphs);
                glyphRun.setPositions(positions);
                p.drawGlyphRun(QPointF(0, 0), glyphRun);
            }
        } else {
            // A font without glyphs (the fixed provider): a bar per character shows where it stands.
            const int top = run.Baseline - std::max(1, run.Font->Metrics().tmAscent / 2);
            for (size_t i = 0; i < run.Chars.size(); ++i) {
                const int right = i + 1 < run.X.size() ? run.X[i + 1] : run.X.front() + run.Width;
                if (right - run.X[i] > 1 && run.Chars[i] > 0x20)
                    p.fillRect(QRect(run.X[i], top, right - run.X[i] - 1, run.Baseline - top), color);
            }
        }
        const int left = run.X.front();
        const int thickness = run.Font->LineThickness();
        if (run.Underline)
            p.fillRect(QRect(left, run.Baseline + run.Font->UnderlineOffset(), run.Width, thickness), color);
        if (run.StrikeOut)
            p.fillRect(QRect(left, run.Baseline + run.Font->StrikeOutOffset(), run.Width, thickness), color);
    }

    void Blit(const TRect& dest, TCanvasDevice& source, const TRect& src, unsigned rop) override
    {
        if (dest.IsEmpty() || image_.isNull())
            return;
        QPainter p(&image_);
        Prepare(p);
        if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
            if (rop == DSTINVERT)
                p.setCompositionMode(QPainter::RasterOp_NotDestination);
            p.fillRect(ToQRect(dest), rop == BLACKNESS ? Qt::black : Qt::white);
            return;
        }
        auto* from = dynamic_cast<ImageDevice*>(&source);
        if (!from || src.IsEmpty() || from->image_.isNull())
            return;
        QImage part = from->image_.copy(ToQRect(src));
        if (part.size() != QSize(dest.Width(), dest.Height()))
            part = part.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        switch (rop) {
        case SRCAND:
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            break;
        case SRCPAINT:
            p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            break;
        case SRCINVERT:
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            break;
        case NOTSRCCOPY:
            p.setCompositionMode(QPainter::RasterOp_NotSource);
            break;
        default:
            p.setCompositionMode(QPainter::CompositionMode_Source);
            break;
        }
        p.drawImage(QPoint(dest.Left, dest.Top), part);
    }

    void BlitTransparent(const TRect& dest, TCanvasDevice& source, const TRect& src, TColor transparent) override
    {
        auto* from = dynamic_cast<ImageDevice*>(&source);
        if (!from || dest.IsEmpty() || src.IsEmpty() || image_.isNull() || from->image_.isNull())
            return;
        QImage part = from->image_.copy(ToQRect(src)).convertToFormat(QImage::Format_ARGB32);
        if (part.size() != QSize(dest.Width(), dest.Height()))
            part = part.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFFu;
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                if ((line[x] & 0xFFFFFFu) == key)
                    line[x] = 0;
        }
        QPainter p(&image_);
        Prepare(p);
        p.drawImage(QPoint(dest.Left, dest.Top), part);
    }

    TColor Pixel(int x, int y) const override
    {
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

private:
    void Prepare(QPainter& p) const
    {
        p.setRenderHint(QPainter::Antialiasing, false);
        if (clip_)
            p.setClipRegion(*clip_);
    }

    static void SetPenAndBrush(QPainter& p, const TStroke& pen, const TFill& brush)
    {
        if (pen.On) {
            p.setCompositionMode(CompositionOf(pen.Mode));
            p.setPen(QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else
            p.setPen(Qt::NoPen);
        if (brush.On)
            p.setBrush(ToQColor(brush.Color));
        else
            p.setBrush(Qt::NoBrush);
    }

    QImage& image_;
    std::optional<QRegion> clip_;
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
