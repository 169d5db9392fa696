/*
 * Loads one post through a TFrameViewer whose stream requests are answered by TPageRequests, and
 * compares the document with what unzip extracts for the same entry. A second load is asked for
 * from the message pump during the first, and must leave no trace in the current file or the
 * history.
 */
#include "app/requests/page_requests.h"

#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "platform/core/hooks.h"
#include "support/capture.h"
#include "support/forum_fixture.h"
#include "support/paths.h"

#include "gui/control_recorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The handler needs a status view; what it writes there does not matter here.
struct StatusSink : app::TStatusView
{
    void SetPanelText(int, const std::string&) override {}
};

} // namespace

TEST(FrameViewerRequests, PagesOfTheForumCopyComeThroughTheApplicationsHandler)
{
    const std::filesystem::path start = testing_support::ForumCopy();
    ASSERT_FALSE(start.empty());
    testing_support::InFolder in(start);
    plat::HookRecorder rec;
    testing_support::ShownHost host;
    app::TForumState state;
    state.CurrentForum = "forumA";
    StatusSink status;
    app::TPageRequests handler(state, status);

    html::TFrameViewer fv;
    fv.SetParent(&host.control);
    fv.SetBounds(0, 0, 300, 200);
    // The binding holds a plain pointer, so handler is declared before fv and outlives it.
    fv.OnStreamRequest = std::bind_front(&app::TPageRequests::FrameViewer1StreamRequest, &handler);
    fv.SetHistoryMaxCount(5);

    // The extraction pumps messages: a load asked for meanwhile does nothing.
    int pumps = 0;
    // Only the first pump asks for a load, so the request cannot repeat itself.
    rec.onPump = [&] {
        if (pumps++ == 0)
            fv.LoadRequested("messages/5.htm");
    };
    fv.LoadRequested("messages/123.htm");
    ASSERT_GT(pumps, 0) << "the extraction never pumped messages";
    EXPECT_EQ(fv.CurFrameSet()->CurrentFile, "messages/123.htm");
    ASSERT_EQ(fv.ViewerTotal(), 1);
    const std::string expected =
        testing_support::Capture("unzip -p '" + (start / "forumA/x0xxxx.zip").string() + "' 123.htm");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(fv.ViewerByIndex(0)->DocumentText, expected);
    // A second entry would mean that the load of messages/5.htm had gone through.
    EXPECT_EQ(fv.History().Count(), 1);
    EXPECT_EQ(rec.beeps, 0);
}
