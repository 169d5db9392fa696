/*
 * Checks what a frame viewer passes on to the page viewers it creates, how it stores its server
 * root, what it takes from FRAME elements and where focus lands. Each test builds its own
 * FramesOnHost, so settings and recorded requests do not carry over. Where pages are loaded, the
 * documents go into t.docs first, because the fixture's stream callback answers from that map
 * while LoadRequested runs. The viewers and the frame set are read after that call.
 */
#include "frames_on_host.h"

#include "html/frames/view_frame.h"
#include "html/images/shared_graphics.h"

#include <gtest/gtest.h>

using html::TFrameViewer;

TEST(FrameViewerSettings, NewViewersCopyTheFrameViewersSettings)
{
    FramesOnHost t;
    TFrameViewer& fv = *t.fv;
    EXPECT_EQ(fv.Cursor(), html::crIBeamCursor);
    EXPECT_EQ(fv.HistoryMaxCount(), 0);
    EXPECT_EQ(fv.VisitedMaxCount, 50);
    EXPECT_EQ(fv.FrameOptions, html::foPrintMonochromeBlack | html::foPrintTableBackground);

    // The settings must be in place before LoadRequested, since the page viewers checked below
    // come into being during that load.
    fv.DefFontName = "Arial";
    fv.DefPreFontName = "Courier";
    fv.DefFontSize = 9;
    fv.DefFontColor = 0x112233;
    fv.DefHotSpotColor = 0x0000FF;
    fv.DefBackground = 0x445566;
    fv.MarginWidth = 3;
    fv.MarginHeight = 4;
    fv.NoSelect = true;
    fv.PrintMarginLeft = 1.5;
    // The assignment replaces the whole option set, so foPrintTableBackground from the defaults is
    // gone and must not turn up in a.ViewerOptions().
    fv.FrameOptions = html::foNoLinkUnderline | html::foPrintMonochromeBlack;
    fv.SetCursor(plat::crArrow);
    // The first frame overrides the margin width, the second leaves it alone: a ends with 7 and b
    // with the inherited 3.
    t.docs["set.htm"] = "<frameset cols=\"*,*\"><frame src=\"a.htm\" marginwidth=7 scrolling=NO noresize>"
                        "<frame src=\"b.htm\" scrolling=auto></frameset>";
    t.docs["a.htm"] = "<p>a";
    t.docs["b.htm"] = "<p>b";
    fv.LoadRequested("set.htm");
    ASSERT_EQ(fv.ViewerTotal(), 2);

    html::TPageViewer& a = *fv.ViewerByIndex(0);
    html::TPageViewer& b = *fv.ViewerByIndex(1);
    EXPECT_EQ(a.DefFontName, "Arial");
    EXPECT_EQ(a.DefPreFontName, "Courier");
    EXPECT_EQ(a.DefFontSize, 9);
    EXPECT_EQ(a.DefFontColor, 0x112233u);
    EXPECT_EQ(a.DefHotSpotColor, 0x0000FFu);
    EXPECT_EQ(a.DefBackground, 0x445566u);
    EXPECT_TRUE(a.NoSelect);
    EXPECT_EQ(a.PrintMarginLeft, 1.5);
    EXPECT_EQ(a.Cursor(), plat::crArrow);
    EXPECT_EQ(a.ViewerOptions(), html::voNoLinkUnderline | html::voPrintMonochromeBlack);
    // The FRAME's own margin wins over the frame viewer's.
    EXPECT_EQ(a.MarginWidth, 7);
    EXPECT_EQ(a.MarginHeight, 4);
    EXPECT_EQ(b.MarginWidth, 3);
    EXPECT_EQ(a.ScrollBars(), html::ssNone);
    EXPECT_EQ(b.ScrollBars(), html::ssBoth);
    EXPECT_EQ(a.Document().ImageCache, fv.ImageCache());
    EXPECT_EQ(b.Document().ImageCache, fv.ImageCache());

    // The unchecked cast holds because the first child is a FRAME and not a nested FRAMESET.
    auto* frame = static_cast<html::TViewFrame*>(fv.CurFrameSet()->Children.at(0));
    EXPECT_TRUE(frame->NoResize);
    EXPECT_EQ(frame->Source, "a.htm");
}

TEST(FrameViewerSettings, ServerRootLosesSurroundingBlanksAndOneTrailingBackslash)
{
    struct Case
    {
        const char* value;
        const char* stored;
    };
    // Blanks have to go before the backslash: in the first row the backslash is last only once the
    // blanks behind it are cut. The second row ends in two backslashes and keeps one.
    const std::vector<Case> cases = {
        {"  C:\\www\\  ", "C:\\www"}, {"C:\\www\\\\", "C:\\www\\"}, {"root", "root"}, {"  ", ""}, {"\\", ""},
    };
    FramesOnHost t;
    for (const Case& c : cases) {
        t.fv->SetServerRoot(c.value);
        EXPECT_EQ(t.fv->ServerRoot(), c.stored) << c.value;
    }
}

TEST(FrameViewerSettings, FrameNamesAndDestinationsComeFromTheFrameElements)
{
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset cols=\"*,*,*\"><frame name=main src=\" a.htm#part \"><frame name=MAIN src=b.htm>"
                        "<frame></frameset>";
    t.docs["a.htm"] = "<p>a";
    t.docs["b.htm"] = "<p>b";
    t.fv->LoadRequested("set.htm");
    html::TFrameSet& set = *t.fv->CurFrameSet();
    ASSERT_EQ(set.Children.size(), 3u);
    auto* first = static_cast<html::TViewFrame*>(set.Children[0]);
    auto* second = static_cast<html::TViewFrame*>(set.Children[1]);
    auto* empty = static_cast<html::TViewFrame*>(set.Children[2]);
    // The blanks around " a.htm#part " are dropped and the rest is split at the "#". Only the part
    // before it is requested and entered in the frame's history.
    EXPECT_EQ(first->Source, "a.htm");
    EXPECT_EQ(first->Destination, "#part");
    // One line per name: the last frame of a name wins.
    ASSERT_EQ(set.FrameNames.Count(), 1);
    EXPECT_EQ(set.FrameNames[0], "MAIN");
    EXPECT_EQ(set.FrameNames.Objects(0), second);
    // An empty frame asks for nothing and shows no viewer.
    EXPECT_EQ(t.requests, std::vector<std::string>({"set.htm", "a.htm", "b.htm"}));
    EXPECT_EQ(empty->Viewer, nullptr);
    EXPECT_EQ(t.fv->ViewerTotal(), 2);
    EXPECT_EQ(first->FrameHistory.Count(), 1);
    EXPECT_EQ(first->FrameHistory[0], "a.htm");
}

TEST(FrameViewerSettings, FocusGoesToTheFocusedViewerOrElseTheFrameViewer)
{
    FramesOnHost t;
    t.host.control.Widget()->activateWindow();
    t.fv->SetFocus();
    // Activation and focus changes arrive as events, so the loop has to run before Focused() is
    // asked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.fv->Focused()); // nothing loaded: no viewer to take it

    t.docs["page.htm"] = "<p>Page";
    t.fv->LoadRequested("page.htm");
    ASSERT_EQ(t.fv->FocusedViewer(), t.fv->ViewerByIndex(0));
    t.fv->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.fv->ViewerByIndex(0)->Focused());
}
