#pragma once
// GDI regions as values: rectangles (corners normalised), ellipses and polygons, combined with the set operations.
#include "platform/core/geometry.h"

#include <memory>
#include <vector>

namespace plat {

// CombineRgn results.
inline constexpr int ERROR_REGION = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

class TRegion
{
public:
    TRegion();
    ~TRegion();
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);
    TRegion(TRegion&& other) noexcept;
    TRegion& operator=(TRegion&& other) noexcept;

    bool IsEmpty() const;
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Kind() const;
    TRect BoundingBox() const;
    bool Contains(TPoint p) const;
    bool Intersects(const TRect& r) const;
    // The region as disjoint rectangles.
    std::vector<TRect> Rects() const;
    void Offset(int dx, int dy);
    friend bool operator==(const TRegion& a, const TRegion& b);

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

TRegion CreateRectRgn(int left, int top, int right, int bottom);
TRegion CreateRectRgnIndirect(const TRect& r);
// The ellipse inscribed in the box, right and bottom edge excluded.
TRegion CreateEllipticRgn(int left, int top, int right, int bottom);
TRegion CreatePolygonRgn(const TPoint* points, int count, int fillMode);
// dest := src1 op src2 (src2 unused by RGN_COPY); dest may be one of the sources. Returns the kind of dest.
int CombineRgn(TRegion& dest, const TRegion& src1, const TRegion& src2, int mode);
bool PtInRegion(const TRegion& region, int x, int y);
bool RectInRegion(const TRegion& region, const TRect& r);
int GetRgnBox(const TRegion& region, TRect& box);
int OffsetRgn(TRegion& region, int dx, int dy);

} // namespace plat
