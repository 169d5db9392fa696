// The viewer's published properties and its events: defaults, what setters clamp, and what they hand on to the
// document or the tree builder.
#include "html/doc/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/view/page_viewer.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/gui/bitmap.h"

#include "viewer_on_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace html;

namespace {

// Forty paragraphs make the page long enough to scroll, so the image switch test can start from a
// place other than the top.
std::string TallPage()
{
    std::string page = "<body>";
    for (int i = 0; i < 40; ++i)
        page += "<p>Zeile " + std::to_string(i) + "</p>";
    return page + "</body>";
}

} // namespace

// This test calls no setter, so the values are those the viewer starts with. The second half reads
// the document itself, because the viewer has to hand its defaults on before a page is loaded.
TEST(PageViewerProperties, StartWithTheirDefaultsAndTellTheDocument)
{
    ViewerOnHost f;
    TPageViewer& v = f.viewer;
    EXPECT_EQ(v.HistoryMaxCount(), 0);
    EXPECT_EQ(v.VisitedMaxCount, 50);
    EXPECT_TRUE(v.ViewImages());
    EXPECT_EQ(v.DefFontName, "Times New Roman");
    EXPECT_EQ(v.DefPreFontName, "Courier New");
    EXPECT_EQ(v.DefFontSize, 12);
    EXPECT_EQ(v.DefFontColor, plat::clBtnText);
    EXPECT_EQ(v.DefBackground, plat::clBtnFace);
    EXPECT_FALSE(v.NoSelect);
    EXPECT_TRUE(v.ServerRoot.empty());
    EXPECT_EQ(v.FrameOwner, nullptr);
    const TSectionList& doc = v.Document();
    // Red sits in the low byte of a colour, so 0xFF0000 is blue and 0x800080 is purple. The colour
    // under the mouse starts out equal to the plain link colour.
    EXPECT_EQ(doc.HotSpotColor, 0xFF0000);
    EXPECT_EQ(doc.VisitedColor, 0x800080);
    EXPECT_EQ(doc.OverColor, 0xFF0000);
    EXPECT_EQ(doc.PreFontName, "Courier New");
    // These four flags mirror the default viewer options: the two print options are on, active
    // links and the dummy caret are off.
    EXPECT_TRUE(doc.PrintTableBackground);
    EXPECT_TRUE(doc.PrintMonoBlack);
    EXPECT_FALSE(doc.LinksActive);
    EXPECT_FALSE(doc.ShowDummyCaret);
    EXPECT_TRUE(doc.OnControlEnter) << "scrolls a focused control into view";
    EXPECT_FALSE(doc.OnSubmit) << "no host listens for submissions yet";
}

// Each row applies one change to a new viewer and compares the outcome as text, which lets
// numbers, names, colours and flags share one table.
TEST(PageViewerProperties, SettersClampTrimAndCopyTheirValues)
{
    struct Case
    {
        const char* what;
        std::function<void(TPageViewer&)> set;
        // Reads back from the viewer, the document or both, depending on where the value must
        // arrive.
        std::function<std::string(TPageViewer&)> read;
        std::string expected;
    };
    auto cacheCount = [](TPageViewer& v) { return std::to_string(v.ImageCacheCount()); };
    auto root = [](TPageViewer& v) { return v.ServerRoot; };
    auto fontSize = [](TPageViewer& v) { return std::to_string(v.DefFontSize); };
    // Reads the document rather than the viewer, so a setter that kept the colour to itself would
    // fail the row.
    auto docColors = [](TPageViewer& v) {
        const TSectionList& d = v.Document();
        return std::to_string(d.HotSpotColor) + " " + std::to_string(d.VisitedColor) + " " +
               std::to_string(d.OverColor);
    };
    // Gives one letter for each flag that is on and a dash for each that is off, in the order
    // links, table background, monochrome, caret. "L--C" thus means active links and caret without
    // the two print options.
    auto flags = [](TPageViewer& v) {
        const TSectionList& d = v.Document();
        return std::string(d.LinksActive ? "L" : "-") + (d.PrintTableBackground ? "T" : "-") +
               (d.PrintMonoBlack ? "M" : "-") + (d.ShowDummyCaret ? "C" : "-");
    };
    // The cache count is held between 0 and 20, and a font size of 3 is raised to 6. The server
    // root loses the white space around it and then a single trailing backslash, so a root ending
    // in two keeps one. The document's fixed-pitch font name is cut to 33 characters while the
    // viewer keeps all 40, and a name that differs only in case changes neither. Setting options
    // replaces the whole set: the last row names one print option, and the other goes off.
    const std::vector<Case> cases = {
        {"cache 50", [](TPageViewer& v) { v.SetImageCacheCount(50); }, cacheCount, "20"},
        {"cache -1", [](TPageViewer& v) { v.SetImageCacheCount(-1); }, cacheCount, "0"},
        {"cache 7", [](TPageViewer& v) { v.SetImageCacheCount(7); }, cacheCount, "7"},
        {"root", [](TPageViewer& v) { v.SetServerRoot(" dir\\ "); }, root, "dir"},
        {"root two", [](TPageViewer& v) { v.SetServerRoot("\tforum\\\\\n"); }, root, "forum\\"},
        {"font 3", [](TPageViewer& v) { v.SetDefFontSize(3); }, fontSize, "6"},
        {"font 14", [](TPageViewer& v) { v.SetDefFontSize(14); }, fontSize, "14"},
        {"colours",
         [](TPageViewer& v) {
             // Three different values, so that two colours swapped on the way to the document
             // would show.
             v.SetDefHotSpotColor(1);
             v.SetDefVisitedLinkColor(2);
             v.SetDefOverLinkColor(3);
         },
         docColors, "1 2 3"},
        {"pre font", [](TPageViewer& v) { v.SetDefPreFontName(std::string(40, 'x')); },
         [](TPageViewer& v) { return std::to_string(v.Document().PreFontName.size()) + " " + v.DefPreFontName; },
         "33 " + std::string(40, 'x')},
        {"pre font same but case", [](TPageViewer& v) { v.SetDefPreFontName("COURIER NEW"); },
         [](TPageViewer& v) { return v.DefPreFontName + "/" + v.Document().PreFontName; }, "Courier New/Courier New"},
        {"options", [](TPageViewer& v) { v.SetViewerOptions(voOverLinksActive | voShowDummyCaret); }, flags, "L--C"},
        {"options back", [](TPageViewer& v) { v.SetViewerOptions(voPrintMonochromeBlack); }, flags, "--M-"},
    };
    for (const Case& k : cases) {
        // A new viewer for each row keeps one row's setting out of the next and lets the unchanged
        // values be the defaults.
        ViewerOnHost f;
        k.set(f.viewer);
        EXPECT_EQ(k.read(f.viewer), k.expected) << k.what;
    }
}

TEST(PageViewerProperties, ImageCacheCountTrimsTheDocumentsCache)
{
    ViewerOnHost f;
    // The image cache does not exist until the first document is prepared, so this has to come
    // before the dereference below.
    f.viewer.PrepareNewDocument();
    TStringBitmapList& cache = *f.viewer.Document().ImageCache;
    // Unused pictures of the given ages.
    for (int age : {0, 3, 9}) {
        auto item = std::make_unique<TBitmapItem>(std::make_unique<plat::TBitmap>(4, 4), nullptr, 0);
        // The plain pointer is taken before the insertion because AddItem gets the owning pointer
        // by reference and may leave it empty.
        TBitmapItem* added = item.get();
        cache.AddItem("img" + std::to_string(age), item);
        // Age and user count are written after the insertion, so they hold whatever AddItem did to
        // them. With no users, age alone decides whether the picture stays.
        added->Age = age;
        added->Users = 0;
    }
    // Lowering the count trims at once, without waiting for another load: with a limit of 2 the
    // pictures aged 3 and 9 go and the one aged 0 stays.
    f.viewer.SetImageCacheCount(2);
    EXPECT_EQ(cache.MaxAge, 2);
    ASSERT_EQ(cache.Count(), 1);
    // Indexing the cache gives the name an item was stored under, not its bitmap.
    EXPECT_EQ(cache[0], "img0");
}

TEST(PageViewerProperties, NoSelectDropsTheSelectionWhenTurnedOn)
{
    ViewerOnHost f;
    TSectionList& doc = f.viewer.Document();
    // The selection is written straight into the document, so no mouse or keyboard handling takes
    // part.
    doc.SelStart = 3;
    doc.SelEnd = 8;
    f.viewer.SetNoSelect(true);
    EXPECT_TRUE(f.viewer.NoSelect);
    // A start and end of -1 stand for no selection.
    EXPECT_EQ(doc.SelStart, -1);
    EXPECT_EQ(doc.SelEnd, -1);
    // Set again because turning the option on has just cleared it; otherwise there would be
    // nothing left to keep.
    doc.SelStart = 3;
    doc.SelEnd = 8;
    f.viewer.SetNoSelect(false);
    EXPECT_EQ(doc.SelStart, 3) << "turning it off keeps the selection";
}

TEST(PageViewerProperties, DefBackgroundColoursViewerAndDocumentUnlessBusy)
{
    ViewerOnHost f;
    // One call has to reach three places: the viewer's default, its current colour and the
    // document's background.
    f.viewer.SetDefBackground(0x123456);
    EXPECT_EQ(f.viewer.DefBackground, 0x123456);
    EXPECT_EQ(f.viewer.Color(), 0x123456) << "as given, without the document's flag";
    EXPECT_EQ(f.viewer.Document().BackgroundColor, 0x123456);
    // A busy viewer ignores the setter. The second colour differs from the first, so an accepted
    // write would show in either check below.
    f.viewer.Busy = true;
    f.viewer.SetDefBackground(0x654321);
    f.viewer.Busy = false;
    EXPECT_EQ(f.viewer.DefBackground, 0x123456);
    EXPECT_EQ(f.viewer.Document().BackgroundColor, 0x123456);
}

TEST(PageViewerProperties, ViewImagesRelaysOutTheDocumentAtTheSamePlace)
{
    ViewerOnHost f;
    f.viewer.LoadHtmlFile(f.WriteFile("tall.htm", TallPage()));
    f.viewer.MoveTopTo(120);
    // The reading position names a block and the offset into it, so it can be compared across a
    // new layout.
    const int64_t position = f.viewer.ReadingPos();
    std::vector<bool> processing;
    // Records each change of the processing state in order, to show that the layout is bracketed
    // by one start and one end.
    f.viewer.OnProcessing = [&](plat::TComponent*, bool on) { processing.push_back(on); };
    f.viewer.SetViewImages(false);
    EXPECT_FALSE(f.viewer.ViewImages());
    EXPECT_FALSE(f.viewer.Document().ShowImages);
    // Exactly one pair: a nested or repeated notification would lengthen the list.
    EXPECT_EQ(processing, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.viewer.ReadingPos(), position);
    // The setter has to release the busy state it worked under, or later calls would be ignored
    // like the one below.
    EXPECT_FALSE(f.viewer.Busy);

    f.viewer.Busy = true;
    f.viewer.SetViewImages(true);
    f.viewer.Busy = false;
    EXPECT_FALSE(f.viewer.ViewImages()) << "ignored while busy";
}

TEST(PageViewerEvents, ParseHandlersReachTheHost)
{
    ViewerOnHost f;
    std::vector<std::string> seen;
    // The script handler goes through a setter because the document holds a copy of it; the link,
    // include and stream handlers are plain fields of the viewer.
    f.viewer.SetOnScript([&](TSender sender, const std::string&, const std::string& language, const std::string&) {
        // The sender is the viewer, even though the event is raised while the document is being
        // built.
        EXPECT_EQ(sender, static_cast<plat::TComponent*>(&f.viewer));
        seen.push_back("script " + language);
    });
    f.viewer.OnLink = [&](plat::TComponent*, const std::string& rel, const std::string&, const std::string& href) {
        seen.push_back("link " + rel + " " + href);
    };
    // The handler receives ownership of the parameter list, which is freed when it returns. The
    // text it leaves in the buffer is its answer to the include.
    f.viewer.OnInclude = [&](plat::TComponent*, const std::string& command, std::unique_ptr<plat::TStringList> params,
                             std::string& buffer) {
        // The list may be empty, so the count is tested before the first entry is read.
        seen.push_back("include " + command + " " + (params->Count() ? (*params)[0] : ""));
        buffer = "<p>eingefuegt</p>";
    };
    // The stream belongs to the test and lives on the stack: the handler lends its address, and it
    // has to last until the load is done.
    plat::TMemoryStream sheet;
    sheet.WriteString("p { color: red }");
    f.viewer.OnViewerStreamRequest = [&](plat::TComponent*, const std::string& src, plat::TMemoryStream*& stream) {
        seen.push_back("stream " + src);
        stream = &sheet;
    };
    f.viewer.LoadHtmlFile(f.WriteFile("p.htm", "<html><head><link rel=\"next\" href=\"n.htm\">"
                                               "<link rel=\"stylesheet\" href=\"s.css\">"
                                               "<script language=\"JavaScript\">var a;</script></head>"
                                               "<body><!--#include file=\"x.htm\"--></body></html>"));
    // Events come in page order, except that a style sheet is fetched before its own link is
    // reported. The "next" link is reported without a request. The include parameter arrives
    // without its quotes, as file=x.htm.
    EXPECT_EQ(seen, (std::vector<std::string>{"link next n.htm", "stream s.css", "link stylesheet s.css",
                                              "script JavaScript", "include include file=x.htm"}));
}

TEST(PageViewerEvents, DocumentEventsAreCopiedToTheDocumentAndClearedWithIt)
{
    ViewerOnHost f;
    TPageViewer& v = f.viewer;
    // This reference is used across all the loads below, so the test relies on the viewer keeping
    // the same document object.
    const TSectionList& d = v.Document();
    struct Case
    {
        const char* what;
        std::function<void(bool)> set; // true: a handler, false: none
        // Both sides are asked separately, because a setter could fill the viewer's handler and
        // miss the document's copy.
        std::function<bool()> inViewer, inDocument;
    };
    // A generic lambda accepts the arguments of whichever event it is wrapped in. Naming the event
    // type in the conditional lets nullptr become an empty handler of that type.
    const std::vector<Case> cases = {
        {"bitmap", [&](bool on) { v.SetOnBitmapRequest(on ? TGetBitmapEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnBitmapRequest()); }, [&] { return bool(d.OnBitmapRequest); }},
        {"image", [&](bool on) { v.SetOnImageRequest(on ? TGetImageEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnImageRequest()); }, [&] { return bool(d.OnImageRequest); }},
        {"script", [&](bool on) { v.SetOnScript(on ? TScriptEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnScript()); }, [&] { return bool(d.OnScript); }},
        {"submit", [&](bool on) { v.SetOnFormSubmit(on ? TFormSubmitEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnFormSubmit()); }, [&] { return bool(d.OnSubmit); }},
        {"click", [&](bool on) { v.SetOnObjectClick(on ? TObjectClickEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnObjectClick()); }, [&] { return bool(d.OnObjectClick); }},
        {"focus", [&](bool on) { v.SetOnObjectFocus(on ? TViewerObjectEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnObjectFocus()); }, [&] { return bool(d.OnObjectFocus); }},
        {"blur", [&](bool on) { v.SetOnObjectBlur(on ? TViewerObjectEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnObjectBlur()); }, [&] { return bool(d.OnObjectBlur); }},
        {"change", [&](bool on) { v.SetOnObjectChange(on ? TViewerObjectEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnObjectChange()); }, [&] { return bool(d.OnObjectChange); }},
        {"panel create", [&](bool on) { v.SetOnPanelCreate(on ? TPanelCreateEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnPanelCreate()); }, [&] { return bool(d.OnPanelCreate); }},
        {"panel destroy", [&](bool on) { v.SetOnPanelDestroy(on ? TPanelDestroyEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnPanelDestroy()); }, [&] { return bool(d.OnPanelDestroy); }},
        {"panel print", [&](bool on) { v.SetOnPanelPrint(on ? TPanelPrintEvent([](auto...) {}) : nullptr); },
         [&] { return bool(v.OnPanelPrint()); }, [&] { return bool(d.OnPanelPrint); }},
    };
    // One viewer serves all rows; each row removes its handler at the end, so the next starts with
    // none of the earlier ones set.
    for (const Case& k : cases) {
        k.set(true);
        EXPECT_TRUE(k.inViewer() && k.inDocument()) << k.what;
        // A load keeps them.
        v.LoadHtmlFile(f.WriteFile("p.htm", "<p>x</p>"));
        // The load works on the document, so its copy is the one that could get lost.
        EXPECT_TRUE(k.inDocument()) << k.what;
        k.set(false);
        // Removing a handler has to clear both copies, or the document would go on calling one the
        // host has withdrawn.
        EXPECT_FALSE(k.inViewer() || k.inDocument()) << k.what;
    }
}
