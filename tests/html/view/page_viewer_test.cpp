// The viewer control: its parts and defaults, the scroll bars after a layout, moving the view, the reading
// position and painting onto the paint panel, on documents built from probe sections.
#include "html/doc/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/shared_graphics.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/cursors.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/panels.h"
#include "platform/gui/screen_metrics.h"
#include "platform/gui/scrollbars.h"

#include "gui/control_recorder.h"
#include "html/doc/root_sections.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// A viewer on a shown window, measuring with the fixed provider.
struct ShownViewer
{
    // The viewer gets its parent before its bounds, so it is already on the host window when it
    // takes its size.
    explicit ShownViewer(int width = 300, int height = 200)
    {
        viewer.SetParent(&host.control);
        viewer.SetBounds(0, 0, width, height);
    }
    // Sections of the given heights, each width wide, laid out by the viewer.
    void Load(const std::vector<int32_t>& heights, int32_t width = 100)
    {
        // The new document has to be prepared before sections are added to it. Sections are never
        // cleared from the list below, so Load is meant to be called once for each fixture; after
        // a second call the indexes would still begin with the first set.
        viewer.PrepareNewDocument();
        for (int32_t h : heights) {
            auto section = std::make_unique<zel_test::RootProbe>(&viewer.Document(), "s");
            section->Height = h;
            section->Width = width;
            section->Positions = 1;
            // The plain pointer is noted before the move hands the section to the document, which
            // owns it from then on.
            sections.push_back(section.get());
            viewer.Document().AddSection(std::move(section));
        }
        viewer.LayoutDocument();
    }
    // The order of these members matters. The provider comes first so that it is in force when the
    // viewer is built, and since members are destroyed in reverse, the viewer goes before its host
    // and the provider.
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    testing_support::QtPumpRecorder pump;
    testing_support::ShownHost host;
    TPageViewer viewer;
    // Pointers to the probes in document order, not owned here, for tests that change a height or
    // read what a layout left behind.
    std::vector<zel_test::RootProbe*> sections;
};

// Writes bounds as "left,top widthxheight", the form used in the panel column of the bar table.
std::string BoundsText(const plat::TWinControl& c)
{
    return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " + std::to_string(c.Width()) + "x" +
           std::to_string(c.Height());
}

} // namespace

TEST(PageViewer, MakesItsPartsWithTheirDefaults)
{
    // In force before the viewer is made, so that its measurements do not depend on the fonts of
    // the machine.
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    TPageViewer v;
    EXPECT_EQ(v.Width(), 150);
    EXPECT_EQ(v.Height(), 150);
    EXPECT_EQ(v.ScrollBarWidth, 16);
    EXPECT_EQ(v.ScrollBars(), ssBoth);
    EXPECT_EQ(v.BorderStyle(), pbFocused);
    EXPECT_EQ(v.ViewerOptions(), voPrintTableBackground | voPrintMonochromeBlack);
    EXPECT_EQ(v.MarginHeight, 5);
    EXPECT_EQ(v.MarginWidth, 10);
    EXPECT_EQ(v.CharSet, 1);
    EXPECT_EQ(v.PrintMarginLeft, 2.0);
    EXPECT_EQ(v.ImageCacheCount(), 5);
    EXPECT_EQ(v.Color(), plat::clBtnFace | 0x02000000) << "the document's background, with the flag";
    // The border panel lies below the paint panel, which the bars cover at the edges.
    ASSERT_EQ(v.ControlCount(), 4);
    EXPECT_EQ(v.Controls(0), &v.BorderPanel());
    EXPECT_EQ(v.Controls(1), &v.PaintPanel());
    EXPECT_EQ(v.Controls(2), &v.VScrollBar());
    EXPECT_EQ(v.Controls(3), &v.HScrollBar());
    EXPECT_EQ(v.BorderPanel().Align(), plat::alClient);
    EXPECT_TRUE(v.PaintPanel().ParentColor());
    EXPECT_EQ(v.VScrollBar().SmallChange(), 16);
    EXPECT_EQ(v.HScrollBar().SmallChange(), 15);
    // Both bars start hidden although the style allows both; it takes a layout to show one.
    EXPECT_FALSE(v.VScrollBar().Visible());
    EXPECT_FALSE(v.HScrollBar().Visible());
    EXPECT_FALSE(v.VScrollBar().TabStop());
    EXPECT_EQ(v.Document().PaintPanel, &v.PaintPanel());
    EXPECT_TRUE(v.Document().ShowImages);
    EXPECT_EQ(v.Document().ImageCache, nullptr) << "the cache is made with the first document";
}

TEST(PageViewer, OwnsItsImageCacheOnlyUntilAnotherIsShared)
{
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    // Declared outside the inner block so that it outlives the viewer and can be examined
    // afterwards.
    auto shared = std::make_unique<TStringBitmapList>();
    {
        TPageViewer v;
        v.SetImageCacheCount(3);
        // This call makes the cache, and the count set before it must carry over as its maximum
        // age of 3.
        v.PrepareNewDocument();
        ASSERT_NE(v.Document().ImageCache, nullptr);
        EXPECT_TRUE(v.OwnsImageCache);
        EXPECT_EQ(v.Document().ImageCache->MaxAge, 3);
        EXPECT_TRUE(v.Document().ImageCache->Sorted());
        // Sharing replaces the viewer's own cache and gives up ownership, so the viewer must not
        // free what it now uses.
        v.ShareImageCache(shared.get());
        EXPECT_FALSE(v.OwnsImageCache);
        v.PrepareNewDocument();
        EXPECT_EQ(v.Document().ImageCache, shared.get()) << "a shared cache is kept for the next document";
        // This entry is looked for after the viewer is gone, which shows that the cache was
        // neither freed nor emptied.
        shared->Add("kept");
    }
    // The viewer has gone and left the giver's cache alone.
    EXPECT_EQ(shared->Count(), 1);
}

TEST(PageViewer, ArrangesTheBarsForItsScrollStyleDocumentAndBorder)
{
    // Viewer 300 x 200, bars 16 thick; short 100 high, tall 1000 high, wide 7000 wide (6000 at most).
    struct Case
    {
        TScrollStyle bars;
        int32_t height, width;
        // Asks for the vertical bar even when the document fits; it then appears disabled,
        // provided the scroll style allows one at all.
        bool showV;
        TPageBorderStyle border;
        bool vVisible, vEnabled, hVisible;
        const char* panel;
        int hMax, vPage, vMax;
    };
    // A border takes one pixel from each side and a visible bar 16 more, so 300 x 200 with a
    // border and a vertical bar leaves 282 x 198. The vertical page is the panel height plus one,
    // hence 199. The horizontal maximum is the larger of panel and document width, cut to 6000,
    // and the vertical maximum is the document height.
    const std::vector<Case> cases = {
        {ssBoth, 100, 200, false, pbFocused, false, false, false, "1,1 298x198", 298, 199, 100},
        {ssBoth, 1000, 200, false, pbFocused, true, true, false, "1,1 282x198", 282, 199, 1000},
        {ssBoth, 100, 7000, false, pbFocused, false, false, true, "1,1 298x182", 6000, 183, 100},
        {ssBoth, 1000, 7000, false, pbNone, true, true, true, "0,0 284x184", 6000, 185, 1000},
        {ssBoth, 1000, 200, false, pbNone, true, true, false, "0,0 284x200", 284, 201, 1000},
        {ssBoth, 100, 200, true, pbSingle, true, false, false, "1,1 282x198", 282, 199, 100},
        {ssVertical, 100, 7000, false, pbFocused, false, false, false, "1,1 298x198", 6000, 199, 100},
        {ssVertical, 100, 200, true, pbFocused, true, false, false, "1,1 282x198", 282, 199, 100},
        {ssVertical, 1000, 7000, false, pbSingle, true, true, false, "1,1 282x198", 6000, 199, 1000},
        {ssHorizontal, 1000, 200, false, pbFocused, false, false, false, "1,1 298x198", 298, 199, 1000},
        {ssHorizontal, 100, 7000, true, pbFocused, false, false, true, "1,1 298x182", 6000, 183, 100},
        {ssNone, 1000, 7000, true, pbNone, false, false, false, "0,0 300x200", 6000, 201, 1000},
    };
    for (const Case& k : cases) {
        ShownViewer s;
        TPageViewer& v = s.viewer;
        // Style, border and options are set before the load, so its layout already sees them.
        v.SetScrollBars(k.bars);
        v.SetBorderStyle(k.border);
        // Adds to the current options, because setting them replaces the whole set and would drop
        // the print defaults.
        v.SetViewerOptions(v.ViewerOptions() | (k.showV ? TViewerOptions{voShowVScroll} : TViewerOptions{0}));
        s.Load({k.height}, k.width);
        const std::string name = std::to_string(k.bars) + "/" + std::to_string(k.height) + "x" +
                                 std::to_string(k.width) + "/" + std::to_string(k.showV) + "/" +
                                 std::to_string(k.border);
        // The expectations below rest on this height, so the test stops here if the layout gave
        // another.
        ASSERT_EQ(v.DocHeight, k.height) << name;
        EXPECT_EQ(v.VScrollBar().Visible(), k.vVisible) << name;
        // The enabled state is compared just for a visible bar; the table does not settle it for a
        // hidden one.
        if (k.vVisible) {
            EXPECT_EQ(v.VScrollBar().Enabled(), k.vEnabled) << name;
        }
        EXPECT_EQ(v.HScrollBar().Visible(), k.hVisible) << name;
        EXPECT_EQ(BoundsText(v.PaintPanel()), k.panel) << name;
        // The ranges are checked for hidden bars too, as the document can still be moved from
        // code.
        EXPECT_EQ(v.HScrollBar().Max(), k.hMax) << name;
        EXPECT_EQ(v.VScrollBar().Page32(), k.vPage) << name;
        EXPECT_EQ(v.VScrollBar().Max32(), k.vMax) << name;
        EXPECT_EQ(v.BorderPanel().Visible(), k.border != pbNone) << name;
    }
}

TEST(PageViewer, LayoutPutsTheEnginesTextCursorInPlaceOfTheIBeam)
{
    struct Case
    {
        plat::TCursor before, after;
    };
    // Just the platform's I-beam is exchanged; the default and hand cursors pass through a layout
    // unchanged.
    const std::vector<Case> cases = {
        {plat::crIBeam, crIBeamCursor}, {plat::crDefault, plat::crDefault}, {plat::crHandPoint, plat::crHandPoint}};
    for (const Case& k : cases) {
        ShownViewer s;
        // Set before the load, since the layout is what makes the exchange.
        s.viewer.SetCursor(k.before);
        s.Load({50});
        EXPECT_EQ(s.viewer.Cursor(), k.after) << k.before;
    }
}

TEST(PageViewer, LayoutWidthLeavesRoomForBarAndFrameAndIsNeverNegative)
{
    struct Case
    {
        int width;
        TScrollStyle bars;
        TPageBorderStyle border;
        int32_t layoutWidth;
    };
    // From the viewer's width the layout takes 16 for a vertical bar the style allows, 2 for a
    // border and 1 more: 300 - 16 - 2 - 1 = 281. The bar's room is kept although this short
    // document shows none. A width of 10 would give -9 and is raised to 0.
    const std::vector<Case> cases = {
        {300, ssBoth, pbFocused, 281}, {300, ssVertical, pbNone, 283}, {300, ssHorizontal, pbSingle, 297},
        {300, ssNone, pbNone, 299},    {10, ssBoth, pbFocused, 0},     {2, ssNone, pbSingle, 0},
    };
    for (const Case& k : cases) {
        ShownViewer s(k.width);
        s.viewer.SetScrollBars(k.bars);
        s.viewer.SetBorderStyle(k.border);
        s.Load({50});
        const zel_test::RootProbe& probe = *s.sections[0];
        // The probe notes both edges during its layout, so their difference is the width the
        // viewer really passed down.
        EXPECT_EQ(probe.RightEdgeAtLayOut - probe.LeftEdgeAtLayOut, k.layoutWidth)
            << k.width << "/" << k.bars << "/" << k.border;
    }
}

TEST(PageViewer, ReadingPositionNamesTheTopBlockAndKeepsLargeOffsets)
{
    ShownViewer s;
    TPageViewer& v = s.viewer;
    s.Load({100, 100000, 100});
    // The upper 32 bits hold the number of the block, counted from 1, and the lower 32 the pixels
    // into it.
    const int64_t block2 = int64_t{2} << 32;
    // The first block is 100 high, so this puts the top of the view 70,000 pixels into the second.
    // Cut to 16 bits, that offset would come back as 4,464.
    v.MoveTopTo(100 + 70000);
    EXPECT_EQ(v.ReadingPos(), block2 + 70000) << "an offset beyond 16 bits does not wrap";

    // The first block grows with the next layout: the view stays 70,000 pixels into the second one.
    s.sections[0]->Height = 300;
    // The changed width brings on a new layout, which picks up the new height of the first block.
    v.SetBounds(0, 0, 280, 200);
    // The second block now begins at 300, so the same offset gives 70,300 instead of the old
    // 70,100.
    EXPECT_EQ(v.VertPos(), 300 + 70000);
    EXPECT_EQ(v.Document().YOff, 300 + 70000);

    struct Case
    {
        int64_t written;
        int32_t expected;
    };
    // The rows run on one viewer and their order counts: the block beyond the list leaves the view
    // at the 305 set by the row before it. The last limit is worked out here, after the new
    // layout: 100,400 high less a panel of 198 gives 100,202.
    const std::vector<Case> cases = {
        {150, 150},                          // high half 0: a plain position
        {70000, 70000},                      // also above 16 bits
        {block2 + 5, 305},                   // into the second block
        {(int64_t{4} << 32) + 5, 305},       // beyond the position list: nothing moves
        {(int64_t{1} << 32) + 999999, v.DocHeight - v.PaintPanel().Height()}, // clamped to the last page
    };
    for (const Case& k : cases) {
        v.SetReadingPos(k.written);
        EXPECT_EQ(v.VertPos(), k.expected) << k.written;
    }
}

namespace {

// Notes the clip of every document paint.
class ClipViewer : public TPageViewer
{
public:
    // In paint order, with one entry for each document paint that had an offscreen canvas.
    std::vector<plat::TRect> clips;
    void PaintDocument(plat::TComponent* sender) override
    {
        // Without an offscreen canvas there is no clip to note, but the paint still goes on to the
        // base class.
        if (PaintPanel().OffscreenCanvas)
            clips.push_back(PaintPanel().OffscreenCanvas->ClipRect());
        TPageViewer::PaintDocument(sender);
    }
};

} // namespace

TEST(PageViewer, LineScrollThroughTheBarRepaintsOnlyTheUncoveredStrip)
{
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    testing_support::QtPumpRecorder pump;
    testing_support::ShownHost host;
    ClipViewer v;
    v.SetBorderStyle(pbSingle); // the frame stays as it is when the bar takes the focus for the viewer
    v.SetParent(&host.control);
    v.SetBounds(0, 0, 300, 200);
    // The document is built by hand because the shared fixture holds a plain viewer, which notes
    // no clips.
    v.PrepareNewDocument();
    auto section = std::make_unique<zel_test::RootProbe>(&v.Document(), "tall");
    section->Height = 1000;
    v.Document().AddSection(std::move(section));
    v.LayoutDocument();
    // Paints left over from showing the window are worked off and then forgotten, so what remains
    // is the paint caused by the scroll.
    QCoreApplication::processEvents();
    v.clips.clear();

    // Steps the Qt slider itself, so the move arrives through the bar's own notification as it
    // would from a user. One step is the bar's small change of 16.
    static_cast<QAbstractSlider*>(v.VScrollBar().Widget())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.VertPos(), 16);
    EXPECT_EQ(v.Document().YOff, 16);
    const int w = v.PaintPanel().Width(), h = v.PaintPanel().Height();
    // No events are handled in between, so the strip has to be painted before the step returns,
    // and in one go.
    ASSERT_EQ(v.clips.size(), 1u);
    // The old picture moves up by 16 pixels and just the rows it uncovers at the bottom are drawn;
    // in a panel 198 high those are rows 182 to 197.
    EXPECT_EQ(v.clips[0], (plat::TRect{0, h - 16, w, h}));
}

TEST(PageViewer, PaintsNothingWhileBusyOrInLayout)
{
    struct Case
    {
        bool busy, inLayout, painted;
    };
    const std::vector<Case> cases = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& k : cases) {
        ShownViewer s;
        s.Load({50});
        int paints = 0;
        // Attached after the load, so paints during the load are not counted.
        s.sections[0]->OnPaint = [&] { ++paints; };
        s.viewer.Busy = k.busy;
        s.viewer.InLayout = k.inLayout;
        s.viewer.PaintPanel().Repaint();
        // The flags are lowered before the fixture is taken down, so the viewer does not end its
        // life in a blocked state.
        s.viewer.Busy = s.viewer.InLayout = false;
        // Compares whether there was a paint, not how many, since the number of passes is not what
        // is tested.
        EXPECT_EQ(paints > 0, k.painted) << k.busy << k.inLayout;
    }
}

TEST(PageViewer, BackgroundTilesStartAtTheScrolledOffset)
{
    ShownViewer s;
    TPageViewer& v = s.viewer;
    // The document has to be wider than the panel, or there would be no room to scroll sideways by
    // 5.
    s.Load({400}, 7000);
    // A 16 x 16 tile whose columns tell their x: red = 10 * x.
    plat::TBitmap tile(16, 16);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            tile.Canvas().SetPixel(x, y, static_cast<plat::TColor>(10 * x));
    // The document gets a plain pointer to a bitmap on the stack. The bitmap is declared after the
    // fixture and so dies before it, which is why the pointer is taken back once the picture is
    // grabbed.
    v.Document().BackgroundBitmap = &tile;
    v.SetHorzPos(5);
    // The probe columns depend on this offset, so a clamped position ends the test here.
    ASSERT_EQ(v.HorzPos(), 5);
    const QImage picture = v.PaintPanel().Widget()->grab().toImage();
    v.Document().BackgroundBitmap = nullptr;
    struct Probe
    {
        int x, y, column;
    };
    // Tiles start at x = -5: panel x 0 shows column 5, x 11 column 0, x 27 column 0 of the next tile.
    const std::vector<Probe> probes = {{0, 0, 5}, {10, 3, 15}, {11, 20, 0}, {27, 40, 0}, {42, 100, 15}};
    // The column is (x + 5) modulo 16: x 42 gives 47, so column 15 and a red of 150. The y values
    // vary to show that the row makes no difference.
    for (const Probe& p : probes)
        EXPECT_EQ(picture.pixelColor(p.x, p.y).red(), 10 * p.column) << p.x << "," << p.y;
}

TEST(PageViewer, ZeroSizedBackgroundIsNotTiledButFilled)
{
    ShownViewer s;
    TPageViewer& v = s.viewer;
    s.Load({50});
    // Tiling in steps of width 0 would never get across the panel, so such a bitmap must count as
    // no background.
    plat::TBitmap empty(0, 16);
    v.Document().BackgroundBitmap = &empty;
    // The panel takes its parent's colour, so setting it on the viewer decides what the fill looks
    // like.
    v.SetColor(0x00FF00);
    const QImage picture = v.PaintPanel().Widget()->grab().toImage();
    v.Document().BackgroundBitmap = nullptr;
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(0, 255, 0));
}

TEST(PageViewer, FocusFrameFollowsTheBorderStyleAndTheFocus)
{
    struct Case
    {
        TPageBorderStyle style;
        bool focused;
        plat::TBorderStyle frame;
    };
    // With pbFocused the frame comes and goes with the focus; pbSingle shows it either way, and
    // pbNone does not show it even with the focus.
    const std::vector<Case> cases = {
        {pbFocused, false, plat::bsNone}, {pbFocused, true, plat::bsSingle}, {pbSingle, false, plat::bsSingle},
        {pbSingle, true, plat::bsSingle}, {pbNone, true, plat::bsNone},
    };
    for (const Case& k : cases) {
        ShownViewer s;
        s.host.control.Widget()->activateWindow();
        // A widget gets the keyboard focus only in an active window, so the test waits for the
        // window and stops if it never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.host.control.Widget()));
        s.viewer.SetBorderStyle(k.style);
        if (k.focused) {
            s.viewer.SetFocus();
            // Lets the focus change reach the viewer before the frame is examined.
            QCoreApplication::processEvents();
            ASSERT_TRUE(s.viewer.Focused());
        }
        EXPECT_EQ(s.viewer.BorderPanel().BorderStyle(), k.frame) << k.style << k.focused;
        // Repaint takes the frame away; the next paint of the panel puts it back.
        s.viewer.Repaint();
        s.viewer.PaintPanel().Repaint();
        // The same frame as before, so a repaint neither loses a frame that belongs there nor adds
        // one that does not.
        EXPECT_EQ(s.viewer.BorderPanel().BorderStyle(), k.frame) << k.style << k.focused << " after repaint";
    }
}
