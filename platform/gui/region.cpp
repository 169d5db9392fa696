#include "platform/gui/region.h"

#include "platform/gui/region_qt.h"

#include <QPolygon>

#include <algorithm>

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
TRegion BoxRegion(int left, int top, int right, int bottom, QRegion::RegionType type)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    TRegion r;
    if (right > left && bottom > top)
        r.impl().region = QRegion(left, top, right - left, bottom - top, type);
    return r;
}

} // namespace

TRegion CreateRectRgn(int left, int top, int right, int bottom)
{
    return BoxRegion(left, top, right, bottom, QRegion::Rectangle);
}

TRegion CreateRectRgnIndirect(const TRect& r)
{
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

TRegion CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return BoxRegion(left, top, right, bottom, QRegion::Ellipse);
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
