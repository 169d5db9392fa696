#pragma once
// The window that a viewer paints its document on and that holds the document's form controls and panels. Each
// paint draws into the control's off-screen picture of the clip: first the backdrop (the panel's colour or the
// page's tiled background image), then whatever the paint callback draws on top.
#include "platform/gui/panels.h"

#include <functional>

namespace html {

class TPageViewer;

class TPaintPanel : public plat::TPanel
{
public:
    // viewer: the viewer that made the panel; nullptr for a panel that only holds controls (tests).
    explicit TPaintPanel(plat::TComponent* owner = nullptr, TPageViewer* viewer = nullptr);

    // Called after the backdrop is drawn; the viewer paints its document here.
    plat::TNotifyEvent PaintCallback;
    TPageViewer* Viewer = nullptr;
    // The canvas on the off-screen picture; set only while a paint runs.
    plat::TCanvas* OffscreenCanvas = nullptr;

    // Fills the clip rectangle of canvas with the panel's colour, or tiles the document's background image over
    // it from the view's scroll position.
    void FillBackdrop(plat::TCanvas& canvas);

protected:
    void Paint(plat::TCanvas& canvas) override;
    // The mouse goes to the viewer's panel handlers; a panel without a viewer raises its own events.
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void MouseMove(plat::TShiftState shift, int x, int y) override;
    void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void DblClick(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
};

} // namespace html
