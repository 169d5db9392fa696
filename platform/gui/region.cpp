#include "platform/gui/region.h"

#include "platform/gui/region_qt.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {

TRegion::TRegion() : impl_(std::make_unique<Impl>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
TRegion& TRegion::operator=(const TRegion& other)
{
    *impl_ = *other.impl_;
    return *this;
}
TRegion::TRegion(TRegion&& other) noexcept : impl_(std::make_unique<Impl>(std::move(*other.impl_))) {}
TRegion& TRegion::operator=(TRegion&& other) noexcept
{
    impl_->region.swap(other.impl_->region);
    return *this;
}

bool TRegion::IsEmpty() const
{
    return impl_->region.isEmpty();
}

int TRegion::Kind() const
{
    const int n = impl_->region.rectCount();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRect TRegion::BoundingBox() const
{
    if (impl_->region.isEmpty())
        return {};
    const QRect b = impl_->region.boundingRect();
    return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

bool TRegion::Contains(TPoint p) const
{
    return impl_->region.contains(QPoint(p.X, p.Y));
}

bool TRegion::Intersects(const TRect& r) const
{
    if (r.IsEmpty())
        return false;
    return impl_->region.intersects(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

std::vector<TRect> TRegion::Rects() const
{
    std::vector<TRect> out;
    for (const QRect& q : impl_->region)
        out.push_back({q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
    return out;
}

void TRegion::Offset(int dx, int dy)
{
    impl_->region.translate(dx, dy);
}

bool operator==(const TRegion& a, const TRegion& b)
{
    return a.impl_->region == b.impl_->region;
}

namespace {

// Swapped corners are put in order, as GDI does for rectangle and ellipse regions; an empty box gives none.
template <class Make> TRegion BoxRegion(int left, int top, int right, int bottom, Make make)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    TRegion r;
    if (right > left && bottom > top)
        r.impl().region = make(QRect(left, top, right - left, bottom - top));
    return r;
}

} // namespace

QRegion EllipseQRegion(const QRect& box)
{
    const int64_t w = box.width(), h = box.height();
    if (w <= 0 || h <= 0)
        return {};
    // A pixel belongs when its centre lies inside the ellipse. In doubled coordinates around the box's centre the
    // centres are dx = 2x + 1 - w and dy = 2y + 1 - h, and the test dx²h² + dy²w² <= w²h² stays in integers, so
    // row y and row h-1-y, column x and column w-1-x always agree.
    std::vector<QRect> bands;
    for (int y = 0; y < h; ++y) {
        const int64_t dy = 2 * y + 1 - h;
        const int64_t room = w * w * (h * h - dy * dy); // the largest dx² h² still inside
        auto dx = static_cast<int64_t>(std::sqrt(static_cast<double>(room) / static_cast<double>(h * h)));
        while (dx > 0 && dx * dx * h * h > room)
            --dx;
        while ((dx + 1) * (dx + 1) * h * h <= room)
            ++dx;
        // Columns with |2x + 1 - w| <= dx. The middle row (two for an even height) spans the whole width and every
        // row keeps its middle pixel (two for an even width), so even a very flat or thin ellipse reaches every
        // edge of its box, whichever way it lies.
        const int64_t first = dy >= -1 && dy <= 1 ? 0 : std::min((w - dx) / 2, (w - 1) / 2);
        const int left = box.left() + static_cast<int>(first);
        const int width = static_cast<int>(w - 2 * first);
        // Rows with the same span make one band.
        if (!bands.empty() && bands.back().left() == left && bands.back().width() == width)
            bands.back().setBottom(bands.back().bottom() + 1);
        else
            bands.emplace_back(left, box.top() + y, width, 1);
    }
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

TRegion CreateRectRgn(int left, int top, int right, int bottom)
{
    return BoxRegion(left, top, right, bottom, [](const QRect& box) { return QRegion(box); });
}

TRegion CreateRectRgnIndirect(const TRect& r)
{
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

TRegion CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return BoxRegion(left, top, right, bottom, EllipseQRegion);
}

TRegion CreatePolygonRgn(const TPoint* points, int count, int fillMode)
{
    TRegion r;
    if (count < 3)
        return r;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].X, points[i].Y);
    r.impl().region = QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return r;
}

int CombineRgn(TRegion& dest, const TRegion& src1, const TRegion& src2, int mode)
{
    const QRegion& a = src1.impl().region;
    const QRegion& b = src2.impl().region;
    QRegion result;
    switch (mode) {
    case RGN_AND:
        result = a.intersected(b);
        break;
    case RGN_OR:
        result = a.united(b);
        break;
    case RGN_XOR:
        result = a.xored(b);
        break;
    case RGN_DIFF:
        result = a.subtracted(b);
        break;
    case RGN_COPY:
        result = a;
        break;
    default:
        return ERROR_REGION;
    }
    dest.impl().region = result;
    return dest.Kind();
}

bool PtInRegion(const TRegion& region, int x, int y)
{
    return region.Contains({x, y});
}

bool RectInRegion(const TRegion& region, const TRect& r)
{
    TRect n = r;
    if (n.Left > n.Right)
        std::swap(n.Left, n.Right);
    if (n.Top > n.Bottom)
        std::swap(n.Top, n.Bottom);
    return region.Intersects(n);
}

int GetRgnBox(const TRegion& region, TRect& box)
{
    box = region.BoundingBox();
    return region.Kind();
}

int OffsetRgn(TRegion& region, int dx, int dy)
{
    region.Offset(dx, dy);
    return region.Kind();
}

} // namespace plat
