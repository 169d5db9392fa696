/*
 * Maps each rectangle's edges to whole pixels, drops those left without area and merges the rest
 * into one QRegion. The result is written only at the end.
 */
#include "platform/gui/region_data.h"

#include "platform/gui/region_qt.h"

#include <cmath>

namespace plat {

bool ExtCreateRegion(const XFORM* transform, const std::vector<TRect>& rects, TRegion& result)
{
    const XFORM identity;
    const XFORM& t = transform ? *transform : identity;
    // Checked before anything is written, so a refused transform leaves result as it was.
    if (t.eM12 != 0 || t.eM21 != 0)
        return false;
    auto mapX = [&](int x) { return static_cast<int>(std::lround(x * double(t.eM11) + t.eDx)); };
    auto mapY = [&](int y) { return static_cast<int>(std::lround(y * double(t.eM22) + t.eDy)); };
    // Pairwise unions, so that n rectangles cost n log n rather than n squared.
    std::vector<QRegion> parts;
    parts.reserve(rects.size());
    for (const TRect& r : rects) {
        int left = mapX(r.Left), right = mapX(r.Right), top = mapY(r.Top), bottom = mapY(r.Bottom);
        // A negative scale swaps the edges: with eM11 = -1, 2..5 maps to -2..-5 and is put back in
        // order as -5..-2.
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        if (left < right && top < bottom)
            parts.emplace_back(QRect(left, top, right - left, bottom - top));
    }
    // Each round halves the list, carrying an odd last part over: 5 parts become 3, then 2, then
    // 1.
    while (parts.size() > 1) {
        std::vector<QRegion> merged;
        merged.reserve((parts.size() + 1) / 2);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            merged.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2)
            merged.push_back(std::move(parts.back()));
        parts = std::move(merged);
    }
    result.impl().region = parts.empty() ? QRegion() : parts.front();
    return true;
}

} // namespace plat
