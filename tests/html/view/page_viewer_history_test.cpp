// The viewer's history of documents, its visited links, links followed inside the viewer, named positions and
// queued form submissions, on pages parsed by the tree builder and measured with the fixed provider.
#include "html/doc/font_runs.h"
#include "html/doc/section_list.h"
#include "html/forms/doc_form.h"
#include "html/forms/form_control.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"

#include "viewer_on_host.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace html;

namespace {

// A page with a title, forty paragraphs, the named position "mid" halfway down and the given body text on top.
std::string TallPage(const std::string& title, const std::string& top = "")
{
    // The position "top" comes before the extra body text, so jumping to it leads to the very
    // start of the document.
    std::string page = "<html><head><title>" + title + "</title></head><body><a name=\"top\"></a>" + top;
    for (int i = 0; i < 40; ++i) {
        // Written with a capital, while the tests ask for "mid" and "MID" as well: finding it
        // depends on a comparison without case.
        if (i == 20)
            page += "<a name=\"Mid\"></a>";
        page += "<p>Zeile " + std::to_string(i) + "</p>";
    }
    return page + "</body></html>";
}

// Adds to the hosted viewer what the tests compare: its lists copied into vectors, the colours of
// its links, and links followed without a mouse.
struct HistoryFixture : ViewerOnHost
{
    std::vector<std::string> History()
    {
        std::vector<std::string> out;
        for (int i = 0; i < viewer.History().Count(); ++i)
            out.push_back(viewer.History()[i]);
        return out;
    }
    std::vector<std::string> Visited()
    {
        std::vector<std::string> out;
        for (int i = 0; i < viewer.Visited().Count(); ++i)
            out.push_back(viewer.Visited()[i]);
        return out;
    }
    // Each link of the document as written, with whether all its runs show the visited colour.
    std::map<std::string, bool> LinkStates()
    {
        std::map<std::string, bool> out;
        // A document without links may have no list at all; the result is then an empty map.
        if (const auto* links = viewer.DocumentLinks())
            for (const TFontObj* run : *links) {
                // The first run of an address creates the entry; for a later run emplace leaves it
                // alone and the line below combines the two. One run in the unvisited colour is
                // enough to turn the whole link false.
                auto [it, added] = out.emplace(run->UrlTarget.Url, run->Visited);
                it->second = it->second && run->Visited;
            }
        return out;
    }
    // Follows a link as a click on it does.
    void Follow(const std::string& url)
    {
        // FollowHotSpot takes no argument: it follows the address under the mouse, so that has to
        // be set first.
        viewer.HoverURL = url;
        viewer.FollowHotSpot();
    }
    // The viewer records full file names, so expected names are expanded in the same way before
    // they are compared.
    std::string Path(const std::string& name) { return plat::ExpandFileName((dir / name).string()); }
};

} // namespace

TEST(PageViewerHistory, KeepsTheNewestEntriesWithThePositionsTheyWereLeftAt)
{
    struct Case
    {
        int max;
        std::vector<std::string> expected; // newest first
        int changes;                       // OnHistoryChange calls
    };
    // Four pages are loaded in each case. With a maximum of 3 the fourth load drops A, yet the
    // change event still comes four times, once for each load; with 0 nothing is recorded and no
    // event is raised.
    const std::vector<Case> cases = {
        {0, {}, 0},
        {3, {"D", "C", "B"}, 4},
        {6, {"D", "C", "B", "A"}, 4},
    };
    for (const Case& k : cases) {
        HistoryFixture f;
        int changes = 0;
        f.viewer.OnHistoryChange = [&](plat::TComponent* sender) {
            EXPECT_EQ(sender, &f.viewer);
            ++changes;
        };
        f.viewer.SetHistoryMaxCount(k.max);
        std::map<std::string, int64_t> leftAt;
        int step = 0;
        for (const std::string name : {"A", "B", "C", "D"}) {
            f.viewer.LoadHtmlFile(f.WriteFile(name + ".htm", TallPage(name)));
            // The pages are left at 30, 60, 90 and 120, all different, so a position stored with
            // the wrong entry would be noticed.
            f.viewer.MoveTopTo(30 * ++step);
            // History entries hold the reading position, not the scroll offset given to MoveTopTo,
            // so that is the value to remember.
            leftAt[name] = f.viewer.ReadingPos();
        }
        ASSERT_EQ(f.viewer.History().Count(), static_cast<int>(k.expected.size())) << k.max;
        EXPECT_EQ(changes, k.changes) << k.max;
        for (int i = 0; i < f.viewer.History().Count(); ++i) {
            const std::string& name = k.expected[static_cast<size_t>(i)];
            EXPECT_EQ(f.viewer.History()[i], f.Path(name + ".htm")) << k.max;
            EXPECT_EQ(f.viewer.TitleHistory()[i], name) << k.max;
            // The newest entry was made at the top and has not been left yet.
            const int64_t expected = i == 0 ? 0 : leftAt[name];
            EXPECT_EQ(f.viewer.PositionHistory()[i]->TopPos, expected) << k.max << " " << name;
            EXPECT_EQ(f.viewer.PositionHistory()[i]->DocKind, 0) << k.max;
        }
        EXPECT_EQ(f.viewer.HistoryIndex, 0);
    }
}

TEST(PageViewerHistory, LoweringTheMaximumEmptiesTheHistoryAndRaisingKeepsIt)
{
    HistoryFixture f;
    int changes = 0;
    f.viewer.OnHistoryChange = [&](plat::TComponent*) { ++changes; };
    f.viewer.SetHistoryMaxCount(3);
    f.viewer.LoadHtmlFile(f.WriteFile("a.htm", TallPage("A")));
    f.viewer.LoadPlainTextFile(f.WriteFile("b.txt", "plain"));
    ASSERT_EQ(f.History(), (std::vector<std::string>{f.Path("b.txt"), f.Path("a.htm")}));
    // Entries keep the kind of their document: 1 for plain text, 0 for a page of HTML.
    EXPECT_EQ(f.viewer.PositionHistory()[0]->DocKind, 1);
    // Forgets the events of the two loads, so the count below covers the changes of the maximum
    // alone.
    changes = 0;

    f.viewer.SetHistoryMaxCount(5);
    f.viewer.SetHistoryMaxCount(-1);
    EXPECT_EQ(f.viewer.History().Count(), 2) << "raised, and a negative value ignored";
    EXPECT_EQ(f.viewer.HistoryMaxCount(), 5);
    // Lowering from 5 to 4 would still leave room for both entries, but any lowering empties the
    // history instead of trimming it.
    f.viewer.SetHistoryMaxCount(4);
    EXPECT_EQ(f.viewer.History().Count(), 0);
    EXPECT_EQ(f.viewer.TitleHistory().Count(), 0);
    EXPECT_EQ(f.viewer.PositionHistory().Count(), 0);
    EXPECT_EQ(f.viewer.HistoryMaxCount(), 4);
    // The one event comes from the emptying; neither raising the maximum nor the ignored negative
    // value raised any.
    EXPECT_EQ(changes, 1);
    f.viewer.EmptyHistory();
    EXPECT_EQ(changes, 1) << "an empty history raises nothing";
}

TEST(PageViewerHistory, JumpToANamedPositionAddsAnEntryOnlyWhenTheViewMoved)
{
    HistoryFixture f;
    // Well above the four entries the steps produce, so none is dropped by the limit.
    f.viewer.SetHistoryMaxCount(10);
    const std::string page = f.WriteFile("page.htm", TallPage("Seite"));
    f.viewer.LoadHtmlFile(page);
    ASSERT_EQ(f.viewer.History().Count(), 1);
    f.viewer.MoveTopTo(0);

    // Steps in order; each starts where the one before left the view.
    struct Step
    {
        std::string link;
        bool moved;
        int entries;
    };
    // Entries are added for movement, not for clicks: the first jump goes from the top to the
    // middle and makes 2 out of 1, the repeat with other capitals finds the view already there and
    // leaves 2.
    const std::vector<Step> steps = {
        {"#mid", true, 2},                                 // names compare without case
        {"#MID", false, 2},                                // already there
        {"#nowhere", false, 2},                            // not in the document
        {"#top", true, 3},      {"page.htm#Mid", true, 4}, // the file on show, by name
        {"page.htm", false, 4},                            // the file on show without a destination
    };
    for (const Step& s : steps) {
        // Both values are taken before the click: the offset tells whether the view moved, the
        // reading position is what the entry being left must hold.
        const int32_t before = f.viewer.VertPos();
        const int64_t left = f.viewer.ReadingPos();
        f.Follow(s.link);
        EXPECT_EQ(f.viewer.VertPos() != before, s.moved) << s.link;
        ASSERT_EQ(f.viewer.History().Count(), s.entries) << s.link;
        // The entry the jump left holds the position it was left at, the new one where the jump went.
        if (s.moved) {
            // The new entry is put in front, so the one that was current before the jump is now at
            // index 1.
            EXPECT_EQ(f.viewer.PositionHistory()[1]->TopPos, left) << s.link;
            EXPECT_EQ(f.viewer.PositionHistory()[0]->TopPos, f.viewer.ReadingPos()) << s.link;
        }
    }
    // Jumps within a page make entries of the same file name, without the destination; they differ
    // in their positions alone.
    EXPECT_EQ(f.History(), std::vector<std::string>(4, f.Path("page.htm")));
}

TEST(PageViewerHistory, LoadWithADestinationScrollsToItAndReloadingKeepsTheView)
{
    HistoryFixture f;
    f.viewer.SetHistoryMaxCount(5);
    const std::string page = f.WriteFile("page.htm", TallPage("Seite"));
    f.viewer.LoadHtmlFile(page + "#mid");
    const int32_t mid = f.viewer.VertPos();
    EXPECT_GT(mid, 0);
    // The visited list keeps the destination as part of the name, so a page and a position in it
    // are separate visits.
    EXPECT_EQ(f.Visited(), std::vector<std::string>{f.Path("page.htm") + "#mid"});
    // Moves 40 away from the named position, so that a reload which jumped to it again, or went
    // back to the top, would show.
    f.viewer.MoveTopTo(mid + 40);
    f.viewer.LoadHtmlFile(page);
    EXPECT_EQ(f.viewer.VertPos(), mid + 40);
    EXPECT_EQ(f.viewer.History().Count(), 1) << "the same file again makes no entry";
}

TEST(PageViewerHistory, FollowsLinksByTheirExtensionUnlessTheHostHandlesThem)
{
    struct Case
    {
        std::string link;
        bool handled;
        std::string shown; // "" : the page stays
        uint8_t kind;
    };
    const std::vector<Case> cases = {
        {"next.htm", false, "next.htm", 0}, {"next.htmlx", false, "next.htmlx", 0}, // counts as ".HTML"
        {"Pic.GIF", false, "Pic.GIF", 2},   {"notes.txt", false, "", 0},            // an extension not listed
        {"next.htm", true, "", 0},                                                  // the host took the click
    };
    for (const Case& k : cases) {
        HistoryFixture f;
        f.viewer.SetHistoryMaxCount(5);
        const std::string start = f.WriteFile("start.htm", TallPage("Start"));
        // Every target exists on disk, so the page staying in place for notes.txt or for a handled
        // click cannot come from a missing file.
        f.WriteFile("next.htm", TallPage("Next"));
        f.WriteFile("next.htmlx", TallPage("Next"));
        f.WriteFile("notes.txt", "text");
        // The six signature bytes without any picture data are enough here: the file still becomes
        // the one shown, as kind 2.
        f.WriteFile("Pic.GIF", "GIF89a");
        f.viewer.LoadHtmlFile(start);
        std::vector<std::string> asked;
        f.viewer.OnHotSpotClick = [&](plat::TComponent* sender, const std::string& src, bool& handled) {
            EXPECT_EQ(sender, &f.viewer);
            // The host finds the flag false on entry; unless it sets it to true, the viewer goes
            // on to follow the link itself.
            EXPECT_FALSE(handled);
            asked.push_back(src);
            handled = k.handled;
        };
        f.Follow(k.link);
        // The host is asked exactly once for each click, with the link as written, even when its
        // extension is not one the viewer follows.
        EXPECT_EQ(asked, std::vector<std::string>{k.link}) << k.link;
        const std::string shown = k.shown.empty() ? f.Path("start.htm") : f.Path(k.shown);
        EXPECT_EQ(f.viewer.ShownFile, shown) << k.link;
        EXPECT_EQ(f.viewer.DocKind, k.kind) << k.link;
        // The start page accounts for one entry, and a followed link adds the second.
        EXPECT_EQ(f.viewer.History().Count(), k.shown.empty() ? 1 : 2) << k.link;
    }
}

TEST(PageViewerHistory, LinkToAMissingFileFailsAndRecordsNothing)
{
    HistoryFixture f;
    f.viewer.SetHistoryMaxCount(5);
    f.viewer.LoadHtmlFile(f.WriteFile("start.htm", TallPage("Start")));
    // The error reaches the caller of FollowHotSpot, and the checks below show the viewer as it
    // was: no new entry, no visit recorded and Busy not left set.
    EXPECT_THROW(f.Follow("gone.htm#mid"), plat::EInOutError);
    EXPECT_EQ(f.viewer.History().Count(), 1);
    EXPECT_TRUE(f.Visited().empty());
    EXPECT_FALSE(f.viewer.Busy);
}

TEST(PageViewerHistory, LinksBecomeFileNamesAgainstTheShownFileOrTheBase)
{
    HistoryFixture f;
    // Relative links are resolved against the folder of this file as long as no base is set.
    f.viewer.LoadHtmlFile(f.WriteFile("a.htm", "<p>x</p>"));
    const std::string cwd = plat::GetCurrentDir();
    struct Case
    {
        std::string link, base, root, expected;
    };
    // Blanks around a link are dropped and escapes decoded, so "  sub/b%20c.htm " becomes "sub/b
    // c.htm" beside the shown file. A relative base counts from the current directory, but a
    // relative server root from the folder of the shown file. With the base "dospath" the link is
    // left as it is.
    const std::vector<Case> cases = {
        {"http://host/x.htm", "", "", "http://host/x.htm"},
        {"b.htm", "", "", f.Path("b.htm")},
        {"  sub/b%20c.htm ", "", "", f.Path("sub/b c.htm")},
        {"../b.htm", "", "", plat::ExpandFileName((f.dir / "../b.htm").string())},
        {"b.htm", "base/", "", cwd + "/base/b.htm"},
        {"b.htm", "dospath", "", "b.htm"},
        {"c:\\x.htm", "", "", "c:\\x.htm"},
        {"/x/b.htm", "", "", "\\x\\b.htm"}, // rooted: never the disk's root
        {"/x/b.htm", "", "root", f.Path("root/x/b.htm")},
    };
    for (const Case& k : cases) {
        // Base and root are set in every pass, also when empty, so a case never inherits them from
        // the one before.
        f.viewer.BasePath = k.base;
        f.viewer.SetServerRoot(k.root);
        EXPECT_EQ(f.viewer.LinkToFileName(k.link), k.expected) << k.link << " base " << k.base;
    }
}

TEST(PageViewerHistory, VisitedLinksCompareWithoutCaseAndKeepTheNewest)
{
    HistoryFixture f;
    const std::string page = f.WriteFile(
        "page.htm", TallPage("Seite", "<a href=\"b.htm\">B</a> <a href=\"C.htm\">C</a> <a href=\"#mid\">M</a>"));
    f.viewer.LoadHtmlFile(page);
    // The visited list holds full names while LinkStates is keyed by the links as written, so the
    // two differ for the same target.
    const std::string b = f.Path("b.htm"), c = f.Path("C.htm"), mid = f.Path("page.htm") + "#mid";
    using States = std::map<std::string, bool>;
    ASSERT_EQ(f.LinkStates(), (States{{"b.htm", false}, {"C.htm", false}, {"#mid", false}}));

    struct Step
    {
        std::function<void()> act;
        std::vector<std::string> visited;
        States states;
    };
    // The steps build on one another and must run in this order; each starts with the list and the
    // colours left by the one before.
    const std::vector<Step> steps = {
        {[&] { f.viewer.RecordVisit(plat::LowerCase(c)); },
         {plat::LowerCase(c)},
         {{"b.htm", false}, {"C.htm", true}, {"#mid", false}}},
        {[&] { f.viewer.RecordVisit(b); },
         {b, plat::LowerCase(c)},
         {{"b.htm", true}, {"C.htm", true}, {"#mid", false}}},
        // A repeat moves to the front.
        {[&] { f.viewer.RecordVisit(c); }, {c, b}, {{"b.htm", true}, {"C.htm", true}, {"#mid", false}}},
        // Two kept: the oldest goes, its link keeps its colour until the next load.
        {[&] {
             // Two entries, C.htm and b.htm, are in the list at this point. Following "#mid" puts
             // a third in front, and b.htm, now the oldest, is dropped.
             f.viewer.SetVisitedMaxCount(2);
             f.Follow("#mid");
         },
         {mid, c},
         {{"b.htm", true}, {"C.htm", true}, {"#mid", true}}},
        // 0 clears the list and every visited colour at once.
        {[&] { f.viewer.SetVisitedMaxCount(0); }, {}, {{"b.htm", false}, {"C.htm", false}, {"#mid", false}}},
        {[&] { f.viewer.RecordVisit(b); }, {}, {{"b.htm", false}, {"C.htm", false}, {"#mid", false}}},
        // Visits made before a load mark the new document's links.
        {[&] {
             // Raises the maximum again after the step that set it to 0; a negative value just
             // before does not keep the 50 from taking effect. The visit is then recorded in
             // capitals, so marking the reloaded page's link needs the comparison without case.
             f.viewer.SetVisitedMaxCount(-5);
             f.viewer.SetVisitedMaxCount(50);
             f.viewer.RecordVisit(plat::UpperCase(b));
             f.viewer.LoadHtmlFile(page);
         },
         {plat::UpperCase(b)},
         {{"b.htm", true}, {"C.htm", false}, {"#mid", false}}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act();
        EXPECT_EQ(f.Visited(), steps[i].visited) << "step " << i;
        EXPECT_EQ(f.LinkStates(), steps[i].states) << "step " << i;
    }
}

TEST(PageViewerHistory, LeavingAPageKeepsItsFormValuesInItsEntry)
{
    HistoryFixture f;
    f.viewer.SetHistoryMaxCount(5);
    f.viewer.LoadHtmlFile(f.WriteFile("form.htm", "<form><input name=\"q\" value=\"Teich\"></form>"));
    // A copy of the form's state taken while the page is on show, to compare with what the viewer
    // stores by itself on leaving.
    const std::unique_ptr<TFormData> saved = f.viewer.SaveFormState();
    ASSERT_NE(saved, nullptr);
    f.viewer.LoadHtmlFile(f.WriteFile("next.htm", "<p>x</p>"));
    ASSERT_EQ(f.viewer.History().Count(), 2);
    // The history entry owns the data; this pointer is valid while the entry stays in the history.
    const TFormData* kept = f.viewer.PositionHistory()[1]->SavedFormData.get();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->Count(), 1);
    EXPECT_EQ(kept->Items(0)->Text(), saved->Items(0)->Text());
    EXPECT_EQ(f.viewer.PositionHistory()[0]->SavedFormData, nullptr);
    EXPECT_EQ(f.viewer.SaveFormState(), nullptr) << "the page on show has no form";
    // An entry without saved values holds null, so restoring from null has to be possible; the
    // call need only return without an error.
    f.viewer.RestoreFormState(nullptr);
}

TEST(PageViewerSubmit, TwoSubmissionsInOneTurnReachTheHostTwiceWithTheSecondsArguments)
{
    HistoryFixture f;
    f.viewer.LoadHtmlFile(f.WriteFile("form.htm", "<form action=\"first.cgi\" method=\"post\" target=\"main\">"
                                                  "<input name=\"q\" value=\"Teich\"></form>"));
    struct Call
    {
        std::string action, target, method;
        std::vector<std::string> results;
    };
    // Collects what reaches the host. The strings of the results list are copied during the call,
    // so the checks do not depend on how long that list lives.
    std::vector<Call> calls;
    f.viewer.SetOnFormSubmit([&](TSender sender, const std::string& action, const std::string& target,
                                 const std::string&, const std::string& method, plat::TStringList* results) {
        EXPECT_EQ(sender, static_cast<plat::TComponent*>(&f.viewer));
        Call call{action, target, method, {}};
        for (int i = 0; i < results->Count(); ++i)
            call.results.push_back((*results)[i]);
        calls.push_back(call);
    });
    ASSERT_NE(f.viewer.Document().Forms, nullptr);
    ASSERT_EQ(f.viewer.Document().Forms->Count(), 1);
    TDocForm& form = *f.viewer.Document().Forms->Items(0);
    // Submitting only queues a delivery, and the host hears of it when the event loop runs. The
    // action is changed before that happens.
    form.Submit("");
    form.Action = "second.cgi";
    form.Submit("go=1");
    EXPECT_TRUE(calls.empty()) << "delivered after the handler that submitted";
    QCoreApplication::processEvents();
    // Expected for both deliveries: the arguments of the second submission replace those of the
    // first, but each submission still causes its own call. So "first.cgi" is never seen, and
    // "go=1", given to the second Submit, appears twice after the field's own "q=Teich".
    const Call second{"second.cgi", "main", "post", {"q=Teich", "go=1"}};
    ASSERT_EQ(calls.size(), 2u);
    for (const Call& c : calls) {
        EXPECT_EQ(c.action, second.action);
        EXPECT_EQ(c.target, second.target);
        EXPECT_EQ(c.method, second.method);
        EXPECT_EQ(c.results, second.results);
    }

    // Without a host nothing is queued; a submission the handler makes reaches it in the next turn.
    f.viewer.SetOnFormSubmit(nullptr);
    // Taking the viewer's handler away also empties the document's callback, so the form has
    // nobody to submit to.
    EXPECT_FALSE(f.viewer.Document().OnSubmit);
    form.Submit("");
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.size(), 2u);
    int inner = 0;
    f.viewer.SetOnFormSubmit([&](TSender, const std::string& action, const std::string&, const std::string&,
                                 const std::string&, plat::TStringList*) {
        calls.push_back({action, "", "", {}});
        // Only the first delivery submits again; without the counter every delivery would queue
        // another one.
        if (inner++ == 0) {
            form.Action = "third.cgi";
            form.Submit("");
        }
    });
    form.Submit("");
    // The first call delivers "second.cgi", the action still set on the form. The next one gives
    // the submission made inside the handler its turn, which brings the total from 2 to 4.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].action, "second.cgi");
    EXPECT_EQ(calls[3].action, "third.cgi");
}

TEST(PageViewerSubmit, ViewerFreedWithASubmissionOnItsWayLeavesNothing)
{
    ViewerOnHost f;
    // Made with new so that it can be destroyed while its submission is still waiting, before the
    // event loop runs.
    auto* v = new TPageViewer;
    v->SetParent(&f.host.control);
    v->LoadHtmlFile(f.WriteFile("form.htm", "<form action=\"a.cgi\"><input name=\"q\" value=\"x\"></form>"));
    int calls = 0;
    v->SetOnFormSubmit([&](TSender, const std::string&, const std::string&, const std::string&, const std::string&,
                           plat::TStringList*) { ++calls; });
    v->Document().Forms->Items(0)->Submit("");
    // The queued delivery must end with the viewer: its handler refers to the viewer's data, which
    // no longer exists when the events are processed.
    delete v;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(PageViewerSubmit, AFocusedControlOutOfViewIsBroughtToTheMiddle)
{
    HistoryFixture f;
    // The second form is appended behind the forty paragraphs, so its field lies far below the
    // first window; the first form stands above them.
    f.viewer.LoadHtmlFile(f.WriteFile("form.htm", TallPage("F", "<form><input name=\"top\"></form>") +
                                                      "<form><input name=\"end\"></form>"));
    const auto* controls = f.viewer.FormControls();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->size(), 2u);
    TFormControlObj* top = (*controls)[0];
    TFormControlObj* end = (*controls)[1];
    // A control out of view is scrolled to so that its position comes half a window below the top
    // edge.
    const int32_t half = f.viewer.ClientHeight() / 2;
    ASSERT_GT(end->PositionY(), f.viewer.ClientHeight());

    struct Case
    {
        // An untyped pointer, as the callback takes it, which allows an object that is no control
        // to be passed.
        void* obj;
        int32_t from, expected;
    };
    // Only its address is used. It matches no control of the document, so the view has to stay at
    // 300.
    int stranger = 0;
    const std::vector<Case> cases = {
        {end, 0, end->PositionY() - half},
        {top, 0, 0},           // in view already
        {top, 300, 0},         // above the view
        {&stranger, 300, 300}, // not a control of the document
    };
    for (const Case& k : cases) {
        f.viewer.MoveTopTo(k.from);
        // Calls the document's callback directly, as if the control had just received the focus,
        // so the test needs no real focus change.
        f.viewer.Document().OnControlEnter(k.obj);
        // The view cannot scroll past the document's end. For a control close to the bottom the
        // middle may be out of reach, and the largest possible offset, document height less panel
        // height, applies instead.
        EXPECT_EQ(f.viewer.VertPos(), std::min(k.expected, f.viewer.DocHeight - f.viewer.PaintPanel().Height()));
    }
}
