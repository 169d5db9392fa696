/*
 * Renders panels into images and checks single pixels for background, border and bevel, together
 * with the client area and the inherited colour. The panels sit in a shown host window and are
 * changed between pictures, so each check also proves that a later property change takes effect.
 */
#include "control_recorder.h"

#include "platform/gui/panels.h"

#include <QImage>
#include <gtest/gtest.h>

using testing_support::ShownHost;

namespace {

// grab() paints the widget during the call, so a changed property shows without a pass of the
// event loop.
QImage Picture(plat::TWinControl& c)
{
    return c.Widget()->grab().toImage();
}

} // namespace

TEST(Panel, PaintsOpaqueInItsColourWithTheSingleBorderAsFrame)
{
    ShownHost host;
    plat::TPanel panel;
    panel.SetParent(&host.control);
    panel.SetBevelOuter(plat::bvNone);
    panel.SetBounds(10, 10, 40, 30);
    panel.SetColor(0x0000FF); // $00BBGGRR: red
    QImage plain = Picture(panel);
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(plain.pixelColor(20, 15), QColor(255, 0, 0));
    panel.SetBorderStyle(plat::bsSingle);
    QImage framed = Picture(panel);
    EXPECT_EQ(framed.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(framed.pixelColor(39, 29), QColor(0, 0, 0));
    EXPECT_EQ(framed.pixelColor(1, 1), QColor(255, 0, 0));
    // The frame takes one pixel on each side: 40 - 2 = 38.
    EXPECT_EQ(panel.ClientWidth(), 38);
    panel.SetBorderStyle(plat::bsNone);
    EXPECT_EQ(Picture(panel).pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(Panel, LoweredBevelShadesTopLeftAndKeepsClientChildrenInside)
{
    ShownHost host;
    plat::TPanel frame;
    frame.SetParent(&host.control);
    frame.SetBevelOuter(plat::bvLowered);
    frame.SetBevelWidth(2);
    frame.SetBounds(0, 0, 60, 40);
    plat::TPanel inner;
    // The alignment is set while there is no parent yet, so it has to take effect when SetParent
    // follows.
    inner.SetAlign(plat::alClient);
    inner.SetParent(&frame);
    // The bevel takes 2 pixels on each side, leaving 60 - 4 = 56 by 40 - 4 = 36.
    EXPECT_EQ(inner.BoundsRect(), plat::Bounds(2, 2, 56, 36));
    QImage p = Picture(frame);
    EXPECT_EQ(p.pixelColor(1, 10), QColor(128, 128, 128));  // shadow
    EXPECT_EQ(p.pixelColor(59, 10), QColor(255, 255, 255)); // highlight
    frame.SetBevelOuter(plat::bvNone);
    EXPECT_EQ(inner.BoundsRect(), plat::Bounds(0, 0, 60, 40));
}

TEST(Panel, ParentColourFollowsTheParentUntilAColourIsSet)
{
    ShownHost host;
    plat::TPanel viewer, paintPanel;
    viewer.SetParent(&host.control);
    viewer.SetBounds(0, 0, 50, 50);
    paintPanel.SetParent(&viewer);
    paintPanel.SetBevelOuter(plat::bvNone);
    paintPanel.SetBounds(1, 1, 40, 40);
    paintPanel.SetParentColor(true);
    viewer.SetColor(0x00FFFF); // yellow, as a page background would set it
    EXPECT_EQ(paintPanel.Color(), 0x00FFFFu);
    EXPECT_EQ(Picture(paintPanel).pixelColor(5, 5), QColor(255, 255, 0));
    // A colour of its own ends the following, so the red given to the viewer next must not reach
    // this panel.
    paintPanel.SetColor(plat::clWhite);
    viewer.SetColor(0x0000FF);
    EXPECT_FALSE(paintPanel.ParentColor());
    EXPECT_EQ(Picture(paintPanel).pixelColor(5, 5), QColor(255, 255, 255));
}
