#pragma once
// The class library's graphic: what an image cache or a picture holder keeps without knowing whether it is a
// still bitmap or an animated image.
namespace plat {

class TGraphic
{
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
};

// How a bitmap's pixels were given: a device bitmap in the screen's own format, or a device-independent one of a
// bit count. Pixels are held at 24 bits whatever the format; the format tells how the bitmap reads out as a
// device-independent bitmap and whether its colours come from its colour table.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
enum TBitmapHandleType { bmDIB, bmDDB };

} // namespace plat
