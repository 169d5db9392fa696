// Clicks whose load takes away the viewer that reported them: nothing is freed while the click is still on the
// stack (run under the sanitizers).
#include "frames_on_host.h"

#include "html/doc/section_list.h"
#include "html/view/paint_panel.h"
#include "platform/gui/canvas.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A left click on the first character of text in viewer.
void ClickText(html::TPageViewer& viewer, const std::string& text)
{
    // The hit test works on what the last paint placed, so the panel is painted before any
    // position is worked out.
    viewer.PaintPanel().Repaint();
    const int32_t found = viewer.Document().SearchText(0, text, true);
    ASSERT_GE(found, 0) << text;
    const std::unique_ptr<plat::TCanvas> canvas = plat::CreateScreenCanvas();
    int32_t x = 0, y = 0;
    ASSERT_TRUE(viewer.Document().CaretToPoint(canvas.get(), found, x, y));
    // CaretToPoint answers in document coordinates; taking YOff away turns y into a position on
    // the panel. The added 2 and 4 pixels put the pointer inside the character instead of on its
    // edge.
    QTest::mouseClick(viewer.PaintPanel().Widget(), Qt::LeftButton, {}, QPoint(x + 2, y - viewer.Document().YOff + 4));
}

} // namespace

TEST(FrameLinkSafety, ClicksWhoseLoadReplacesTheClickedViewerLeaveNothingFreedBehind)
{
    struct Case
    {
        const char* behaviour;
        const char* start;
        std::string docs_a; // the clicked page
        std::string after;  // CurrentFile afterwards
    };
    const std::vector<Case> cases = {
        {"a single page replaced by another", "a.htm", "<p><a href=\"q.htm\">Weiter</a>", "q.htm"},
        {"a frame set reloaded in place from one of its frames", "set.htm",
         "<p><a href=\"set.htm\" target=\"_top\">Weiter</a>", "set.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Declared before the frame viewer, so it is in place when the viewer is built and is
        // destroyed after it.
        plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
        FramesOnHost t;
        QCursor::setPos(QPoint(2999, 2999));
        t.TwoFrames("set.htm", "cols=\"50%,50%\"", c.docs_a, "<p>B");
        t.docs["q.htm"] = "<p>Zweite";
        t.fv->LoadRequested(c.start);
        // Good only up to the click: the load may release this viewer, so the checks below fetch
        // viewer 0 afresh.
        html::TPageViewer* clicked = t.fv->ViewerByIndex(0);
        t.requests.clear();
        ClickText(*clicked, "Weiter");
        // A viewer that could not be released inside its own click goes here, once the stack has
        // unwound.
        QCoreApplication::processEvents();
        EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, c.after);
        EXPECT_FALSE(t.requests.empty());
        ASSERT_GT(t.fv->ViewerTotal(), 0);
        // Both sides are bools: "Weiter" must be found after set.htm comes back and must be gone
        // once q.htm, which says "Zweite", is on show.
        EXPECT_EQ(t.fv->ViewerByIndex(0)->Document().SearchText(0, "Weiter", true) >= 0, c.after == "set.htm");
    }
}
