// The viewer under the mouse and the keys, driven with QTest on pages parsed by the tree builder and measured with
// the fixed provider (every byte 8 pixels wide): clicks, drags and double clicks, hover, right clicks,
// auto-scrolling, panning, the scrolling keys and the wheel.
#include "html/doc/section_list.h"
#include "html/images/shared_graphics.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/core/stringlist.h"
#include "platform/gui/canvas.h"
#include "platform/gui/scrollbars.h"
#include "platform/gui/timer.h"

#include "viewer_on_host.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// The tests find their places by searching for these words, so a word used with At must first
// occur where the test means it. The two cells follow each other without a blank, which matters
// for the word tests.
const char* const Page = "<p>Vorne <a href=\"ziel.htm\" target=\"rechts\">Verweis</a> mitten</p>"
                         "<p>Dann Abc123 und mehr</p>"
                         "<table><tr><td><img src=\"bild.gif\" width=\"16\" height=\"16\">links</td>"
                         "<td>rechts</td></tr></table>";

// The 120 letters in the pre block do not wrap and are 960 pixels wide, so the page needs the
// horizontal bar too. The 200 paragraphs give height for scrolling, and their numbers make them
// easy to find.
std::string LongPage()
{
    std::string page = "<pre>" + std::string(120, 'w') + "</pre>";
    for (int i = 0; i < 200; ++i)
        page += "<p>Zeile " + std::to_string(i) + "</p>";
    return page;
}

void Show(TPageViewer& viewer, const std::string& html)
{
    plat::TStringList list;
    list.SetText(html);
    viewer.LoadStringList(list);
    // The hit tests answer for what the last paint placed.
    viewer.PaintPanel().Repaint();
}

struct MouseFixture : ViewerOnHost
{
    // The page is loaded before the handlers are set, and the members they write to are
    // initialized before this body runs.
    explicit MouseFixture(const std::string& html = Page)
    {
        // Away from every window: Qt moves nothing when a test puts the pointer where it already stands.
        QCursor::setPos(QPoint(2999, 2999));
        Show(viewer, html);
        viewer.OnHotSpotClick = [this](plat::TComponent*, const std::string& url, bool&) { clicks.push_back(url); };
        // Counts the double clicks the viewer reports, not those sent to it; the two differ when
        // the first click followed a link.
        viewer.OnMouseDouble = [this](plat::TComponent*, plat::TMouseButton, plat::TShiftState, int, int) {
            ++doubles;
        };
    }
    // Mouse events go to the widget of the paint panel, while the key tests send to the widget of
    // the viewer.
    QWidget* Panel() { return viewer.PaintPanel().Widget(); }
    // A point in the paint panel 2 pixels into the character offset places after the start of text.
    QPoint At(const std::string& text, int offset = 0)
    {
        // Finds the first occurrence from the start of the document. The check on it cannot end
        // the test, as the function has to return a point.
        const int32_t found = viewer.Document().SearchText(0, text, true);
        EXPECT_GE(found, 0) << text;
        int32_t x = 0, y = 0;
        EXPECT_TRUE(viewer.Document().CaretToPoint(canvas.get(), found + offset, x, y)) << text;
        // CaretToPoint answers in document coordinates, so the scroll offset is taken off to get a
        // place in the panel. Ask again after each scroll. Two pixels into a character 8 wide is
        // its left part, so the caret falls in front of it: a drag to offset 2 of "mitten" selects
        // "mi".
        return QPoint(x + 2, y - viewer.Document().YOff + 4);
    }
    // SelEnd lies behind the last selected position. Positions for which CharAt finds no character
    // are left out, and a selection from -1 to -1 gives an empty string.
    std::string Selected()
    {
        std::string out;
        for (int32_t p = viewer.Document().SelStart; p < viewer.Document().SelEnd; ++p) {
            char ch = 0;
            TSectionBase* section = nullptr;
            if (viewer.Document().CharAt(p, ch, section))
                out += ch;
        }
        return out;
    }
    // The points in via are passed on the way, so a drag can run past its end and come back.
    void Drag(QPoint from, QPoint to, std::vector<QPoint> via = {})
    {
        QTest::mousePress(Panel(), Qt::LeftButton, {}, from);
        for (QPoint p : via)
            QTest::mouseMove(Panel(), p);
        QTest::mouseMove(Panel(), to);
        QTest::mouseRelease(Panel(), Qt::LeftButton, {}, to);
    }
    // Sends what a user's double click sends: press, release, double click, release. The first
    // click counts by itself and may already follow a link.
    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(Panel(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Panel(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Panel(), Qt::LeftButton, {}, at);
    }
    std::unique_ptr<plat::TCanvas> canvas = plat::CreateScreenCanvas();
    std::vector<std::string> clicks;
    int doubles = 0;
};

// The first moves of the view from now on, each as the change it made; stops after count moves or the time.
std::vector<int> ScrollSteps(TPageViewer& viewer, size_t count, int milliseconds = 2000)
{
    // Waiting runs the event loop, so the viewer's timers can fire. The position is looked at
    // about every 5 milliseconds, and two moves between two looks would appear as one.
    std::vector<int> steps;
    int last = viewer.VertPos();
    QDeadlineTimer deadline(milliseconds);
    while (steps.size() < count && !deadline.hasExpired()) {
        QTest::qWait(5);
        if (viewer.VertPos() != last) {
            steps.push_back(viewer.VertPos() - last);
            last = viewer.VertPos();
        }
    }
    // Holds fewer than count moves if the time ran out. Callers use that to show rest: asked for
    // one move, an empty result means nothing moved in that time.
    return steps;
}

} // namespace

TEST(PageViewerMouse, GesturesSelectFollowLinksAndReportDoubleClicks)
{
    struct Case
    {
        const char* name;
        std::function<void(MouseFixture&)> gesture;
        std::string selected;
        std::vector<std::string> clicks;
        int doubles;
    };
    // A drag that began on a link selects and does not follow it, even when it is let go on the
    // link again: out to "mitten" and back to offset 5 leaves "Verwe". A double click on a blank
    // is reported but selects nothing. If its first click followed a link, it is neither reported
    // nor does it select.
    const std::vector<Case> cases = {
        {"press on a link, drag over text, release",
         [](MouseFixture& f) { f.Drag(f.At("Verweis"), f.At("mitten", 2)); }, "Verweis mi", {}, 0},
        {"press on a link, drag over text and back, release on the link",
         [](MouseFixture& f) { f.Drag(f.At("Verweis"), f.At("Verweis", 5), {f.At("mitten", 3)}); }, "Verwe", {}, 0},
        {"plain click on a link",
         [](MouseFixture& f) { QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, f.At("Verweis", 3)); }, "",
         {"ziel.htm"}, 0},
        {"drag over plain text", [](MouseFixture& f) { f.Drag(f.At("Dann", 1), f.At("und", 1)); }, "ann Abc123 u", {},
         0},
        {"double click on a word of letters and digits", [](MouseFixture& f) { f.DoubleClick(f.At("Abc123", 3)); },
         "Abc123", {}, 1},
        {"double click on a blank", [](MouseFixture& f) { f.DoubleClick(f.At(" Abc123")); }, "", {}, 1},
        {"double click whose first click followed a link", [](MouseFixture& f) { f.DoubleClick(f.At("Verweis", 1)); },
         "", {"ziel.htm"}, 0},
        {"double click on a word beside an image", [](MouseFixture& f) { f.DoubleClick(f.At("links", 1)); }, "links",
         {}, 1},
        {"double click on a word in the next cell", [](MouseFixture& f) { f.DoubleClick(f.At("rechts", 1)); },
         "rechts", {}, 1},
    };
    for (const Case& k : cases) {
        // A fresh viewer for each case, so no selection or click is carried over.
        MouseFixture f;
        k.gesture(f);
        EXPECT_EQ(f.Selected(), k.selected) << k.name;
        EXPECT_EQ(f.clicks, k.clicks) << k.name;
        EXPECT_EQ(f.doubles, k.doubles) << k.name;
    }
}

TEST(PageViewerMouse, WordsEndAtTheBorderOfTheirSection)
{
    // The two cells' texts follow each other in the document's positions; the word still ends with its cell.
    MouseFixture f;
    const int32_t links = f.viewer.Document().SearchText(0, "links", true);
    const int32_t rechts = f.viewer.Document().SearchText(0, "rechts", true);
    // "links" has 5 letters and "rechts" begins right behind them, so a search for the word's end
    // that went by characters alone would run on to "linksrechts".
    ASSERT_EQ(rechts, links + 5) << "nothing stands between the cells";
    std::string word;
    int32_t end = 0, before = 0;
    // Points at the last letter, the one next to the border.
    const QPoint p = f.At("links", 4);
    ASSERT_TRUE(f.viewer.WordUnderPoint(p.x(), p.y(), word, end, before));
    EXPECT_EQ(word, "links");
    // The end is the position behind the word, and before is the one in front of its first letter.
    EXPECT_EQ(end, links + 5);
    EXPECT_EQ(before, links - 1);
}

// The length is signed by the side the caret is on. "Dann " and "Abc123 " are 5 + 7 = 12
// characters: dragged to the right the caret stands at SelEnd and the length is -12, dragged to
// the left it stands at the start and the length is 12.
TEST(PageViewerMouse, SelectionLengthIsNegativeWhenTheCaretEndsTheSelection)
{
    MouseFixture f;
    f.Drag(f.At("Dann"), f.At("und"));
    EXPECT_EQ(f.viewer.SelectionLength(), -12) << "left to right";
    EXPECT_EQ(f.viewer.CaretIndex, f.viewer.Document().SelEnd);
    f.Drag(f.At("und"), f.At("Dann"));
    EXPECT_EQ(f.viewer.SelectionLength(), 12) << "right to left";
    // The direction changes the sign but not the selected text.
    EXPECT_EQ(f.Selected(), "Dann Abc123 ");

    f.viewer.CopySelectedText();
    EXPECT_EQ(f.pump.clipboard, "Dann Abc123 ");
}

TEST(PageViewerMouse, NoSelectKeepsTheSelectionAsItIs)
{
    MouseFixture f;
    f.viewer.NoSelect = true;
    // A known empty selection to begin with, so any change by the gestures below would show.
    f.viewer.Document().SelStart = f.viewer.Document().SelEnd = -1;
    f.Drag(f.At("Dann"), f.At("und"));
    f.DoubleClick(f.At("Abc123", 2));
    EXPECT_EQ(f.viewer.SelectionLength(), 0);
    EXPECT_EQ(f.Selected(), "");
    EXPECT_EQ(f.doubles, 1) << "the double click is still reported";
    f.viewer.CopySelectedText();
    // With nothing selected the copy does not put even an empty text on the clipboard.
    EXPECT_TRUE(f.pump.clipboardTexts.empty());
}

TEST(PageViewerMouse, CaretIndexIgnoresNegativeValues)
{
    MouseFixture f;
    f.viewer.SetCaretIndex(7);
    // The negative value is dropped without an error, and the 7 set before remains.
    f.viewer.SetCaretIndex(-1);
    EXPECT_EQ(f.viewer.CaretIndex, 7);
    EXPECT_EQ(f.viewer.WantArrowKeys(), 1);
}

TEST(PageViewerMouse, RightClickReportsWhatLiesUnderTheMouse)
{
    struct Case
    {
        const char* text;
        int offset;
        std::string url, target, word;
    };
    // The third text begins with a blank and offset 0 points at it, so no word is reported. The
    // word on the link comes back together with the link's address and target.
    const std::vector<Case> cases = {
        {"Abc123", 2, "", "", "Abc123"},
        {"Verweis", 3, "ziel.htm", "rechts", "Verweis"},
        {" und", 0, "", "", ""},
    };
    for (const Case& k : cases) {
        MouseFixture f;
        int calls = 0;
        // The checks inside run only if the event is raised, which is why the calls are counted
        // and compared with 1 afterwards.
        f.viewer.OnRightClick = [&](plat::TComponent* sender, TRightClickParameters& p) {
            ++calls;
            EXPECT_EQ(sender, &f.viewer);
            EXPECT_EQ(p.HitURL, k.url) << k.text;
            EXPECT_EQ(p.HitTarget, k.target) << k.text;
            EXPECT_EQ(p.HitImage, nullptr) << k.text;
            EXPECT_EQ(p.HitWord, k.word) << k.text;
            EXPECT_FALSE(f.viewer.HotSpotTimer().Enabled()) << "the leave timer rests while the menu runs";
        };
        QTest::mouseClick(f.Panel(), Qt::RightButton, {}, f.At(k.text, k.offset));
        EXPECT_EQ(calls, 1) << k.text;
        EXPECT_TRUE(f.clicks.empty()) << "a right click follows no link";
    }
}

TEST(PageViewerMouse, InheritedMouseEventsComeFirst)
{
    MouseFixture f;
    std::vector<std::string> order;
    f.viewer.OnMouseDown = [&](plat::TComponent* s, plat::TMouseButton, plat::TShiftState, int, int) {
        EXPECT_EQ(s, &f.viewer);
        order.push_back("down");
    };
    f.viewer.OnMouseUp = [&](plat::TComponent*, plat::TMouseButton, plat::TShiftState, int, int) {
        order.push_back("up");
    };
    // Takes the place of the fixture's handler so that all three events land in one list. The link
    // is followed only after OnMouseUp has been raised.
    f.viewer.OnHotSpotClick = [&](plat::TComponent*, const std::string&, bool&) { order.push_back("click"); };
    QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, f.At("Verweis", 2));
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(PageViewerMouse, HoverOverALinkShowsItsCursorAndLeavingClearsIt)
{
    MouseFixture f;
    std::vector<std::string> covered;
    f.viewer.OnHotSpotCovered = [&](plat::TComponent*, const std::string& url) { covered.push_back(url); };
    // Entering the link sets the cursor, keeps address and target, raises OnHotSpotCovered once
    // and starts the timer that will notice the pointer leaving.
    QTest::mouseMove(f.Panel(), f.At("Verweis", 2));
    EXPECT_EQ(f.viewer.PaintPanel().Cursor(), crHandCursor);
    EXPECT_EQ(f.viewer.HoverURL, "ziel.htm");
    EXPECT_EQ(f.viewer.HoverTarget, "rechts");
    EXPECT_EQ(covered, std::vector<std::string>{"ziel.htm"});
    EXPECT_TRUE(f.viewer.HotSpotTimer().Enabled());
    EXPECT_EQ(f.viewer.HotSpotTimer().Interval(), 200);
    EXPECT_NE(f.viewer.Document().HoverLink, nullptr);

    // Resting on the link keeps it.
    QTest::qWait(450);
    // The wait of 450 milliseconds covers two ticks of the 200 millisecond timer, and neither of
    // them reported the link again.
    EXPECT_EQ(covered.size(), 1u);
    EXPECT_EQ(f.viewer.HoverURL, "ziel.htm");

    // Leaving the panel for a place without a window: the next tick clears the hover.
    QCursor::setPos(QPoint(3000, 3000));
    // The panel gets no move that would tell it of the leaving, so the timer has to find out. 300
    // milliseconds leave room for one interval of 200.
    EXPECT_TRUE(QTest::qWaitFor([&] { return covered.size() == 2; }, 300));
    // Leaving is reported through the same event with an empty address.
    EXPECT_EQ(covered.back(), "");
    EXPECT_EQ(f.viewer.HoverURL, "");
    EXPECT_EQ(f.viewer.Document().HoverLink, nullptr);
    // Nothing is covered any more, so the timer stops itself until the next link.
    EXPECT_FALSE(f.viewer.HotSpotTimer().Enabled());
}

TEST(PageViewerMouse, ClearingTheDocumentStopsTheLeaveTimer)
{
    MouseFixture f;
    QTest::mouseMove(f.Panel(), f.At("Verweis", 2));
    ASSERT_TRUE(f.viewer.HotSpotTimer().Enabled());
    // The link under the mouse goes with the document, so a timer left running would tick for
    // something that is no longer there.
    f.viewer.ClearDocument();
    EXPECT_FALSE(f.viewer.HotSpotTimer().Enabled());
}

TEST(PageViewerMouse, HotSpotTickDoesNothingWhileBusy)
{
    MouseFixture f;
    std::vector<std::string> covered;
    f.viewer.OnHotSpotCovered = [&](plat::TComponent*, const std::string& url) { covered.push_back(url); };
    QTest::mouseMove(f.Panel(), f.At("Verweis", 2));
    // The pointer is already off the link, so only Busy can keep the next tick from clearing the
    // hover.
    QCursor::setPos(QPoint(3000, 3000));
    f.viewer.Busy = true;
    // The tick is called directly instead of waited for, which keeps the result free of timing.
    f.viewer.HotSpotTimerTick(nullptr);
    EXPECT_EQ(f.viewer.HoverURL, "ziel.htm");
    EXPECT_NE(f.viewer.Document().HoverLink, nullptr);
    f.viewer.Busy = false;
    f.viewer.HotSpotTimerTick(nullptr);
    EXPECT_EQ(f.viewer.HoverURL, "");
    // One entry for covering the link and one for leaving it; the tick while busy added none.
    EXPECT_EQ(covered, (std::vector<std::string>{"ziel.htm", ""}));
}

TEST(PageViewerMouse, DraggingAboveThePanelScrollsUpByTheDistance)
{
    struct Case
    {
        int above;
        int step;
    };
    // The step depends on how far the pointer is above the panel: 10 pixels give 16 up per move,
    // 20 give 128.
    const std::vector<Case> cases = {{10, -16}, {20, -128}};
    for (const Case& k : cases) {
        MouseFixture f(LongPage());
        // Far enough down that three moves of 128, 384 in all, cannot reach the top and be cut
        // short.
        f.viewer.SetVertPos(3000);
        f.viewer.PaintPanel().Repaint();
        const QPoint start = f.At("Zeile 100");
        // A negative y lies above the upper edge of the panel.
        const QPoint out(start.x(), -k.above);
        QTest::mousePress(f.Panel(), Qt::LeftButton, {}, start);
        // Puts the real pointer at the same place the move event names, so both sources give the
        // viewer one answer.
        QCursor::setPos(f.Panel()->mapToGlobal(out));
        QTest::mouseMove(f.Panel(), out);
        EXPECT_TRUE(f.viewer.AutoScrolling) << k.above;
        const std::vector<int> steps = ScrollSteps(f.viewer, 3);
        // Three equal moves also show that the speed does not grow while the pointer stays still.
        EXPECT_EQ(steps, std::vector<int>(3, k.step)) << k.above;
        EXPECT_GT(f.viewer.Document().SelEnd - f.viewer.Document().SelStart, 0) << "the selection follows";

        // The release ends it.
        QTest::mouseRelease(f.Panel(), Qt::LeftButton, {}, out);
        EXPECT_TRUE(ScrollSteps(f.viewer, 1, 350).empty()) << k.above;
        EXPECT_FALSE(f.viewer.AutoScrolling);
    }
}

TEST(PageViewerMouse, MiddleClickPansUntilAKey)
{
    MouseFixture f(LongPage());
    f.viewer.SetVertPos(1000);
    // Press and release fall on this point, and the distances below are measured from it.
    const QPoint anchor(100, 100);
    QTest::mouseClick(f.Panel(), Qt::MiddleButton, {}, anchor);
    EXPECT_TRUE(f.viewer.Panning) << "a middle click without movement keeps panning on";
    EXPECT_EQ(f.viewer.PaintPanel().Cursor(), crUpDownCursor);

    QTest::mouseMove(f.Panel(), QPoint(100, 130));
    // The step grows with the distance from the anchor: 30 and 60 pixels give 8 per move, 70 give
    // 32, and the 10 pixels used later give none. The cursor shows the direction.
    EXPECT_EQ(ScrollSteps(f.viewer, 3), std::vector<int>(3, 8)) << "30 pixels down";
    EXPECT_EQ(f.viewer.PaintPanel().Cursor(), crDownOnlyCursor);
    QTest::mouseMove(f.Panel(), QPoint(100, 170));
    EXPECT_EQ(ScrollSteps(f.viewer, 3), std::vector<int>(3, 32)) << "70 pixels down";
    QTest::mouseMove(f.Panel(), QPoint(100, 40));
    EXPECT_EQ(ScrollSteps(f.viewer, 2), std::vector<int>(2, -8)) << "60 pixels up";
    EXPECT_EQ(f.viewer.PaintPanel().Cursor(), crUpOnlyCursor);

    // Back near the anchor the view rests with the pan cursor.
    QTest::mouseMove(f.Panel(), QPoint(100, 110));
    // Lets a move that was still due pass before the rest is measured over 350 milliseconds.
    QTest::qWait(150);
    EXPECT_TRUE(ScrollSteps(f.viewer, 1, 350).empty());
    EXPECT_EQ(f.viewer.PaintPanel().Cursor(), crUpDownCursor);

    QTest::keyClick(f.viewer.Widget(), Qt::Key_A);
    EXPECT_FALSE(f.viewer.Panning);
    // The panel gets the viewer's own cursor back, not a fixed one.
    EXPECT_EQ(f.viewer.PaintPanel().Cursor(), f.viewer.Cursor());
    // The same place gave 32 per move while panning, so standing still here means the mode is
    // really off.
    QTest::mouseMove(f.Panel(), QPoint(100, 170));
    EXPECT_TRUE(ScrollSteps(f.viewer, 1, 350).empty()) << "panning has ended";
}

TEST(PageViewerMouse, ReleaseElsewhereOrAnotherPressEndsPanning)
{
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> gesture;
        bool leftHeld;
    };
    // A release only 4 pixels from the press already counts as moved and ends panning, where a
    // click on the spot would keep it. The left press is used up by ending it and starts no
    // selection.
    const std::vector<Case> cases = {
        {"middle release after moving",
         [](QWidget* w) {
             QTest::mousePress(w, Qt::MiddleButton, {}, QPoint(100, 100));
             QTest::mouseRelease(w, Qt::MiddleButton, {}, QPoint(100, 104));
         },
         false},
        {"left press while panning",
         [](QWidget* w) {
             QTest::mouseClick(w, Qt::MiddleButton, {}, QPoint(100, 100));
             QTest::mousePress(w, Qt::LeftButton, {}, QPoint(30, 60));
         },
         true},
    };
    for (const Case& k : cases) {
        MouseFixture f(LongPage());
        k.gesture(f.Panel());
        EXPECT_FALSE(f.viewer.Panning) << k.name;
        EXPECT_FALSE(f.viewer.MouseIsDown) << k.name << ": the press does nothing else";
        EXPECT_EQ(f.viewer.PaintPanel().Cursor(), f.viewer.Cursor()) << k.name;
        // QTest keeps track of held buttons, so the left one must be let go before the next test.
        if (k.leftHeld)
            QTest::mouseRelease(f.Panel(), Qt::LeftButton, {}, QPoint(30, 60));
    }
}

TEST(PageViewerMouse, KeysAndWheelMoveTheView)
{
    // Panel 282 x 182 beside the vertical bar and above the horizontal one: small change 16, large 182 - 16.
    struct Case
    {
        const char* name;
        std::function<void(MouseFixture&)> act;
        int32_t top;   // -1: the last page
        int32_t horz;
    };
    // The inner lambda takes the key by copy, because it is called long after this one has
    // returned. The wheel helper below does the same with its deltas.
    const auto key = [](Qt::Key k) { return [k](MouseFixture& f) { QTest::keyClick(f.viewer.Widget(), k); }; };
    const auto wheel = [](std::vector<int> deltas) {
        return [deltas](MouseFixture& f) {
            for (int delta : deltas) {
                const QPoint at(50, 50);
                // The angle delta carries the movement, 120 for one notch, and the pixel delta
                // stays empty. The event is sent directly, so the view has moved when the call
                // returns.
                QWheelEvent e(at, f.Panel()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(f.Panel(), &e);
            }
        };
    };
    // All cases start at 1000. One notch moves 48, three small changes of 16. Half a notch moves
    // nothing but is kept, so the second half completes the 48. The right key moves by 15, and the
    // left key stays at 0, its lower bound.
    const std::vector<Case> cases = {
        {"page down", key(Qt::Key_PageDown), 1000 + 166, 0},
        {"page up", key(Qt::Key_PageUp), 1000 - 166, 0},
        {"home", key(Qt::Key_Home), 0, 0},
        {"end", key(Qt::Key_End), -1, 0},
        {"down", key(Qt::Key_Down), 1016, 0},
        {"up", key(Qt::Key_Up), 984, 0},
        {"right", key(Qt::Key_Right), 1000, 15},
        {"left at the left edge", key(Qt::Key_Left), 1000, 0},
        {"wheel one notch down", wheel({-120}), 1048, 0},
        {"wheel one notch up", wheel({120}), 952, 0},
        {"wheel two notches down at once", wheel({-240}), 1096, 0},
        {"wheel half a notch", wheel({-60}), 1000, 0},
        {"wheel two halves", wheel({-60, -60}), 1048, 0},
    };
    for (const Case& k : cases) {
        MouseFixture f(LongPage());
        // The expected tops in the table rest on these two sizes, so the test stops here if the
        // layout of the panel changes.
        ASSERT_EQ(f.viewer.PaintPanel().Height(), 182);
        ASSERT_EQ(f.viewer.VScrollBar().LargeChange(), 166);
        f.viewer.SetVertPos(1000);
        k.act(f);
        // The furthest top that still fills the panel: the page's height less that of the panel.
        const int32_t last = f.viewer.DocHeight - f.viewer.PaintPanel().Height();
        EXPECT_EQ(f.viewer.VertPos(), k.top < 0 ? last : k.top) << k.name;
        EXPECT_EQ(f.viewer.Document().YOff, f.viewer.VertPos()) << k.name;
        EXPECT_EQ(f.viewer.HorzPos(), k.horz) << k.name;
    }
}

TEST(PageViewerMouse, KeysNeverScrollAShortPageAboveItsTop)
{
    MouseFixture f;
    // Here the last page would begin at a negative position, the page's height less the larger
    // height of the panel, so each key has to be held at 0.
    ASSERT_LT(f.viewer.DocHeight, f.viewer.PaintPanel().Height());
    for (Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Down}) {
        QTest::keyClick(f.viewer.Widget(), key);
        EXPECT_EQ(f.viewer.VertPos(), 0) << key;
        EXPECT_EQ(f.viewer.Document().YOff, 0) << key;
    }
}

// A load replaces the document and frees the viewer while the button is held and the auto-scroll
// timer runs. Neither may leave a timer that works on what has gone.
TEST(PageViewerMouse, LoadAndReleaseFromATimerWhileAutoScrollingLeaveNothingBehind)
{
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    testing_support::QtPumpRecorder pump;
    testing_support::ShownHost host;
    // Built by hand rather than through the fixture, since Release frees the viewer in the middle
    // of the test.
    auto* viewer = new TPageViewer;
    viewer->SetParent(&host.control);
    viewer->SetBounds(0, 0, 300, 200);
    Show(*viewer, LongPage());
    viewer->SetVertPos(3000);
    viewer->PaintPanel().Repaint();
    // These become null when the widgets are destroyed, so the test can watch for the end of the
    // viewer without using its pointer again.
    QPointer<QWidget> panel(viewer->PaintPanel().Widget());
    QPointer<QWidget> window(viewer->Widget());

    const QPoint start(40, 60), out(40, -30);
    QTest::mousePress(panel, Qt::LeftButton, {}, start);
    QCursor::setPos(panel->mapToGlobal(out));
    QTest::mouseMove(panel, out);
    ASSERT_TRUE(viewer->AutoScrolling);

    int loads = 0;
    plat::TTimer other;
    // Long enough for the auto-scroll to have moved the view before the handler runs, which the
    // check on VertPos confirms.
    other.SetInterval(250);
    other.OnTimer = [&](plat::TComponent*) {
        // Switches itself off first, so the load and the release happen only once.
        other.SetEnabled(false);
        ++loads;
        EXPECT_TRUE(viewer->AutoScrolling);
        EXPECT_LT(viewer->VertPos(), 3000) << "the view has been scrolling";
        Show(*viewer, "<p>Eine andere Seite</p>");
        // After this the viewer may go as soon as the event loop runs; nothing below uses the
        // pointer.
        viewer->Release();
    };
    // Waiting runs the event loop, in which the timer fires and the viewer is then freed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 3000));
    EXPECT_EQ(loads, 1);
    // Whatever timer was left would fire into the freed viewer now.
    QTest::qWait(300);
    // QTest remembers the held button for the tests that follow.
    QTest::mouseRelease(host.control.Widget(), Qt::LeftButton, {}, start);
}

namespace {

// Three images from top to bottom: a plain one, one inside a link and an image input of a form.
// IntoImage numbers them 0, 1 and 2 in this order, and the given sizes leave room for the points
// the tests use.
const char* const ImagePage =
    "<p><img src=\"bild.gif\" width=\"40\" height=\"30\"> Text</p>"
    "<p><a href=\"bild.htm\"><img src=\"verweis.gif\" width=\"40\" height=\"20\"></a></p>"
    "<form action=\"go.htm\"><input type=\"image\" name=\"k\" src=\"knopf.gif\" width=\"40\" height=\"20\"></form>";

struct ImageFixture : MouseFixture
{
    ImageFixture() : MouseFixture(ImagePage) {}
    // A point dx, dy into the n-th image of the page from the top (0 the first), in the paint panel.
    QPoint IntoImage(int n, int dx, int dy)
    {
        // Images already met, in the order a scan by rows from the top first touches them; its
        // size is therefore the number of the next new one.
        std::vector<TImageObj*> seen;
        for (int32_t y = 0; y < viewer.DocHeight; ++y)
            for (int32_t x = 0; x < viewer.PaintPanel().Width(); ++x) {
                // Filled by ImageAtPoint, with ix and iy as the place inside the image. The scan
                // runs in document coordinates, over the whole height of the page.
                TImageObj* image = nullptr;
                int32_t ix = 0, iy = 0;
                if (!viewer.Document().ImageAtPoint(x, y, image, ix, iy) ||
                    std::find(seen.begin(), seen.end(), image) != seen.end())
                    continue;
                // Taking ix and iy off the point found gives the image's upper left corner: at ix
                // 3 the left edge is 3 pixels further left. Then dx and dy are added, and the
                // scroll offset is taken off for the panel.
                if (static_cast<int>(seen.size()) == n)
                    return QPoint(x - ix + dx, y - iy + dy - viewer.Document().YOff);
                seen.push_back(image);
            }
        // Marks the test as failed but does not stop it; the caller goes on with the point 0, 0.
        ADD_FAILURE() << "no image " << n;
        return {};
    }
};

} // namespace

TEST(PageViewerMouse, CursorTellsLinksImagesAndTextApart)
{
    struct Case
    {
        const char* name;
        std::function<QPoint(ImageFixture&)> where;
        plat::TCursor cursor;
    };
    // Over text the panel shows the viewer's own cursor, here the cross. An image without a link
    // and the empty space below the page show the arrow, and whatever a click would act on shows
    // the hand.
    const std::vector<Case> cases = {
        {"plain text", [](ImageFixture& f) { return f.At("Text", 1); }, plat::crCross},
        {"below the page", [](ImageFixture&) { return QPoint(150, 170); }, plat::crArrow},
        {"an image", [](ImageFixture& f) { return f.IntoImage(0, 5, 5); }, plat::crArrow},
        {"an image in a link", [](ImageFixture& f) { return f.IntoImage(1, 5, 5); }, crHandCursor},
        {"an image input", [](ImageFixture& f) { return f.IntoImage(2, 5, 5); }, crHandCursor},
    };
    for (const Case& k : cases) {
        ImageFixture f;
        // Set to something other than the arrow, as otherwise text and empty space could not be
        // told apart.
        f.viewer.SetCursor(plat::crCross);
        f.viewer.OnImageOver = [](plat::TComponent*, TImageObj*, plat::TShiftState, int, int) {};
        QTest::mouseMove(f.Panel(), k.where(f));
        EXPECT_EQ(f.viewer.PaintPanel().Cursor(), k.cursor) << k.name;
    }
}

TEST(PageViewerMouse, ImageEventsNameTheImageAndThePointInsideIt)
{
    ImageFixture f;
    std::vector<std::string> events;
    std::vector<TImageObj*> images;
    f.viewer.OnImageOver = [&](plat::TComponent* s, TImageObj* image, plat::TShiftState, int x, int y) {
        EXPECT_EQ(s, &f.viewer);
        images.push_back(image);
        events.push_back("over " + std::to_string(x) + "," + std::to_string(y));
    };
    f.viewer.OnImageClick = [&](plat::TComponent*, TImageObj* image, plat::TMouseButton button, plat::TShiftState,
                                int x, int y) {
        images.push_back(image);
        // The button is written as its number, so 0 stands for the left and 1 for the right one in
        // the expected list.
        events.push_back("click " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    TImageObj* hit = nullptr;
    f.viewer.OnRightClick = [&](plat::TComponent*, TRightClickParameters& p) {
        hit = p.HitImage;
        events.push_back("right " + std::to_string(p.HitImageX) + "," + std::to_string(p.HitImageY));
    };
    // The same point serves all three gestures, so each event should report 7,9 as the place in
    // the image.
    const QPoint p = f.IntoImage(0, 7, 9);
    QTest::mouseMove(f.Panel(), p);
    QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, p);
    QTest::mouseClick(f.Panel(), Qt::RightButton, {}, p);
    // A right click on an image raises OnImageClick first and OnRightClick after it, both with the
    // same point.
    EXPECT_EQ(events, (std::vector<std::string>{"over 7,9", "click 0 7,9", "click 1 7,9", "right 7,9"}));
    // One entry from the move and one from each click; the image of OnRightClick is kept apart in
    // hit.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_NE(images[0], nullptr);
    EXPECT_EQ(images[1], images[0]);
    EXPECT_EQ(hit, images[0]);
}

TEST(PageViewerMouse, ClickOnAnImageInputSubmitsItsFormWithThePoint)
{
    ImageFixture f;
    std::vector<std::string> submitted;
    f.viewer.Document().OnSubmit = [&](TSender, const std::string& action, const std::string&, const std::string&,
                                       const std::string&, plat::TStringList* results) {
        // Joins the form's action and the result list, so one comparison covers both.
        submitted.push_back(action + " " + results->Text());
    };
    const QPoint p = f.IntoImage(2, 6, 4);
    QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, p);
    // The input is named "k", so the point goes out as k.x and k.y, counted from the image's
    // corner, each on a line of its own.
    EXPECT_EQ(submitted, std::vector<std::string>{"go.htm k.x=6\r\nk.y=4\r\n"});
    EXPECT_TRUE(f.clicks.empty()) << "an image input is no link";
}
