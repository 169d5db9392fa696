#include "html/view/paint_panel.h"

#include "html/doc/section_list.h"
#include "html/view/page_viewer.h"
#include "platform/core/exceptions.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_device.h"

namespace html {

namespace {

// The bitmap at (x, y): copied, or through its mask in three transfers (the bitmap inverted in, the mask cutting
// the shape, the bitmap painted over the cut).
void DrawTile(plat::TCanvas& canvas, int x, int y, plat::TBitmap& bitmap, plat::TBitmap* mask)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    if (!mask) {
        plat::BitBlt(canvas, x, y, w, h, bitmap.Canvas(), 0, 0, plat::SRCCOPY);
        return;
    }
    plat::BitBlt(canvas, x, y, w, h, bitmap.Canvas(), 0, 0, plat::SRCINVERT);
    plat::BitBlt(canvas, x, y, w, h, mask->Canvas(), 0, 0, plat::SRCAND);
    plat::BitBlt(canvas, x, y, w, h, bitmap.Canvas(), 0, 0, plat::SRCPAINT);
}

} // namespace

TPaintPanel::TPaintPanel(plat::TComponent* owner, TPageViewer* viewer) : plat::TPanel(owner), Viewer(viewer)
{
    SetBevelOuter(plat::bvNone);
    SetBevelInner(plat::bvNone);
    // The backdrop covers every paint; the system never erases the panel.
    SetEraseBackground(false);
}

void TPaintPanel::Paint(plat::TCanvas& canvas)
{
    if (Viewer && Viewer->InLayout)
        return;
    if (Viewer)
        Viewer->RefreshBorderFrame();
    canvas.SetFont(Font());
    canvas.Brush().SetColor(Color());
    // The layer hands over a canvas on the panel's off-screen picture, already clipped to what needs painting.
    struct Detach
    {
        plat::TCanvas*& c;
        ~Detach() { c = nullptr; }
    } detach{OffscreenCanvas};
    OffscreenCanvas = &canvas;
    FillBackdrop(canvas);
    if (PaintCallback)
        PaintCallback(this);
}

void TPaintPanel::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    if (Viewer)
        Viewer->PanelMouseDown(this, button, shift, x, y);
    else
        plat::TPanel::MouseDown(button, shift, x, y);
}

void TPaintPanel::MouseMove(plat::TShiftState shift, int x, int y)
{
    if (Viewer)
        Viewer->PanelMouseMove(this, shift, x, y);
    else
        plat::TPanel::MouseMove(shift, x, y);
}

void TPaintPanel::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    if (Viewer)
        Viewer->PanelMouseUp(this, button, shift, x, y);
    else
        plat::TPanel::MouseUp(button, shift, x, y);
}

void TPaintPanel::DblClick(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    if (Viewer && button == plat::mbLeft)
        Viewer->PanelDblClick(shift, x, y);
    else
        plat::TPanel::DblClick(button, shift, x, y);
}

void TPaintPanel::FillBackdrop(plat::TCanvas& canvas)
{
    const plat::TRect r = canvas.ClipRect();
    const plat::TBrush savedBrush = canvas.Brush();
    struct Restore
    {
        plat::TCanvas& c;
        const plat::TBrush& b;
        ~Restore() { c.SetBrush(b); }
    } restore{canvas, savedBrush};
    canvas.Brush().SetColor(Color() | 0x02000000);
    canvas.Brush().SetStyle(plat::bsSolid);

    TSectionList* document = Viewer ? &Viewer->Document() : nullptr;
    plat::TBitmap* bitmap = document && document->ShowImages && !document->Printing ? document->BackgroundBitmap
                                                                                     : nullptr;
    // A picture without pixels cannot be tiled; the brush fills.
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) {
        canvas.FillRect(r);
        return;
    }
    plat::TBitmap* mask = document->BackgroundMask;
    try {
        const int w = bitmap->Width(), h = bitmap->Height();
        const int hx = Viewer->HorzPos(), vy = Viewer->VertPos();
        int x0 = -(hx % w);
        while (x0 < r.Left)
            x0 += w;
        int y0 = -(vy % h);
        while (y0 < r.Top)
            y0 += h;
        // One tile drawn from the picture and copied within the canvas wherever a whole one fits.
        const bool reference = y0 + h <= r.Bottom && (x0 + w <= r.Right || (x0 == r.Left && w >= r.Right - r.Left));
        if (mask)
            canvas.FillRect(r);
        if (reference)
            DrawTile(canvas, x0, y0, *bitmap, mask);
        int y = y0 - h;
        do {
            int x = x0 - w;
            do {
                if (reference)
                    plat::BitBlt(canvas, x, y, w, h, canvas, x0, y0, plat::SRCCOPY);
                else
                    DrawTile(canvas, x, y, *bitmap, mask);
                x += w;
            } while (x < r.Right);
            y += h;
        } while (y < r.Bottom);
    } catch (const plat::Exception&) {
        canvas.FillRect(r);
    }
}

} // namespace html
