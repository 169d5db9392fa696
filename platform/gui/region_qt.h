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

} // namespace plat
