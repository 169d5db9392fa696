/*
 * Follows a frame's SRC from the markup to the document shown: which file or name is asked for,
 * and where in the page the view opens. The fragment after # is split off as the frame's
 * destination before the document is fetched, then used to scroll once the page is there. With a
 * stream request handler the name is passed on as written; without one the viewer reads files and
 * resolves the name against server root, BASE or the set's folder. Handler, root and BASE
 * therefore have to be in place before a load.
 */
#include "frames_on_host.h"

#include "html/frames/view_frame.h"
#include "platform/core/files.h"

#include <gtest/gtest.h>

using html::TFrameViewer;

namespace {

// A page far longer than a frame, with the anchor "part" in its middle.
std::string LongPage()
{
    std::string page = "<p>Top words";
    for (int i = 0; i < 60; ++i)
        page += "<p>Filler before";
    page += "<p><a name=part>Part words</a>";
    for (int i = 0; i < 60; ++i)
        page += "<p>Filler after";
    return page;
}

// Holds for a loaded single page too, since that is shown in a set with one frame. The cast needs
// the first child to be a frame and not a nested set; an empty set makes at() throw.
html::TViewFrame& FirstFrame(TFrameViewer& fv)
{
    return *static_cast<html::TViewFrame*>(fv.CurFrameSet()->Children.at(0));
}

} // namespace

TEST(FrameDestination, DocumentFromARequestOpensAtItsDestination)
{
    struct Case
    {
        const char* load;
        const char* set; // the frame-set document loaded, or nullptr for the page itself
        bool atPart;
        std::vector<std::string> requests;
    };
    // The expected requests never contain #part, so the fragment must be removed before the
    // handler is asked. A fragment without a matching anchor, as in the last row, leaves the page
    // at its top.
    const std::vector<Case> cases = {
        {"page.htm#part", nullptr, true, {"page.htm"}},
        {"page.htm", nullptr, false, {"page.htm"}},
        {"set.htm",
         "<frameset cols=\"*,*\"><frame src=\"page.htm#part\"><frame src=\"page.htm\"></frameset>",
         true,
         {"set.htm", "page.htm", "page.htm"}},
        {"set.htm", "<frameset rows=\"*\"><frame src=\"page.htm#nowhere\"></frameset>", false, {"set.htm", "page.htm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.load) + (c.set ? c.set : ""));
        FramesOnHost t;
        t.docs["page.htm"] = LongPage();
        if (c.set)
            t.docs["set.htm"] = c.set;
        t.fv->LoadRequested(c.load);
        EXPECT_EQ(t.requests, c.requests);
        ASSERT_GE(t.fv->ViewerTotal(), 1);
        html::TPageViewer& viewer = *t.fv->ViewerByIndex(0);
        // Sixty paragraphs lie above the anchor.
        if (c.atPart) {
            // A low bound that doesn't depend on exact font heights: sixty paragraphs above the
            // anchor need just over 10 pixels each to pass 600.
            EXPECT_GT(viewer.VertPos(), 600);
        } else {
            EXPECT_EQ(viewer.VertPos(), 0);
        }
        // A frame without destination starts at the top.
        if (t.fv->ViewerTotal() == 2) {
            EXPECT_EQ(t.fv->ViewerByIndex(1)->VertPos(), 0);
        }
    }
}

TEST(FrameDestination, HistoryStepBackRestoresTheReadingPositionNotTheDestination)
{
    FramesOnHost t;
    // History must be on before the first load; otherwise the set would be freed when the next
    // page replaces it and there would be no entry to return to.
    t.fv->SetHistoryMaxCount(5);
    t.docs["set.htm"] = "<frameset cols=\"*,*\"><frame src=\"page.htm#part\"><frame src=\"b.htm\"></frameset>";
    t.docs["page.htm"] = LongPage();
    t.docs["b.htm"] = "<p>b";
    t.docs["next.htm"] = "<p>Next";
    t.fv->LoadRequested("set.htm");
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    html::TPageViewer& jumped = *t.fv->ViewerByIndex(0);
    ASSERT_GT(jumped.VertPos(), 600);
    // Moves away from the anchor, so that the position saved for the entry (0) and the destination
    // (above 600) can be told apart after the step back.
    jumped.SetVertPos(0);

    t.fv->LoadRequested("next.htm");
    // Entry 0 is the newest, so 1 is the frame set loaded before next.htm.
    t.fv->SetHistoryPos(1);
    ASSERT_EQ(t.fv->CurFrameSet()->CurrentFile, "set.htm");
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    EXPECT_EQ(t.fv->ViewerByIndex(0)->VertPos(), 0);
    EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find("Top words"), std::string::npos);
}

TEST(FrameFileSource, SourceIsReadAgainstServerRootBaseOrTheSetsFolder)
{
    struct Case
    {
        const char* base; // the set document's BASE, or nullptr for none
        const char* src;
        bool withRoot;
        const char* file; // below the fresh folder
        const char* words;
    };
    // A plain name goes to the folder of the set document, or to the BASE if there is one; a file
    // name at the end of the BASE is dropped, so other/index.htm acts like other/. DosPath selects
    // the current folder instead. A leading slash means the server root and wins over a BASE.
    const std::vector<Case> cases = {
        {nullptr, "a.htm", false, "site/a.htm", "Beside words"},
        {nullptr, "sub/b.htm", false, "site/sub/b.htm", "Sub words"},
        {"other/", "a.htm", false, "other/a.htm", "Base words"},
        {"other/index.htm", "a.htm", false, "other/a.htm", "Base words"},
        {"DosPath", "a.htm", false, "a.htm", "Current words"},
        {nullptr, "/a.htm", true, "root/a.htm", "Root words"},
        {"other/", "/a.htm", true, "root/a.htm", "Root words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base ? c.base : "(no base)") + " " + c.src);
        FramesOnHost t;
        // Without a handler for requests the viewer takes its documents from disk.
        t.fv->OnStreamRequest = nullptr;
        for (const char* folder : {"site/sub", "other", "root"})
            std::filesystem::create_directories(t.dir / folder);
        // Files of the same name hold different words, so the text on show tells which folder was
        // read.
        testing_support::WriteFile(t.dir / "site" / "a.htm", "<p>Beside words");
        testing_support::WriteFile(t.dir / "site" / "sub" / "b.htm", "<p>Sub words");
        testing_support::WriteFile(t.dir / "other" / "a.htm", "<p>Base words");
        testing_support::WriteFile(t.dir / "a.htm", "<p>Current words");
        testing_support::WriteFile(t.dir / "root" / "a.htm", "<p>Root words");
        std::string head;
        if (c.base)
            head = std::string("<head><base href=\"") + c.base + "\"></head>";
        testing_support::WriteFile(t.dir / "site" / "set.htm",
                                   head + "<frameset rows=\"*\"><frame src=\"" + c.src + "#part\"></frameset>");
        if (c.withRoot)
            t.fv->SetServerRoot(" " + (t.dir / "root").string() + "\\ ");

        t.fv->LoadTopLevel("site\\set.htm");
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
        EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find(c.words), std::string::npos)
            << DocumentText(*t.fv->ViewerByIndex(0));
        const html::TViewFrame& frame = FirstFrame(*t.fv);
        // Source may be relative to the current folder, so it is expanded to a full path before
        // comparing.
        EXPECT_EQ(plat::ExpandFileName(frame.Source), (t.dir / c.file).string());
        EXPECT_EQ(frame.Destination, "#part");
    }
}

// In this mode neither the server root nor the BASE touches the name, although both are set: the
// handler gets /a.htm and decides itself what it means.
TEST(FrameFileSource, RequestModeKeepsTheSourceAsWritten)
{
    FramesOnHost t;
    t.fv->SetServerRoot("/srv");
    t.docs["set.htm"] = "<head><base href=\"other/\"></head><frameset rows=\"*\"><frame src=\"/a.htm\"></frameset>";
    t.docs["/a.htm"] = "<p>Requested words";
    t.fv->LoadRequested("set.htm");
    EXPECT_EQ(FirstFrame(*t.fv).Source, "/a.htm");
    EXPECT_EQ(t.requests, std::vector<std::string>({"set.htm", "/a.htm"}));
    ASSERT_EQ(t.fv->ViewerTotal(), 1);
    EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find("Requested words"), std::string::npos);
}
