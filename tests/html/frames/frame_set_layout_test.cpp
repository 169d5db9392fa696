/*
 * Loads small FRAMESET documents through a frame viewer on a test host and checks the pixel bounds
 * of the frames, the border fields of the set and the limit on frames per set. A test fills the
 * host's document table first and then calls LoadRequested, which builds the set and asks for the
 * frame pages. FrameBoxes turns the result into plain boxes that can be compared with a table, and
 * Resize changes the host and the viewer together. No state passes between cases, since a fresh
 * FramesOnHost is made for each.
 */
#include "frames_on_host.h"

#include "html/frames/view_frame.h"
#include "html/view/page_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using html::TFrameSet;
using html::TViewFrame;

namespace {

// Bounds of one frame in pixels. The defaulted comparison lets whole vectors of boxes be compared
// in one expectation.
struct Box
{
    int left, top, width, height;
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets the test framework print a failed box in readable form, such as (400,0 400x300), instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.left << "," << b.top << " " << b.width << "x" << b.height << ")";
}

// Every frame on show with its bounds inside the top set.
std::vector<Box> FrameBoxes(TFrameSet& set)
{
    std::vector<Box> out;
    for (TViewFrame* frame : set.Frames) {
        // Going through screen coordinates gives a position relative to the top set even for a
        // frame whose direct parent is a nested set.
        const plat::TPoint p = set.ScreenToClient(frame->ClientToScreen({0, 0}));
        out.push_back({p.X, p.Y, frame->Width(), frame->Height()});
    }
    return out;
}

// Gives the host window and the frame viewer inside it the same size, then runs the queued events
// so that layout work waiting there is done before boxes are read.
void Resize(FramesOnHost& t, int width, int height)
{
    t.host.control.SetBounds(0, 0, width, height);
    t.fv->SetBounds(0, 0, width, height);
    QCoreApplication::processEvents();
}

} // namespace

TEST(FrameSetLayout, FramesShareTheSetByTheirCodes)
{
    struct Case
    {
        std::string frameset; // the FRAMESET's attributes; every frame has a page
        int frames;
        int width, height;
        std::vector<Box> boxes;
    };
    // With cols='1*,3*' in 801 pixels the stars first get 200 and 600; scaling these from 800 to
    // 801 gives 200.25 and 600.75, rounded to 200 and 601. Fixed sizes that ask for too much
    // shrink in proportion, so 600,600 in 800 becomes 400 each. When percentages use up the
    // length, a star frame stays in the list with width 0. With border=0 in 304 by 200, 2 pixels
    // go on each side, which leaves 300 for two frames of 150 and a height of 196.
    const std::vector<Case> cases = {
        {"cols='*,*' border=2", 2, 800, 300, {{0, 0, 400, 300}, {400, 0, 400, 300}}},
        {"rows='100,*'", 2, 300, 500, {{0, 0, 300, 100}, {0, 100, 300, 400}}},
        {"cols='25%,*'", 2, 800, 300, {{0, 0, 200, 300}, {200, 0, 600, 300}}},
        {"cols='1*,3*'", 2, 801, 300, {{0, 0, 200, 300}, {200, 0, 601, 300}}},
        {"cols='600,600'", 2, 800, 300, {{0, 0, 400, 300}, {400, 0, 400, 300}}},
        {"cols='50%,50%,*'", 3, 800, 300, {{0, 0, 400, 300}, {400, 0, 400, 300}, {800, 0, 0, 300}}},
        // ROWS with two codes wins over COLS; ROWS with one gives way to it.
        {"rows='50%,*' cols='*,*'", 2, 300, 400, {{0, 0, 300, 200}, {0, 200, 300, 200}}},
        {"rows='*' cols='100,*'", 2, 300, 400, {{0, 0, 100, 400}, {100, 0, 200, 400}}},
        // More frames than codes share the rest as stars; fewer get empty frames after them.
        {"cols='100'", 3, 300, 200, {{0, 0, 100, 200}, {100, 0, 100, 200}, {200, 0, 100, 200}}},
        {"cols='*,*,*'", 1, 300, 200, {{0, 0, 100, 200}, {100, 0, 100, 200}, {200, 0, 100, 200}}},
        // BORDER=0: the frames sit inside the set's 2-pixel bevel.
        {"cols='*,*' border=0", 2, 304, 200, {{2, 2, 150, 196}, {152, 2, 150, 196}}},
        {"cols='*,*' frameborder=1", 2, 302, 200, {{1, 1, 150, 198}, {151, 1, 150, 198}}},
    };
    for (const Case& c : cases) {
        FramesOnHost t;
        // The size is in place before the load, so the boxes come from the layout made while
        // loading and not from a later resize.
        Resize(t, c.width, c.height);
        std::string doc = "<frameset " + c.frameset + ">";
        for (int i = 0; i < c.frames; ++i)
            doc += "<frame src=p.htm>";
        t.docs["set.htm"] = doc + "</frameset>";
        t.docs["p.htm"] = "<p>x";
        t.fv->LoadRequested("set.htm");
        EXPECT_EQ(FrameBoxes(*t.fv->CurFrameSet()), c.boxes) << c.frameset;
    }
}

// The two borders complement each other: the outer bevel fills up what the border lacks to 2
// pixels, so border=1 gives 1, and border=5 gives 0 rather than a negative value. BORDER wins over
// FRAMEBORDER when both are given, and a negative BORDER counts as 0. The bevel is drawn lowered
// just when it has a width.
TEST(FrameSetLayout, BorderDecidesTheFrameAndSetBevels)
{
    struct Case
    {
        std::string attributes;
        int borderSize, outerBorder;
    };
    const std::vector<Case> cases = {
        {"", 2, 0},
        {"border=0", 0, 2},
        {"border=1", 1, 1},
        {"border=5", 5, 0},
        {"frameborder=0", 0, 2},
        {"border=3 frameborder=0", 3, 0},
        {"border=-4", 0, 2},
    };
    for (const Case& c : cases) {
        FramesOnHost t;
        t.docs["set.htm"] = "<frameset cols='*,*' " + c.attributes + "><frame src=p.htm><frame src=p.htm></frameset>";
        t.docs["p.htm"] = "<p>x";
        t.fv->LoadRequested("set.htm");
        TFrameSet& set = *t.fv->CurFrameSet();
        EXPECT_EQ(set.BorderSize, c.borderSize) << c.attributes;
        EXPECT_EQ(set.OuterBorder, c.outerBorder) << c.attributes;
        EXPECT_EQ(set.BevelOuter(), c.outerBorder > 0 ? plat::bvLowered : plat::bvNone) << c.attributes;
    }
}

// One code stands for 25 frames here, so the 24 others are added as stars and each frame gets 500
// / 25 = 20 pixels.
TEST(FrameSetLayout, TwentyFiveFramesAndNoSizesBelowZero)
{
    FramesOnHost t;
    Resize(t, 500, 100);
    std::string doc = "<frameset cols='*'>";
    for (int i = 0; i < 25; ++i)
        doc += "<frame src=p.htm>";
    t.docs["set.htm"] = doc + "</frameset>";
    t.docs["p.htm"] = "<p>x";
    t.fv->LoadRequested("set.htm");
    const std::vector<Box> boxes = FrameBoxes(*t.fv->CurFrameSet());
    // Stops the test on a wrong count, which would make the loop below prove nothing about the
    // missing frames.
    ASSERT_EQ(boxes.size(), 25u);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i], (Box{static_cast<int>(i) * 20, 0, 20, 100}));

    // Down to nothing and back: no frame gets a negative size, and the shares come back.
    Resize(t, 0, 0);
    for (const Box& b : FrameBoxes(*t.fv->CurFrameSet()))
        EXPECT_TRUE(b.width == 0 && b.height == 0);
    // The widths were all 0 just before, so they can't be scaled up again; the shares have to come
    // from the codes. 250 / 25 = 10, and the last frame starts at 24 * 10 = 240.
    Resize(t, 250, 100);
    EXPECT_EQ(FrameBoxes(*t.fv->CurFrameSet()).back(), (Box{240, 0, 10, 100}));
}

TEST(FrameSetLayout, AtMostTwoHundredFiftySixFramesOfOneDocumentLoad)
{
    // A set document that names itself nests again in every frame it has.
    FramesOnHost t;
    std::string doc = "<frameset cols='*,*,*,*,*,*,*,*,*,*'>";
    for (int i = 0; i < 10; ++i)
        doc += "<frame src=self.htm>";
    t.docs["self.htm"] = doc + "</frameset>";
    t.fv->LoadRequested("self.htm");
    TFrameSet& set = *t.fv->CurFrameSet();
    // Without the quota the frames of four levels would ask for 10 + 100 + 1000 + 10000 documents.
    EXPECT_LE(t.requests.size(), 1u + html::MaxFramesPerSet);
    EXPECT_LE(t.fv->ViewerTotal(), html::MaxFramesPerSet);
    int withSource = 0, withoutSource = 0;
    // A std::function and not a plain auto lambda, because the body calls itself for nested sets.
    std::function<void(html::TSubFrameSet&)> count = [&](html::TSubFrameSet& s) {
        for (html::TFrameBase* child : s.Children)
            if (auto* frame = dynamic_cast<TViewFrame*>(child)) {
                (frame->Source.empty() ? withoutSource : withSource) += 1;
                if (frame->NestedSet)
                    count(*frame->NestedSet);
            }
    };
    count(set);
    // The quota must be used up exactly. Frames created after that still exist and count in
    // FrameTotal, but their Source is left empty, so they load nothing and the nesting ends.
    EXPECT_EQ(withSource, html::MaxFramesPerSet);
    EXPECT_EQ(set.FrameTotal, withSource + withoutSource);
    EXPECT_GT(withoutSource, 0);

    // The count follows the frames that go.
    set.ClearFrames();
    EXPECT_EQ(set.FrameTotal, 0);
}
