/*
 * Turns canvas drawing calls into QPainter calls. SetClip and SetMapping only store state; each
 * drawing call then opens a Painting, which gets a painter from the derived device, applies the
 * stored clip and mapping, and ends the painting when it goes out of scope. Most calls draw in
 * logical units and let the painter's transform map them. FillRegion and Ellipse instead map their
 * regions to device pixels first and paint without a transform. Blits read the pixels of another
 * painter device through SourceImage.
 */
#include "platform/gui/painter_device.h"

#include "platform/gui/qt_canvas.h"
#include "platform/gui/qt_font.h"
#include "platform/gui/region_qt.h"

#include <QGlyphRun>
#include <QPolygon>

#include <algorithm>

namespace plat {
namespace {

// Passes a size rather than a corner, since QRect's own right() is left + width - 1.
QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

QPolygon ToQPolygon(const std::vector<TPoint>& points)
{
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& pt : points)
        polygon << QPoint(pt.X, pt.Y);
    return polygon;
}

} // namespace

// BeginPainting may give no painter, so callers test the object before drawing. Pass mapped as
// false when the coordinates are device pixels already.
TPainterDevice::Painting::Painting(TPainterDevice& device, bool mapped)
    : device_(device), painter_(device.BeginPainting())
{
    if (!painter_)
        return;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    // The clip is set in device pixels, before the mapping applies to what is drawn.
    painter_->resetTransform();
    // The clip is set or switched off explicitly, so that none left on the painter stays in force.
    if (device_.clip_)
        painter_->setClipRegion(*device_.clip_);
    else
        painter_->setClipping(false);
    if (mapped && device_.mapped_)
        painter_->setTransform(device_.transform_);
}

// Ends only what was begun: without a painter there is no EndPainting call.
TPainterDevice::Painting::~Painting()
{
    if (painter_)
        device_.EndPainting();
}

// Keeps its own copy, which holds for later drawing calls until replaced. nullptr lifts the clip,
// while an empty region is still a clip.
void TPainterDevice::SetClip(const TRegion* clip)
{
    if (clip)
        clip_ = ToQRegion(*clip);
    else
        clip_.reset();
}

// Device x is (x - WindowOrgX) * sx + ViewportOrgX, multiplied out into scale and offset. With
// window extent 100 and origin 10, viewport extent 200 and origin 5, sx is 2 and the offset 5 - 20
// = -15, so x = 10 lands on 5. The window extents must not be zero.
void TPainterDevice::SetMapping(const TMapping& m)
{
    mapped_ = !m.IsIdentity();
    const double sx = static_cast<double>(m.ViewportExtX) / m.WindowExtX;
    const double sy = static_cast<double>(m.ViewportExtY) / m.WindowExtY;
    transform_ = QTransform(sx, 0, 0, sy, m.ViewportOrgX - m.WindowOrgX * sx, m.ViewportOrgY - m.WindowOrgY * sy);
}

// Not inverts what is there, whatever the colour drawn with. Other modes, and every mode on a
// device without raster operations, give plain source-over painting.
QPainter::CompositionMode TPainterDevice::CompositionOf(TRasterMode mode) const
{
    if (HasRasterOps())
        switch (mode) {
        case TRasterMode::Xor:
            return QPainter::RasterOp_SourceXorDestination;
        case TRasterMode::Not:
            return QPainter::RasterOp_NotDestination;
        default:
            break;
        }
    return QPainter::CompositionMode_SourceOver;
}

// The clip is cut in here because FillDeviceRegion replaces the painter's clip with the region it
// fills.
QRegion TPainterDevice::ToDevice(const QRegion& region) const
{
    QRegion r = mapped_ ? transform_.map(region) : region;
    return clip_ ? r.intersected(*clip_) : r;
}

// Shapes the fill through the clip: one rectangle over the bounds, of which only the region's
// pixels are touched, each once, which matters for Xor. The painter must have no transform and the
// region must come from ToDevice. The region stays set as the painter's clip afterwards.
void TPainterDevice::FillDeviceRegion(QPainter& p, const QRegion& region, TColor color, TRasterMode mode)
{
    if (region.isEmpty())
        return;
    p.setClipRegion(region);
    p.setCompositionMode(CompositionOf(mode));
    p.fillRect(region.boundingRect(), ToQColor(color));
}

void TPainterDevice::FillRect(const TRect& r, TColor color, TRasterMode mode)
{
    if (r.IsEmpty())
        return;
    Painting p(*this);
    if (!p)
        return;
    p->setCompositionMode(CompositionOf(mode));
    p->fillRect(ToQRect(r), ToQColor(color));
}

void TPainterDevice::FillRegion(const TRegion& region, TColor color)
{
    if (region.IsEmpty())
        return;
    const QRegion r = ToDevice(ToQRegion(region));
    // Unmapped, because r is in device pixels already. With a scale of 2, a second mapping would
    // move x = 10 from 20 on to 40.
    Painting p(*this, false);
    if (p)
        FillDeviceRegion(*p, r, color, TRasterMode::Copy);
}

// Points are painted one after another, so under a working Xor a point listed twice ends up as it
// was.
void TPainterDevice::SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode)
{
    if (points.empty())
        return;
    Painting p(*this);
    if (!p)
        return;
    p->setCompositionMode(CompositionOf(mode));
    const QColor c = ToQColor(color);
    for (const TPoint& pt : points)
        p->fillRect(QRect(pt.X, pt.Y, 1, 1), c);
}

// Fewer than two points draw nothing. When closed, drawPolygon adds the edge from the last point
// back to the first. The pen width is in logical units and scales with the mapping, except 0,
// which Qt draws one pixel wide at any scale.
void TPainterDevice::StrokePolyline(const std::vector<TPoint>& points, bool closed, const TStroke& pen)
{
    if (!pen.On || points.size() < 2)
        return;
    Painting p(*this);
    if (!p)
        return;
    p->setCompositionMode(CompositionOf(pen.Mode));
    p->setPen(QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (closed)
        p->drawPolygon(ToQPolygon(points));
    else
        p->drawPolyline(ToQPolygon(points));
}

void TPainterDevice::Ellipse(const TRect& box, const TStroke& pen, const TFill& brush)
{
    if (box.IsEmpty())
        return;
    // The same pixels as the elliptic region of the box: the outline is the ring between it and the region of the
    // box shrunk by the pen width.
    const QRegion outer = EllipseQRegion(ToQRect(box));
    const int w = pen.On ? pen.Width : 0;
    QRegion inner;
    // For a box of 10 by 8 and a pen of 1, inner is 8 by 6, set in by 1 on each side. With a pen
    // of 4, the height of 8 is not more than 2 * 4, so inner stays empty and the outline covers
    // the whole ellipse.
    if (box.Width() > 2 * w && box.Height() > 2 * w)
        inner = EllipseQRegion(QRect(box.Left + w, box.Top + w, box.Width() - 2 * w, box.Height() - 2 * w));
    Painting p(*this, false);
    if (!p)
        return;
    // With the pen on, only the inside is filled. Fill and ring do not overlap, so an Xor pen
    // combines with what was there before the call, not with the brush colour.
    if (brush.On)
        FillDeviceRegion(*p, ToDevice(pen.On ? inner : outer), brush.Color, TRasterMode::Copy);
    if (pen.On)
        FillDeviceRegion(*p, ToDevice(outer.subtracted(inner)), pen.Color, pen.Mode);
}

void TPainterDevice::Polygon(const std::vector<TPoint>& points, int fillMode, const TStroke& pen, const TFill& brush)
{
    if (points.size() < 2)
        return;
    Painting p(*this);
    if (!p)
        return;
    if (pen.On) {
        p->setCompositionMode(CompositionOf(pen.Mode));
        p->setPen(QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else
        p->setPen(Qt::NoPen);
    if (brush.On)
        p->setBrush(ToQColor(brush.Color));
    else
        p->setBrush(Qt::NoBrush);
    // The fill mode matters where the outline crosses itself: the middle of a five-pointed star
    // drawn in one stroke is filled with WINDING and left open otherwise.
    p->drawPolygon(ToQPolygon(points), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

// Needs one entry in run.X for each character. Positions come from the caller, so no text layout
// happens here, and a font without a QFont gets bars instead of glyphs.
void TPainterDevice::DrawGlyphs(const TGlyphRun& run)
{
    if (run.Chars.empty())
        return;
    Painting p(*this);
    if (!p)
        return;
    const QColor color = ToQColor(run.Color);
    if (const QFont* font = QtFontOf(*run.Font)) {
        // Glyphs the font has go out as one run at the computed positions; characters it lacks are drawn one by one
        // with Qt's fall-back faces, at their positions too. Under a mapping the glyphs scale with it, so a font
        // keeps its size in logical units.
        const QRawFont* raw = QtRawFontOf(*run.Font);
        QList<quint32> indexes;
        if (raw) {
            const QString s = QString::fromUcs4(run.Chars.data(), static_cast<qsizetype>(run.Chars.size()));
            // Index i is used for character i below, so the two counts have to agree. An empty
            // list sends every character to drawText.
            indexes = raw->glyphIndexesForString(s);
            // Characters outside the basic plane would come as two UTF-16 units; draw those one by one.
            if (indexes.size() != static_cast<qsizetype>(run.Chars.size()))
                indexes.clear();
        }
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(static_cast<qsizetype>(run.Chars.size()));
        positions.reserve(static_cast<qsizetype>(run.Chars.size()));
        p->setFont(*font);
        p->setPen(color);
        for (size_t i = 0; i < run.Chars.size(); ++i) {
            const char32_t c = run.Chars[i];
            // Control characters draw nothing. They keep their place in run.X, so the characters
            // after them do not shift.
            if (c < 0x20)
                continue;
            // Glyph 0 is the font's missing-glyph box, so such a character goes to drawText.
            if (!indexes.isEmpty() && indexes[static_cast<qsizetype>(i)] != 0) {
                glyphs.push_back(indexes[static_cast<qsizetype>(i)]);
                positions.push_back(QPointF(run.X[i], run.Baseline));
            } else
                p->drawText(QPoint(run.X[i], run.Baseline), QString::fromUcs4(&c, 1));
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun glyphRun;
            glyphRun.setRawFont(*raw);
            glyphRun.setGlyphIndexes(glyphs);
            glyphRun.setPositions(positions);
            // The origin is zero because the positions already hold the full coordinates.
            p->drawGlyphRun(QPointF(0, 0), glyphRun);
        }
    } else {
        // A font without glyphs (the fixed provider): a bar per character shows where it stands.
        const int top = run.Baseline - std::max(1, run.Font->Metrics().tmAscent / 2);
        for (size_t i = 0; i < run.Chars.size(); ++i) {
            // A bar ends one unit before the next character, and the last one is measured from the
            // run's width. With X of 5 and 12 and a width of 14, the ends are 12 and 19, so both
            // bars are 6 wide. Spaces leave a gap.
            const int right = i + 1 < run.X.size() ? run.X[i + 1] : run.X.front() + run.Width;
            if (right - run.X[i] > 1 && run.Chars[i] > 0x20)
                p->fillRect(QRect(run.X[i], top, right - run.X[i] - 1, run.Baseline - top), color);
        }
    }
    // The lines run unbroken from the first character over the full width, spaces included.
    const int left = run.X.front();
    const int thickness = run.Font->LineThickness();
    if (run.Underline)
        p->fillRect(QRect(left, run.Baseline + run.Font->UnderlineOffset(), run.Width, thickness), color);
    if (run.StrikeOut)
        p->fillRect(QRect(left, run.Baseline + run.Font->StrikeOutOffset(), run.Width, thickness), color);
}

void TPainterDevice::Blit(const TRect& dest, TCanvasDevice& source, const TRect& src, unsigned rop)
{
    if (dest.IsEmpty())
        return;
    // These three need no source pixels, so they work whatever the source device is.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
        Painting p(*this);
        if (!p)
            return;
        if (rop == DSTINVERT)
            p->setCompositionMode(CompositionOf(TRasterMode::Not));
        p->fillRect(ToQRect(dest), rop == BLACKNESS ? Qt::black : Qt::white);
        return;
    }
    auto* from = dynamic_cast<TPainterDevice*>(&source);
    // A source that is no painter device, or has no readable pixels, leaves the destination
    // untouched.
    const QImage* image = from ? from->SourceImage() : nullptr;
    if (!image || src.IsEmpty() || image->isNull())
        return;
    // Copied out first: the source may be this device.
    QImage part = image->copy(ToQRect(src));
    if (part.size() != QSize(dest.Width(), dest.Height()))
        part = part.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    Painting p(*this);
    if (!p)
        return;
    // A plain copy replaces the destination pixels. It also serves for operations not listed
    // below, and for all that reach this point on a device without raster operations.
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    if (HasRasterOps())
        switch (rop) {
        case SRCAND:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case SRCPAINT:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case SRCINVERT:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case NOTSRCCOPY:
            mode = QPainter::RasterOp_NotSource;
            break;
        default:
            break;
        }
    p->setCompositionMode(mode);
    p->drawImage(QPoint(dest.Left, dest.Top), part);
}

void TPainterDevice::BlitTransparent(const TRect& dest, TCanvasDevice& source, const TRect& src, TColor transparent)
{
    auto* from = dynamic_cast<TPainterDevice*>(&source);
    const QImage* image = from ? from->SourceImage() : nullptr;
    if (!image || dest.IsEmpty() || src.IsEmpty() || image->isNull())
        return;
    // The copy leaves the source as it was. The conversion gives four bytes per pixel, as the QRgb
    // cast below needs, and an alpha channel to clear.
    QImage part = image->copy(ToQRect(src)).convertToFormat(QImage::Format_ARGB32);
    // Scaled before the key is looked for, and without smoothing: blended edge colours would no
    // longer equal the key and would show as a fringe.
    if (part.size() != QSize(dest.Width(), dest.Height()))
        part = part.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Alpha is masked off on both sides, so only red, green and blue count: pixel 0xFF00FF00
    // matches key 0x00FF00. A match becomes 0, whose alpha is 0 as well.
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFFu;
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key)
                line[x] = 0;
    }
    Painting p(*this);
    if (p)
        p->drawImage(QPoint(dest.Left, dest.Top), part);
}

} // namespace plat
