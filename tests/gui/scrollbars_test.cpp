/*
 * Checks two scroll bar classes against the QScrollBar beneath them, reading what it shows and
 * driving it with slider actions as a user would. T32ScrollBar keeps the values it is given and
 * reports an action to OnNotify; it moves just when the handler calls PutPosition. TScrollBar
 * works out the new position itself, passes it to OnScroll by reference and takes what the handler
 * leaves there.
 */
#include "control_recorder.h"

#include "platform/gui/scrollbars.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using testing_support::ShownHost;

namespace {

// The cast is unchecked, so c must be a control whose widget is a QScrollBar, as with both bar
// classes here.
QScrollBar* QtBar(plat::TWinControl& c)
{
    return static_cast<QScrollBar*>(c.Widget());
}

} // namespace

TEST(T32ScrollBar, LargestPositionIsMaxLessPagePlusOneAndFullRange)
{
    ShownHost host;
    plat::T32ScrollBar bar;
    bar.SetParent(&host.control);
    bar.SetBounds(280, 0, 16, 200);
    struct Case
    {
        int pos, page, min, max;
        int shownMax, shownPos;
        bool enabled;
    };
    // The shown maximum is max - page + 1, but not below 0: 1000 - 101 + 1 = 900. A page of 500
    // over a maximum of 100 gives -399 and so 0, and the bar is disabled.
    const std::vector<Case> cases = {
        {0, 101, 0, 1000, 900, 0, true},
        {5000, 101, 0, 1000, 900, 900, true}, // the bar clamps what it shows
        {-3, 101, 0, 1000, 900, 0, true},
        {0, 401, 0, 400, 0, 0, false}, // a document shorter than the panel: nothing scrolls
        {0, 500, 0, 100, 0, 0, false},
        {3'000'000, 501, 0, 100'000'000, 99'999'500, 3'000'000, true}, // far beyond 16 bits
    };
    // One bar serves all rows, so the last row also shows that a disabled bar is enabled again.
    for (const Case& k : cases) {
        bar.ApplyRange(k.pos, k.page, k.min, k.max);
        EXPECT_EQ(QtBar(bar)->maximum(), k.shownMax) << k.max;
        EXPECT_EQ(QtBar(bar)->value(), k.shownPos) << k.pos;
        EXPECT_EQ(bar.Enabled(), k.enabled) << k.max;
        EXPECT_EQ(bar.Pos32(), k.pos); // kept as given
        EXPECT_EQ(bar.Page32(), k.page);
        EXPECT_EQ(bar.Max32(), k.max);
    }
}

TEST(T32ScrollBar, UnchangedValuesDoNotTouchTheBar)
{
    plat::T32ScrollBar bar;
    bar.ApplyRange(10, 100, 0, 500);
    const int updates = bar.RangeUpdates();
    bar.ApplyRange(10, 100, 0, 500);
    bar.PutPosition(10);
    bar.PutMax(500);
    EXPECT_EQ(bar.RangeUpdates(), updates);
    // Each changed value costs exactly one update, hence + 2 below.
    bar.PutPosition(11);
    bar.PutMax(600);
    EXPECT_EQ(bar.RangeUpdates(), updates + 2);
    EXPECT_EQ(bar.Pos32(), 11);
    EXPECT_EQ(bar.Max32(), 600);
    EXPECT_EQ(bar.Page32(), 100);
}

TEST(T32ScrollBar, UserActionsArriveAsScrollCodesAndMoveOnlyAsTheHandlerSays)
{
    ShownHost host;
    plat::T32ScrollBar bar;
    bar.SetParent(&host.control);
    bar.SetBounds(280, 0, 16, 200);
    bar.ApplyRange(100, 101, 0, 1000);
    std::vector<std::pair<plat::TScrollCode, int>> seen;
    bool follow = false;
    bar.OnNotify = [&](plat::T32ScrollBar* sender, plat::TScrollCode code) {
        seen.emplace_back(code, sender->TrackPos());
        if (follow && code == plat::scTrack)
            sender->PutPosition(sender->TrackPos());
    };
    struct Case
    {
        QAbstractSlider::SliderAction action;
        plat::TScrollCode code;
    };
    const std::vector<Case> cases = {
        {QAbstractSlider::SliderSingleStepSub, plat::scLineUp},
        {QAbstractSlider::SliderSingleStepAdd, plat::scLineDown},
        {QAbstractSlider::SliderPageStepSub, plat::scPageUp},
        {QAbstractSlider::SliderPageStepAdd, plat::scPageDown},
        {QAbstractSlider::SliderToMinimum, plat::scTop},
        {QAbstractSlider::SliderToMaximum, plat::scBottom},
    };
    for (const Case& k : cases) {
        seen.clear();
        QtBar(bar)->triggerAction(k.action);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, k.code);
        // A QScrollBar would move by itself on such an action; this one must stay until the
        // handler calls PutPosition.
        EXPECT_EQ(QtBar(bar)->value(), 100) << "the handler moved nothing";
        EXPECT_EQ(bar.Pos32(), 100);
    }
    // Dragging the thumb: the track position reaches the handler, which follows it.
    seen.clear();
    follow = true;
    QtBar(bar)->setSliderDown(true);
    QtBar(bar)->setSliderPosition(640);
    QtBar(bar)->setSliderDown(false);
    // More notices may come in between, so just the first and the last two are checked.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(plat::scTrack, 640));
    EXPECT_EQ(seen[seen.size() - 2], std::make_pair(plat::scPosition, 640));
    EXPECT_EQ(seen.back().first, plat::scEndScroll);
    EXPECT_EQ(bar.Pos32(), 640);
    EXPECT_EQ(QtBar(bar)->value(), 640);
}

TEST(ScrollBar, OnScrollGetsTheComputedPositionAndMayChangeIt)
{
    plat::TScrollBar bar;
    bar.SetParams(100, 0, 1000);
    bar.SetSmallChange(15);
    bar.SetLargeChange(300);
    bar.SetPageSize(200);
    std::vector<std::pair<plat::TScrollCode, int>> seen;
    int changes = 0;
    bar.OnChange = [&](plat::TComponent*) { ++changes; };
    bar.OnScroll = [&](plat::TComponent*, plat::TScrollCode code, int& pos) {
        seen.emplace_back(code, pos);
        pos = std::min(pos, 1000 - 250); // the viewer keeps the last page inside the document
    };
    struct Case
    {
        QAbstractSlider::SliderAction action;
        plat::TScrollCode code;
        int offered, kept;
    };
    // The rows run in order on one bar: 100 + 15 = 115, 115 + 300 = 415, 415 - 15 = 400, 400 - 300
    // = 100. From 750 a page down would be 1050; it is offered as 1000 and cut back to 750.
    const std::vector<Case> cases = {
        {QAbstractSlider::SliderSingleStepAdd, plat::scLineDown, 115, 115},
        {QAbstractSlider::SliderPageStepAdd, plat::scPageDown, 415, 415},
        {QAbstractSlider::SliderSingleStepSub, plat::scLineUp, 400, 400},
        {QAbstractSlider::SliderPageStepSub, plat::scPageUp, 100, 100},
        {QAbstractSlider::SliderToMaximum, plat::scBottom, 1000, 750},
        {QAbstractSlider::SliderPageStepAdd, plat::scPageDown, 1000, 750}, // clamped to Max before the handler
        {QAbstractSlider::SliderToMinimum, plat::scTop, 0, 0},
    };
    for (const Case& k : cases) {
        seen.clear();
        QtBar(bar)->triggerAction(k.action);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::make_pair(k.code, k.offered));
        EXPECT_EQ(bar.Position(), k.kept);
    }
    EXPECT_EQ(changes, 6); // the second page down changed nothing
    // 1000 - 200 + 1. The offered positions still go up to 1000, beyond what the Qt bar can show.
    EXPECT_EQ(QtBar(bar)->maximum(), 801);
}
