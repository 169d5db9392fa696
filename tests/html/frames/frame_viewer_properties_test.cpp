// The settings and events the frame viewer hands on: a change reaches every viewer of the set on show and every
// viewer built later, except the events that only new viewers get; the visited list's maximum; copying the focused
// viewer's selection and printing its pages.
#include "frames_on_host.h"

#include "html/doc/font_runs.h"
#include "html/doc/section_list.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include "support/pdf_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using html::TFrameViewer;
using html::TPageViewer;

namespace {

// Two frames on show; other.htm is a second two-frame set whose viewers are built later.
struct TwoSets
{
    FramesOnHost t;
    // The docs must be filled before LoadRequested asks for them. other.htm is only registered
    // here; a test loads it later to get new viewers.
    TwoSets()
    {
        t.TwoFrames("set.htm", "cols=\"50%,50%\"", "<p>A <a href=\"x.htm\">x</a>", "<p>B");
        t.docs["other.htm"] = "<frameset rows=\"50%,50%\"><frame src=\"c.htm\"><frame src=\"d.htm\"></frameset>";
        t.docs["c.htm"] = "<p>C";
        t.docs["d.htm"] = "<p>D";
        t.fv->LoadRequested("set.htm");
        EXPECT_EQ(t.fv->ViewerTotal(), 2);
    }
    // Collects the viewers of the set on show at the moment of the call. A load brings in other
    // viewers, so the tests call this again after LoadRequested and don't reuse the old pointers.
    std::vector<TPageViewer*> Viewers()
    {
        std::vector<TPageViewer*> viewers;
        for (int i = 0; i < t.fv->ViewerTotal(); ++i)
            viewers.push_back(t.fv->ViewerByIndex(i));
        return viewers;
    }
};

std::string Hex(uint32_t value)
{
    char text[16];
    // Pads to six digits, so 0x010203 gives 010203 and leading zeros take part in the comparison.
    // Even a full 32-bit value needs only 8 digits and the terminator, well inside 16 bytes.
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

} // namespace

// Each row pairs a call that changes one setting with a reader that turns a page viewer's value
// into text, so that flags, numbers, colours and names are compared the same way. The change is
// made while set.htm is on show, and checked there and on the viewers that other.htm builds.
TEST(FrameViewerProperties, EachSettingReachesTheViewersOnShowAndTheViewersBuiltLater)
{
    struct Case
    {
        const char* property;
        std::function<void(TFrameViewer&)> set;
        std::function<std::string(TPageViewer&)> read;
        // Must match std::to_string exactly: a bool gives 0 or 1, and a floating-point value has
        // six decimals, so 1.5 becomes 1.500000.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ViewImages", [](TFrameViewer& f) { f.SetViewImages(false); },
         [](TPageViewer& v) { return std::to_string(v.ViewImages()); }, "0"},
        {"ImageCacheCount", [](TFrameViewer& f) { f.SetImageCacheCount(9); },
         [](TPageViewer& v) { return std::to_string(v.ImageCacheCount()); }, "9"},
        {"NoSelect", [](TFrameViewer& f) { f.SetNoSelect(true); },
         [](TPageViewer& v) { return std::to_string(v.NoSelect); }, "1"},
        {"DefBackground", [](TFrameViewer& f) { f.SetDefBackground(0x123456); },
         [](TPageViewer& v) { return Hex(v.DefBackground); }, "123456"},
        {"DefFontName", [](TFrameViewer& f) { f.SetDefFontName("Arial"); },
         [](TPageViewer& v) { return v.DefFontName; }, "Arial"},
        {"DefPreFontName", [](TFrameViewer& f) { f.SetDefPreFontName("Arial"); },
         [](TPageViewer& v) { return v.DefPreFontName; }, "Arial"},
        {"DefFontSize", [](TFrameViewer& f) { f.SetDefFontSize(15); },
         [](TPageViewer& v) { return std::to_string(v.DefFontSize); }, "15"},
        {"DefFontColor", [](TFrameViewer& f) { f.SetDefFontColor(0x010203); },
         [](TPageViewer& v) { return Hex(v.DefFontColor); }, "010203"},
        {"DefHotSpotColor", [](TFrameViewer& f) { f.SetDefHotSpotColor(0x00AA00); },
         [](TPageViewer& v) { return Hex(v.DefHotSpotColor); }, "00AA00"},
        {"DefVisitedLinkColor", [](TFrameViewer& f) { f.SetDefVisitedLinkColor(0x0000BB); },
         [](TPageViewer& v) { return Hex(v.DefVisitedLinkColor); }, "0000BB"},
        {"DefOverLinkColor", [](TFrameViewer& f) { f.SetDefOverLinkColor(0xCC0000); },
         [](TPageViewer& v) { return Hex(v.DefOverLinkColor); }, "CC0000"},
        {"MarginWidth", [](TFrameViewer& f) { f.SetMarginWidth(3); },
         [](TPageViewer& v) { return std::to_string(v.MarginWidth); }, "3"},
        {"MarginHeight", [](TFrameViewer& f) { f.SetMarginHeight(4); },
         [](TPageViewer& v) { return std::to_string(v.MarginHeight); }, "4"},
        {"PrintMargins",
         [](TFrameViewer& f) {
             // Four different values, so that two margins passed on in each other's place would
             // show in the joined text.
             f.SetPrintMarginLeft(1.5);
             f.SetPrintMarginRight(2.5);
             f.SetPrintMarginTop(3.5);
             f.SetPrintMarginBottom(4.5);
         },
         [](TPageViewer& v) {
             return std::to_string(v.PrintMarginLeft) + " " + std::to_string(v.PrintMarginRight) + " " +
                    std::to_string(v.PrintMarginTop) + " " + std::to_string(v.PrintMarginBottom);
         },
         "1.500000 2.500000 3.500000 4.500000"},
        {"Cursor", [](TFrameViewer& f) { f.SetCursor(plat::crHourGlass); },
         [](TPageViewer& v) { return std::to_string(v.Cursor()); }, std::to_string(plat::crHourGlass)},
        {"CharSet", [](TFrameViewer& f) { f.SetCharSet(128); },
         [](TPageViewer& v) { return std::to_string(v.CharSet); }, "128"},
        {"HistoryMaxCount", [](TFrameViewer& f) { f.SetHistoryMaxCount(7); },
         [](TPageViewer& v) { return std::to_string(v.HistoryMaxCount()); }, "7"},
        {"FrameOptions",
         [](TFrameViewer& f) {
             // Three options go in; the reader also looks at two print options that were not set,
             // so the expected text proves both that the three arrive and that the other two stay
             // off.
             f.SetFrameOptions(html::foOverLinksActive | html::foNoLinkUnderline | html::foShowVScroll);
         },
         [](TPageViewer& v) {
             // The page viewer has option constants of its own, so vo flags are read back where fo
             // flags were set. The words follow in this fixed order, each with a trailing space.
             const html::TViewerOptions o = v.ViewerOptions();
             std::string s;
             s += (o & html::voOverLinksActive) ? "over " : "";
             s += (o & html::voNoLinkUnderline) ? "nounderline " : "";
             s += (o & html::voShowVScroll) ? "vscroll " : "";
             s += (o & html::voPrintTableBackground) ? "tablebg " : "";
             s += (o & html::voPrintMonochromeBlack) ? "mono " : "";
             return s;
         },
         "over nounderline vscroll "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        TwoSets f;
        c.set(*f.t.fv);
        for (TPageViewer* v : f.Viewers())
            EXPECT_EQ(c.read(*v), c.expected) << "viewer on show";
        f.t.fv->LoadRequested("other.htm");
        ASSERT_EQ(f.t.fv->ViewerTotal(), 2);
        for (TPageViewer* v : f.Viewers())
            EXPECT_EQ(c.read(*v), c.expected) << "viewer built later";
    }
}

TEST(FrameViewerProperties, ChangesThatAreComparedOrRefusedWhileBusyLeaveTheViewersAlone)
{
    // Two kinds of change must not reach the viewers: a value judged equal, and one asked for
    // while busy. The viewers first get a font name of their own, which a setting passed on would
    // overwrite.
    TwoSets f;
    // A font name equal but for case is no change; the viewers keep theirs.
    for (TPageViewer* v : f.Viewers())
        v->DefFontName = "Mine";
    // Differs from the stored name only in case. Were it passed on, the viewers would lose Mine;
    // the stored spelling stays as well.
    f.t.fv->SetDefFontName("times new roman");
    EXPECT_EQ(f.t.fv->DefFontName, "Times New Roman");
    for (TPageViewer* v : f.Viewers())
        EXPECT_EQ(v->DefFontName, "Mine");
    // Image display and the cache size are refused while busy.
    f.t.fv->ViewerProcessing(f.Viewers()[0], true);
    // The viewer's report above made the frame viewer busy, so both setters must change nothing.
    // The 5 below is the cache size as it stood, not the 9 asked for.
    f.t.fv->SetViewImages(false);
    f.t.fv->SetImageCacheCount(9);
    EXPECT_TRUE(f.t.fv->ViewImages);
    EXPECT_EQ(f.t.fv->ImageCacheCount, 5);
    for (TPageViewer* v : f.Viewers())
        EXPECT_TRUE(v->ViewImages());
}

// Each row installs a handler that does nothing, and the reader only asks whether a page viewer
// has one; no handler has to run.
TEST(FrameViewerProperties, EventsReachTheViewersOnShowOnlyWhereTheySaySo)
{
    struct Case
    {
        const char* event;
        std::function<void(TFrameViewer&)> set;
        std::function<bool(TPageViewer&)> has;
        bool atOnce; // false: only viewers built later get it
    };
    // Handlers given through a Set method reach the viewers at once. The last four rows assign the
    // member directly, which leaves existing viewers as they are; the handler is picked up when
    // new viewers are built.
    const std::vector<Case> cases = {
        {"OnMeta", [](TFrameViewer& f) { f.SetOnMeta([](auto*, auto&, auto&, auto&) {}); },
         [](TPageViewer& v) { return bool(v.OnMeta); }, true},
        {"OnLink", [](TFrameViewer& f) { f.SetOnLink([](auto*, auto&, auto&, auto&) {}); },
         [](TPageViewer& v) { return bool(v.OnLink); }, true},
        {"OnScript", [](TFrameViewer& f) { f.SetOnScript([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnScript()); }, true},
        {"OnRightClick", [](TFrameViewer& f) { f.SetOnRightClick([](auto*, auto&) {}); },
         [](TPageViewer& v) { return bool(v.OnRightClick); }, true},
        {"OnMouseDouble", [](TFrameViewer& f) { f.SetOnMouseDouble([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnMouseDouble); }, true},
        {"OnImageClick", [](TFrameViewer& f) { f.SetOnImageClick([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnImageClick); }, true},
        {"OnImageOver", [](TFrameViewer& f) { f.SetOnImageOver([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnImageOver); }, true},
        {"OnObjectClick", [](TFrameViewer& f) { f.SetOnObjectClick([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnObjectClick()); }, true},
        {"OnObjectFocus", [](TFrameViewer& f) { f.SetOnObjectFocus([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnObjectFocus()); }, true},
        {"OnObjectBlur", [](TFrameViewer& f) { f.SetOnObjectBlur([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnObjectBlur()); }, true},
        {"OnObjectChange", [](TFrameViewer& f) { f.SetOnObjectChange([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnObjectChange()); }, true},
        {"OnPanelCreate", [](TFrameViewer& f) { f.SetOnPanelCreate([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnPanelCreate()); }, true},
        {"OnPanelDestroy", [](TFrameViewer& f) { f.SetOnPanelDestroy([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnPanelDestroy()); }, true},
        {"OnPanelPrint", [](TFrameViewer& f) { f.SetOnPanelPrint([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnPanelPrint()); }, true},
        {"OnPrintHeader", [](TFrameViewer& f) { f.SetOnPrintHeader([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnPrintHeader); }, true},
        {"OnPrintFooter", [](TFrameViewer& f) { f.SetOnPrintFooter([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnPrintFooter); }, true},
        {"OnParseBegin", [](TFrameViewer& f) { f.SetOnParseBegin([](auto*, auto&) {}); },
         [](TPageViewer& v) { return bool(v.OnParseBegin); }, true},
        {"OnParseEnd", [](TFrameViewer& f) { f.SetOnParseEnd([](auto*) {}); },
         [](TPageViewer& v) { return bool(v.OnParseEnd); }, true},
        {"OnBitmapRequest", [](TFrameViewer& f) { f.SetOnBitmapRequest([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnBitmapRequest()); }, true},
        {"OnImageRequest", [](TFrameViewer& f) { f.SetOnImageRequest([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnImageRequest()); }, true},
        {"OnFormSubmit", [](TFrameViewer& f) { f.SetOnFormSubmit([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnFormSubmit()); }, true},
        {"OnProgress", [](TFrameViewer& f) { f.SetOnProgress([](auto&&...) {}); },
         [](TPageViewer& v) { return bool(v.OnProgress); }, true},
        {"OnInclude", [](TFrameViewer& f) { f.OnInclude = [](auto&&...) {}; },
         [](TPageViewer& v) { return bool(v.OnInclude); }, false},
        {"OnSoundRequest", [](TFrameViewer& f) { f.OnSoundRequest = [](auto&&...) {}; },
         [](TPageViewer& v) { return bool(v.OnSoundRequest); }, false},
        {"OnMouseDown", [](TFrameViewer& f) { f.OnMouseDown = [](auto&&...) {}; },
         [](TPageViewer& v) { return bool(v.OnMouseDown); }, false},
        {"OnKeyDown", [](TFrameViewer& f) { f.OnKeyDown = [](auto&&...) {}; },
         [](TPageViewer& v) { return bool(v.OnKeyDown); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        TwoSets f;
        c.set(*f.t.fv);
        // Equality with atOnce checks both directions: for a directly assigned event it requires
        // that the viewers on show still have no handler.
        for (TPageViewer* v : f.Viewers())
            EXPECT_EQ(c.has(*v), c.atOnce) << "viewer on show";
        f.t.fv->LoadRequested("other.htm");
        for (TPageViewer* v : f.Viewers())
            EXPECT_TRUE(c.has(*v)) << "viewer built later";
    }
}

TEST(FrameViewerProperties, NegativeVisitedMaximumEmptiesTheListAndUnmarksEveryLink)
{
    TwoSets f;
    // x.htm is the target of the link in the first frame. The name goes into the visited list
    // first; MarkVisitedLinks then sets the flag on the link itself.
    f.t.fv->RememberVisit("x.htm");
    f.t.fv->MarkVisitedLinks();
    TPageViewer* a = f.Viewers()[0];
    ASSERT_NE(a->DocumentLinks(), nullptr);
    // Fatal if the link is not marked, since the later check for an unmarked link would then prove
    // nothing.
    ASSERT_TRUE(a->DocumentLinks()->front()->Visited);

    // A value below zero is taken as 0: -5 is stored as 0, the list is emptied and the marks on
    // the links shown are taken back without a reload.
    f.t.fv->SetVisitedMaxCount(-5);
    EXPECT_EQ(f.t.fv->VisitedMaxCount, 0);
    EXPECT_EQ(f.t.fv->Visited.Count(), 0);
    EXPECT_FALSE(a->DocumentLinks()->front()->Visited);
    // With no visited list, loads record nothing.
    f.t.fv->LoadRequested("other.htm");
    EXPECT_EQ(f.t.fv->Visited.Count(), 0);
}

TEST(FrameViewerProperties, PositiveVisitedMaximumTrimsTheOldestNames)
{
    // Names go in at the front: after a, b, c, d the list reads d, c, b, a. A maximum of 2 cuts
    // from the end and leaves d and c.
    FramesOnHost t;
    for (const char* name : {"a", "b", "c", "d"})
        t.fv->RememberVisit(name);
    t.fv->SetVisitedMaxCount(2);
    ASSERT_EQ(t.fv->Visited.Count(), 2);
    EXPECT_EQ(t.fv->Visited[0], "d");
    EXPECT_EQ(t.fv->Visited[1], "c");
}

TEST(FrameViewerProperties, NoBorderSwitchesTheOuterBevelOfTheSetOnShow)
{
    TwoSets f;
    // Only the one bit is added and later removed, so the other options keep their values. Both
    // changes must show on the set already there, with no load in between.
    f.t.fv->SetFrameOptions(f.t.fv->FrameOptions | html::foNoBorder);
    EXPECT_EQ(f.t.fv->CurFrameSet()->OuterBorder, 0);
    EXPECT_EQ(f.t.fv->CurFrameSet()->BevelOuter(), plat::bvNone);
    f.t.fv->SetFrameOptions(f.t.fv->FrameOptions & ~html::foNoBorder);
    EXPECT_EQ(f.t.fv->CurFrameSet()->OuterBorder, 2);
    EXPECT_EQ(f.t.fv->CurFrameSet()->BevelOuter(), plat::bvLowered);
    EXPECT_EQ(f.t.fv->CurFrameSet()->BevelWidth(), 2);
}

TEST(FrameViewerProperties, SelectionOfUpTo31999CharactersIsCopiedAndALongerOneRaises)
{
    struct Case
    {
        int32_t length;
        bool caretAtStart; // the selection runs backwards
        bool raises;
    };
    // The limit is tried from both sides and in both directions: 31999 characters pass and 32000
    // raise, wherever the caret stands.
    const std::vector<Case> cases = {
        {31999, false, false},
        {32000, false, true},
        {32000, true, true},
        {31999, true, false},
    };
    // Declared before the host, so it is in place while the page is laid out and is released only
    // after the host is gone.
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    FramesOnHost t;
    std::string words;
    // Five characters a round stop at exactly 40000. The longest selection ends at 100 + 32000 =
    // 32100, so it stays inside the text.
    while (words.size() < 40000)
        words += "wort ";
    t.docs["long.htm"] = "<p>" + words;
    t.fv->LoadRequested("long.htm");
    TPageViewer* viewer = t.fv->FocusedViewer();
    ASSERT_NE(viewer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.caretAtStart ? " backwards" : ""));
        t.pump.clipboardTexts.clear();
        viewer->Document().SelStart = 100;
        viewer->Document().SelEnd = 100 + c.length;
        // The caret's end gives the direction: at 100 the selection runs backwards, at 100 +
        // length forwards. The length is compared without its sign for that reason.
        viewer->SetCaretIndex(c.caretAtStart ? 100 : 100 + c.length);
        ASSERT_EQ(std::abs(viewer->SelectionLength()), c.length);
        if (c.raises) {
            try {
                t.fv->CopySelectedText();
                ADD_FAILURE() << "no exception";
            } catch (const html::EBufferTooSmall& e) {
                EXPECT_STREQ(e.what(), "Selected text exceeds buffer size");
            }
            // A refused copy must leave the clipboard alone, not put a shortened text on it.
            EXPECT_TRUE(t.pump.clipboardTexts.empty());
        } else {
            t.fv->CopySelectedText();
            ASSERT_EQ(t.pump.clipboardTexts.size(), 1u);
            // Every character of the selection, with a line break where a line of the page ends.
            std::string copied = t.pump.clipboard;
            // The breaks are added by the copy and don't count towards the selected length, so
            // they are taken out first: 31999 characters must remain.
            std::erase_if(copied, [](char ch) { return ch == '\r' || ch == '\n'; });
            EXPECT_EQ(copied.size(), static_cast<size_t>(c.length));
        }
    }
}

TEST(FrameViewerProperties, PrintingTakesOnlyTheFrameThatLastHadTheFocus)
{
    FramesOnHost t;
    std::filesystem::create_directories(t.dir / "tmp");
    // The folder is created before the scope that uses it. At the end the scopes are released in
    // reverse order, the spooler first, while the host is still alive.
    testing_support::TempDirScope tmp(t.dir / "tmp");
    auto sink = std::make_shared<testing_support::PdfSink>(t.dir / "kept");
    testing_support::SpoolerScope spooler(sink);
    t.TwoFrames("set.htm", "cols=\"50%,50%\"", "<p>Linker Rahmen", "<p>Rechter Rahmen");
    t.fv->LoadRequested("set.htm");
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    TPageViewer* right = t.fv->ViewerByIndex(1);
    // A result below zero would mean the word is not there. This pins index 1 to the right frame
    // before the focus is put on it.
    ASSERT_TRUE(right->Document().SearchText(0, "Rechter", true) >= 0);
    // The focus change may arrive as an event, so pending events are run before FocusedViewer is
    // asked.
    right->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(t.fv->FocusedViewer(), right);

    // The upper bound lies far beyond what one short paragraph fills, so the range doesn't limit
    // the output. A single job must come out, not one for each frame.
    t.fv->PrintPages(1, 9999);
    ASSERT_EQ(sink->Jobs.size(), 1u);
    const std::string text = testing_support::PdfPageText(sink->Jobs[0].Kept, 1);
    EXPECT_NE(text.find("Rechter Rahmen"), std::string::npos) << text;
    EXPECT_EQ(text.find("Linker"), std::string::npos) << text;
}
