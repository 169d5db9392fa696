/*
 * Keeps a bitmap's pixels in a QImage and draws on them through a canvas made on first use.
 * Resizing and assigning replace the contents of the same image member, so the canvas is kept
 * across both. A width or height of zero means a null image, which is what Empty reports.
 */
#include "platform/gui/bitmap.h"

#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include <QImage>
#include <QPainter>

namespace plat {

struct TBitmap::Impl
{
    QImage image;
    // Declared after image, so it is destroyed before the image it was made for.
    std::unique_ptr<TCanvas> canvas;
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const
{
    return impl_->image.width();
}

int TBitmap::Height() const
{
    return impl_->image.height();
}

void TBitmap::SetWidth(int width)
{
    SetSize(width, Height());
}

void TBitmap::SetHeight(int height)
{
    SetSize(Width(), height);
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes count as zero and so empty the bitmap.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    if (width == 0 || height == 0) {
        impl_->image = QImage();
        return;
    }
    // The old pixels stay at the top left.
    QImage image(width, height, QImage::Format_RGB32);
    // Growing shows white in the new area; shrinking crops at the right and bottom.
    image.fill(Qt::white);
    if (!impl_->image.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, impl_->image);
    }
    impl_->image = image;
}

bool TBitmap::Empty() const
{
    return impl_->image.isNull();
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    // A deep copy, so the two bitmaps share no pixels. The canvas is not taken over; each bitmap
    // has its own.
    impl_->image = source.impl_->image.copy();
    transparent_ = source.transparent_;
    transparentColor_ = source.transparentColor_;
    pixelFormat_ = source.pixelFormat_;
    palette_ = source.palette_;
}

TCanvas& TBitmap::Canvas()
{
    if (!impl_->canvas)
        impl_->canvas = CreateImageCanvas(impl_->image, ScreenAdvanceProvider());
    return *impl_->canvas;
}

QImage& TBitmap::Image()
{
    return impl_->image;
}

const QImage& TBitmap::Image() const
{
    return impl_->image;
}

void DrawMasked(TCanvas& canvas, int x, int y, TBitmap& bitmap, TBitmap& mask)
{
    const QImage& pixels = bitmap.Image();
    const QImage& m = mask.Image();
    const int w = std::min(pixels.width(), m.width()), h = std::min(pixels.height(), m.height());
    // Black mask pixels let the bitmap through and others leave the canvas alone. The alpha byte
    // is masked off, since an opaque black pixel reads as 0xFF000000. Only the area common to both
    // images is visited.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((m.pixel(i, j) & 0xFFFFFFu) == 0) {
                const QRgb c = pixels.pixel(i, j);
                canvas.SetPixel(x + i, y + j, RGB(qRed(c), qGreen(c), qBlue(c)));
            }
}

} // namespace plat
