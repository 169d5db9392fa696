#pragma once
// The QRegion behind a TRegion, for the Qt side of the layer.
#include "platform/gui/region.h"

#include <QRegion>

namespace plat {

struct TRegion::Impl
{
    QRegion region;
};

inline const QRegion& ToQRegion(const TRegion& r)
{
    return r.impl().region;
}

// The pixels of the ellipse inscribed in a box, mirror-symmetric within it as GDI's are (Qt's own elliptic regions
// come from a polygon and lean to one side). An empty box gives none.
QRegion EllipseQRegion(const QRect& box);

} // namespace plat
