/*
 * Loads pages and frame sets into a TFrameViewer and checks which documents were requested, which
 * viewers came out and how they look on screen. FramesOnHost holds the viewer as fv; a test
 * typically fills its docs map, calls LoadRequested and then reads requests, the names asked for
 * in order. Viewers are reached by index in frame order, their text through DumpDocument and their
 * looks through a grabbed picture. Two tests remove the request event and put files on disk
 * instead.
 */
#include "frames_on_host.h"

#include "html/doc/section_list.h"
#include "html/frames/view_frame.h"
#include "html/parser/doc_dump.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using html::TFrameViewer;

namespace {

// Whether any line of the viewer's document holds text.
bool DocumentShows(html::TPageViewer& viewer, const std::string& text)
{
    const std::vector<std::string> lines = html::DumpDocument(viewer.Document());
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

QImage Picture(plat::TWinControl& c)
{
    // Layout and paint work still queued must run first, or the grab could show the widget in an
    // earlier state.
    QCoreApplication::processEvents();
    return c.Widget()->grab().toImage();
}

// The pixels of a rectangle that pass the test.
int CountPixels(const QImage& image, int left, int top, int right, int bottom,
                const std::function<bool(const QColor&)>& test)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

// Darker than any face or page colour: painted text.
bool Dark(const QColor& c)
{
    // Lightness is the mean of the largest and smallest channel: pure red, yellow and cyan give
    // about 127 and the bevel grey 128, so only dark strokes pass.
    return c.lightness() < 80;
}

bool Red(const QColor& c)
{
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

const QColor Shadow(128, 128, 128);
const QColor Highlight(255, 255, 255);

} // namespace

TEST(FrameViewerLoad, OrdinaryPageIsRequestedOnce)
{
    FramesOnHost t;
    t.docs["page.htm"] = "<title>One</title><p>Plain page";
    t.fv->LoadRequested("page.htm");
    EXPECT_EQ(t.requests, std::vector<std::string>({"page.htm"}));
    ASSERT_EQ(t.fv->ViewerTotal(), 1);
    EXPECT_TRUE(DocumentShows(*t.fv->ViewerByIndex(0), "Plain page"));
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "page.htm");
    EXPECT_EQ(t.fv->CurFrameSet()->Title, "One");
}

TEST(FrameViewerLoad, NothingHappensWithoutARequestEvent)
{
    FramesOnHost t;
    t.fv->OnStreamRequest = nullptr;
    testing_support::WriteFile(t.dir / "page.htm", "<p>On disk");
    // The pointer is kept so that even a swap to an empty set would show. The file exists on disk,
    // so its absence can't explain the missing viewer.
    html::TFrameSet* before = t.fv->CurFrameSet();
    t.fv->LoadRequested("page.htm");
    EXPECT_EQ(t.fv->CurFrameSet(), before);
    EXPECT_EQ(t.fv->ViewerTotal(), 0);
}

TEST(FrameViewerLoad, TwoFrameSetIsRequestedOnceAndEachFrameOnce)
{
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset cols=\"*,*\"><frame name=left src=\"a.htm\"><frame src=\"b.htm\"></frameset>";
    t.docs["a.htm"] = "<p>Left words";
    t.docs["b.htm"] = "<p>Right words";
    t.fv->LoadRequested("set.htm");
    EXPECT_EQ(t.requests, std::vector<std::string>({"set.htm", "a.htm", "b.htm"}));
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    EXPECT_TRUE(DocumentShows(*t.fv->ViewerByIndex(0), "Left words"));
    EXPECT_TRUE(DocumentShows(*t.fv->ViewerByIndex(1), "Right words"));
}

TEST(FrameViewerLoad, PictureShowsBothFramesWithTheirTextsAndBevels)
{
    struct Case
    {
        const char* attributes; // of the FRAMESET
        bool frameBevels; // each frame a 2-pixel lowered bevel
    };
    const std::vector<Case> cases = {
        {"cols=\"*,*\"", true},
        {"cols=\"*,*\" border=\"0\"", false}, // the set's own bevel round both instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        FramesOnHost t;
        // Yellow on the left and cyan on the right let one pixel tell whose page it belongs to.
        t.TwoFrames("set.htm", c.attributes, "<body bgcolor=\"#FFFF00\"><p>Left words</p></body>",
                    "<body bgcolor=\"#00FFFF\"><p>Right words</p></body>");
        t.fv->LoadRequested("set.htm");
        const QImage p = Picture(*t.fv);
        // The fixed coordinates below depend on this width: two equal columns of 150 put the left
        // frame at 0 to 149 and the right one at 150 to 299.
        ASSERT_EQ(p.width(), 300);

        // The frames meet in the middle; bevels shade their top-left dark and bottom-right light.
        EXPECT_EQ(p.pixelColor(0, 100) == Shadow && p.pixelColor(1, 100) == Shadow, true);
        EXPECT_EQ(p.pixelColor(299, 100), Highlight);
        // The left frame's light edge ends at 149 and the right frame's dark edge starts at 150,
        // so a 2-pixel bevel on each fills 148 to 151.
        EXPECT_EQ(p.pixelColor(149, 100) == Highlight && p.pixelColor(148, 100) == Highlight, c.frameBevels);
        EXPECT_EQ(p.pixelColor(150, 100) == Shadow && p.pixelColor(151, 100) == Shadow, c.frameBevels);
        // Without frame bevels the pages meet at the middle line; either way they start 2 pixels in.
        EXPECT_EQ(p.pixelColor(2, 100), QColor(255, 255, 0));
        EXPECT_EQ(p.pixelColor(297, 100), QColor(0, 255, 255));
        EXPECT_EQ(p.pixelColor(149, 100) == QColor(255, 255, 0), !c.frameBevels);
        EXPECT_EQ(p.pixelColor(150, 100) == QColor(0, 255, 255), !c.frameBevels);

        // The areas stay clear of the bevels. The third count looks lower in the left frame, where
        // no text stands, so a picture that is dark all over fails.
        EXPECT_GT(CountPixels(p, 4, 4, 146, 60, Dark), 20);
        EXPECT_GT(CountPixels(p, 154, 4, 296, 60, Dark), 20);
        EXPECT_EQ(CountPixels(p, 4, 120, 146, 196, Dark), 0);
    }
}

TEST(FrameViewerLoad, LinkedStyleSheetReachesEachFrame)
{
    FramesOnHost t;
    t.TwoFrames("set.htm", "rows=\"*,*\"", "<link rel=stylesheet href=\"site.css\"><p>Top",
                "<link rel=stylesheet href=\"site.css\"><p>Bottom");
    t.docs["site.css"] = "p { color: #FF0000 }";
    t.fv->LoadRequested("set.htm");
    // The style sheet is asked for right after the page that links it, before the next frame, and
    // again for the second frame, so the request is not shared between frames.
    EXPECT_EQ(t.requests, std::vector<std::string>({"set.htm", "a.htm", "site.css", "b.htm", "site.css"}));
    const QImage p = Picture(*t.fv);
    EXPECT_GT(CountPixels(p, 0, 0, 300, 100, Red), 20);
    EXPECT_GT(CountPixels(p, 0, 100, 300, 200, Red), 20);
}

TEST(FrameViewerLoad, ProcessingIsReportedOnceOnAndOnceOff)
{
    FramesOnHost t;
    t.TwoFrames("set.htm", "cols=\"*,*\"", "<p>Left", "<p>Right");
    std::vector<bool> processing;
    std::vector<bool> busyDuringRequests;
    t.fv->OnProcessing = [&](plat::TComponent*, bool on) { processing.push_back(on); };
    t.during = [&](const std::string&) { busyDuringRequests.push_back(t.fv->IsBusy()); };
    t.fv->LoadRequested("set.htm");
    EXPECT_EQ(processing, std::vector<bool>({true, false}));
    EXPECT_EQ(busyDuringRequests, std::vector<bool>({true, true, true}));

    // A viewer's own report counts only while no load runs, and a second viewer adds nothing.
    processing.clear();
    t.fv->ViewerProcessing(t.fv->ViewerByIndex(0), true);
    t.fv->ViewerProcessing(t.fv->ViewerByIndex(1), true);
    // One viewer has finished but the other still reports work, so the frame viewer stays busy.
    // On, on, off, off gives just one true and one false event.
    t.fv->ViewerProcessing(t.fv->ViewerByIndex(0), false);
    EXPECT_TRUE(t.fv->IsBusy());
    t.fv->ViewerProcessing(t.fv->ViewerByIndex(1), false);
    EXPECT_EQ(processing, std::vector<bool>({true, false}));
    EXPECT_FALSE(t.fv->IsBusy());
}

TEST(FrameViewerLoad, EdgeListNamesTheSidesEachViewerTouches)
{
    FramesOnHost t;
    // The upper row is one frame across the full width, touching left, top and right. Below it
    // three columns touch the bottom, the first also the left side.
    t.docs["set.htm"] = "<frameset rows=\"*,*\"><frame src=\"a.htm\">"
                        "<frameset cols=\"*,*,*\"><frame src=\"b.htm\"><frame src=\"c.htm\"><frame src=\"d.htm\">"
                        "</frameset></frameset>";
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        t.docs[name] = std::string("<p>") + name;
    t.docs["d.htm"] = ""; // a document without content has no line
    t.fv->LoadRequested("set.htm");
    ASSERT_EQ(t.fv->ViewerTotal(), 4);
    plat::TStringList& edges = t.fv->GetViewerEdgeList();
    // Four viewers but three entries: the empty d.htm is left out. Being last, it doesn't shift
    // the others, so list and viewer indexes still match below.
    ASSERT_EQ(edges.Count(), 3);
    const std::vector<std::string> expected = {"ltr", "lb", "b"};
    for (int i = 0; i < edges.Count(); ++i) {
        EXPECT_EQ(edges[i], expected[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(edges.Objects(i), t.fv->ViewerByIndex(i)) << i;
    }
    EXPECT_EQ(&t.fv->GetViewerEdgeList(), &edges);
}

TEST(FrameViewerLoad, WithoutRequestEventsTheFilesAreRead)
{
    FramesOnHost t;
    t.fv->OnStreamRequest = nullptr;
    std::filesystem::create_directories(t.dir / "site");
    // The frames are named without a folder and lie beside the set, so they are found only if
    // their names are taken relative to site.
    testing_support::WriteFile(t.dir / "site" / "set.htm",
                               "<frameset cols=\"*,*\"><frame src=\"a.htm\"><frame src=\"notes.txt\"></frameset>");
    testing_support::WriteFile(t.dir / "site" / "a.htm", "<p>Page on disk");
    testing_support::WriteFile(t.dir / "site" / "notes.txt", "<b>plain</b>");
    t.fv->LoadTopLevel("site\\set.htm");
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, (t.dir / "site" / "set.htm").string());
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    EXPECT_TRUE(DocumentShows(*t.fv->ViewerByIndex(0), "Page on disk"));
    // The tags stand in the document as text: the .txt file is not parsed as HTML, and its viewer
    // reports DocKind 1.
    EXPECT_TRUE(DocumentShows(*t.fv->ViewerByIndex(1), "<b>plain</b>"));
    EXPECT_EQ(t.fv->ViewerByIndex(1)->DocKind, 1);
}
