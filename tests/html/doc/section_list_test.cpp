#include "html/doc/document_parts.h"
#include "html/doc/font_runs.h"
#include "html/doc/id_names.h"
#include "html/doc/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/layout/panel_obj.h"
#include "html/style/style_list.h"
#include "html/support/map_item.h"
#include "html/view/paint_panel.h"
#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "platform/core/stringlist.h"
#include "platform/gui/control_widget.h"
#include "platform/gui/keys.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/timer.h"

#include "gui/control_recorder.h"
#include "root_sections.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace html;
using zel_test::ProbeSection;
using zel_test::RootProbe;

namespace {

RootProbe* AddRoot(TSectionList& doc, const std::string& name, int32_t height, int32_t positions,
                   std::string* log = nullptr)
{
    auto section = std::make_unique<RootProbe>(&doc, name, log);
    RootProbe* p = section.get();
    p->Height = height;
    p->Positions = positions;
    doc.AddSection(std::move(section));
    return p;
}

int32_t LayOut(TSectionList& doc, plat::TCanvas* canvas = nullptr, int32_t width = 600)
{
    int32_t maxWidth = 0, curs = 0;
    return doc.LayOut(canvas, 0, width, 400, maxWidth, curs);
}

// A paint panel on a shown window, whose paints a test counts one step at a time.
struct ShownPanel
{
    testing_support::ShownHost host;
    TPaintPanel panel;
    int paints = 0;

    ShownPanel()
    {
        panel.SetParent(&host.control);
        panel.SetBounds(0, 0, 200, 100);
        panel.Show();
        QCoreApplication::processEvents();
        plat::SetCanvasBridge(
            [this](QImage&, const plat::TRect&, const std::function<void(plat::TCanvas&)>&) { ++paints; });
    }
    ~ShownPanel() { plat::SetCanvasBridge(nullptr); }
    int PaintsSinceLastAsked()
    {
        panel.Update();
        return std::exchange(paints, 0);
    }
};

std::unique_ptr<TMyFont> Font()
{
    auto font = std::make_unique<TMyFont>();
    font->SetSize(10);
    return font;
}

} // namespace

TEST(DocumentRoot, IsItsOwnDocumentAndAnswersForItsNamedSourcePositions)
{
    TSectionList doc(nullptr, nullptr);
    EXPECT_EQ(doc.TCellBasic::Document, static_cast<TDocState*>(&doc));
    ASSERT_TRUE(doc.IDNameList);
    EXPECT_EQ(doc.IDNameList->Document, static_cast<TSourcePositionMap*>(&doc));
    for (bool made : {bool(doc.Forms), bool(doc.AnimatedImages), bool(doc.MapList), bool(doc.FormControlList),
                      bool(doc.PendingImages), bool(doc.LinkFontList), bool(doc.PanelList), bool(doc.Styles),
                      bool(doc.PositionList)})
        EXPECT_TRUE(made);

    // A named source position finds its place through the document's sections.
    std::string log;
    AddRoot(doc, "A", 20, 10, &log);
    AddRoot(doc, "B", 30, 5, &log)->DocPos = 12;
    LayOut(doc);
    log.clear();
    doc.IDNameList->AddCharPosition("here", 77);
    int index = 0;
    ASSERT_TRUE(doc.IDNameList->Find("HERE", index));
    EXPECT_EQ(doc.IDNameList->Objects(index)->PositionY(), 0) << "no section has a caret point";
    EXPECT_EQ(log, "A B A B") << "source to document first, then the caret point";
}

TEST(DocumentRoot, SourceToDocPosFallsBackToOnePastTheDocument)
{
    struct Case
    {
        const char* what;
        int32_t aAnswer, bAnswer;
        bool atEnd;
        int32_t result;
    };
    const std::vector<Case> cases = {
        {"an index a section maps", 4, -1, false, 4},
        {"with AtEnd the later section wins", 4, 13, true, 13},
        {"an index past the text: the position count plus one", -1, -1, false, 16},
        {"the same from the end", -1, -1, true, 16},
    };
    for (const Case& c : cases) {
        TSectionList doc(nullptr, nullptr);
        AddRoot(doc, "A", 20, 10)->DocPos = c.aAnswer;
        AddRoot(doc, "B", 20, 5)->DocPos = c.bAnswer;
        LayOut(doc);
        EXPECT_EQ(doc.SourceToDocPos(999, c.atEnd), c.result) << c.what;
    }
}

TEST(DocumentRoot, RegistersItsPositionsAtTheFirstLayoutAfterItWasFilled)
{
    std::string log;
    TSectionList doc(nullptr, nullptr);
    AddRoot(doc, "A", 20, 1, &log);
    AddRoot(doc, "B", 30, 1, &log);
    LayOut(doc);
    EXPECT_EQ(log, "A B A B") << "laid out, then registered";
    LayOut(doc, nullptr, 300);
    EXPECT_EQ(log, "A B A B A B") << "laid out again, not registered";
    ASSERT_EQ(doc.PositionList->size(), 2u);
    EXPECT_EQ(doc.LayoutPass, 2);

    // Emptied and filled again, the next layout builds the list afresh.
    doc.ResetDocument();
    EXPECT_TRUE(doc.PositionList->empty());
    RootProbe* c = AddRoot(doc, "C", 10, 1);
    LayOut(doc);
    EXPECT_EQ(*doc.PositionList, (TPointerList<TSectionBase>{c}));

    // A print copy has no list and registers nothing.
    auto copy = TSectionList::CreateClone(doc);
    EXPECT_EQ(copy->PositionList, nullptr);
    LayOut(*copy);
    EXPECT_EQ(copy->Count(), 1);
}

TEST(DocumentRoot, SectionAtYIsTheLastRegisteredSectionAtOrAboveY)
{
    TSectionList doc(nullptr, nullptr);
    for (const char* name : {"A", "B", "C"})
        AddRoot(doc, name, 20, 1);
    int32_t maxWidth = 0, curs = 0;
    doc.LayOut(nullptr, 10, 600, 400, maxWidth, curs); // tops 10, 30 and 50

    struct Case
    {
        int32_t y;
        int index; // -1 for none
        int32_t sectionY;
    };
    const std::vector<Case> cases = {
        {9, -1, 0}, {10, 0, 10}, {29, 0, 10}, {30, 1, 30}, {50, 2, 50}, {5000, 2, 50},
    };
    for (const Case& c : cases) {
        int32_t sectionY = -7;
        int index = -7;
        TSectionBase* found = doc.SectionAtY(c.y, sectionY, index);
        if (c.index < 0) {
            EXPECT_EQ(found, nullptr) << c.y;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.y;
        EXPECT_EQ(index, c.index) << c.y;
        EXPECT_EQ(found, (*doc.PositionList)[static_cast<size_t>(c.index)]) << c.y;
        EXPECT_EQ(sectionY, c.sectionY) << c.y;
    }
}

TEST(DocumentRoot, ImagesOffMakeTheTimerButNeverRunItAndLoadNoBackground)
{
    TSectionList doc(nullptr, nullptr);
    int requests = 0;
    doc.OnImageRequest = [&](TSender, const std::string&, plat::TMemoryStream*&) { ++requests; };
    doc.OnBitmapRequest = [&](TSender, const std::string&, plat::TBitmap*&, TColor&) { ++requests; };
    doc.SetBackgroundImageName("back.gif");
    AddRoot(doc, "A", 20, 1);
    EXPECT_FALSE(doc.AnimationTimer);
    LayOut(doc);
    ASSERT_TRUE(doc.AnimationTimer);
    plat::TTimer* timer = doc.AnimationTimer.get();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 50);
    plat::TRecordingCanvas canvas;
    doc.Paint(&canvas, {0, 0, 600, 400}, 6000, 0, 0, 0, 0);
    LayOut(doc);
    EXPECT_EQ(doc.AnimationTimer.get(), timer) << "made once";
    EXPECT_FALSE(timer->Enabled());

    EXPECT_EQ(doc.LoadPageBackground(), nullptr);
    EXPECT_EQ(requests, 0);
    // With images shown the background is asked for once per document, even when nothing comes.
    TStringBitmapList cache;
    doc.ImageCache = &cache;
    doc.ShowImages = true;
    EXPECT_EQ(doc.LoadPageBackground(), nullptr);
    EXPECT_EQ(doc.LoadPageBackground(), nullptr);
    EXPECT_EQ(requests, 1);
}

TEST(DocumentRoot, ResetEmptiesTheListsButKeepsThem)
{
    TSectionList doc(nullptr, nullptr);
    doc.IDNameList->AddCharPosition("a", 1);
    doc.MapList->Add(std::make_unique<TMapItem>());
    doc.PendingImages->AddObject("X.GIF", nullptr);
    doc.SelStart = 2;
    doc.SelEnd = 5;
    doc.Styles->AddObject("p", std::make_unique<TProperties>());
    doc.SetBackgroundImageName("back.png");
    AddRoot(doc, "A", 20, 1);
    LayOut(doc);
    ASSERT_TRUE(doc.AnimationTimer);

    doc.ResetDocument();
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_EQ(doc.IDNameList->Count(), 0);
    ASSERT_TRUE(doc.MapList);
    EXPECT_TRUE(doc.MapList->Empty());
    ASSERT_TRUE(doc.Forms);
    EXPECT_TRUE(doc.Forms->Empty());
    EXPECT_EQ(doc.PendingImages->Count(), 0);
    EXPECT_EQ(doc.Styles->Count(), 0);
    EXPECT_FALSE(doc.AnimationTimer);
    EXPECT_EQ(doc.SelStart, 0);
    EXPECT_EQ(doc.SelEnd, 0);
    EXPECT_TRUE(doc.BackgroundImageName.empty());
    // The document takes the next one: the lists are there to be filled.
    doc.MapList->Add(std::make_unique<TMapItem>());
    EXPECT_EQ(doc.MapList->Count(), 1);
}

TEST(DocumentRoot, ResetForgetsTheSharedFitCount)
{
    zel_test::PartsScope scope;
    int forgotten = 0;
    scope.Parts().ForgetFitCount = [&] { ++forgotten; };
    TSectionList doc(nullptr, nullptr);
    doc.ResetDocument();
    EXPECT_EQ(forgotten, 1);
}

TEST(DocumentRoot, DefaultsFillTheStyleSheetAndKeepTheFontSize)
{
    TSectionList doc(nullptr, nullptr);
    std::vector<TColor> told;
    doc.OnBackgroundChange = [&](TSectionList* d) { told.push_back(d->BackgroundColor); };
    doc.SetDefaults("Arial", std::string(40, 'c'), 14, 0x000000, 0xFF0000, 0x800080, 0x0000FF, 0xC0C0C0, true, false, 0,
                    5, 8);
    EXPECT_EQ(doc.FontSize, 14);
    EXPECT_EQ(doc.PreFontName, std::string(33, 'c'));
    EXPECT_EQ(doc.HotSpotColor, 0xFF0000u);
    EXPECT_EQ(doc.VisitedColor, 0x800080u);
    EXPECT_EQ(doc.OverColor, 0x0000FFu);
    EXPECT_TRUE(doc.LinksActive);
    EXPECT_EQ(told, (std::vector<TColor>{0xC0C0C0}));
    ASSERT_NE(doc.Styles->RuleOf("default"), nullptr);
    EXPECT_EQ(doc.Styles->RuleOf("default")->Values[piFontSize], StyleValue(14.0));
}

TEST(DocumentRoot, EveryPaintedPageEndsBelowItsTop)
{
    struct Case
    {
        const char* what;
        std::optional<int32_t> movedTo;
        int32_t pageBottom;
    };
    // The page runs from document Y 1000 to 1400.
    const std::vector<Case> cases = {
        {"nothing moves it: the page's own bottom", std::nullopt, 1400},
        {"a block moves it up into the page", 1250, 1250},
        {"moved to the page top: the page's own bottom", 1000, 1400},
        {"moved above the page top: the page's own bottom", 700, 1400},
    };
    for (const Case& c : cases) {
        TSectionList doc(nullptr, nullptr);
        RootProbe* p = AddRoot(doc, "A", 2000, 1);
        p->MovesPageBottomTo = c.movedTo;
        LayOut(doc);
        doc.YOff = 1000;
        doc.PageBottomByRow = true;
        plat::TRecordingCanvas canvas;
        doc.Paint(&canvas, {0, 0, 600, 400}, 600, 0, -1000, 0, 0);
        EXPECT_EQ(doc.PageBottom, c.pageBottom) << c.what;
        EXPECT_FALSE(doc.PageBottomByRow) << c.what;
    }
}

TEST(DocumentRoot, CopySelectionPutsTheSelectedSectionsOnTheClipboard)
{
    plat::HookRecorder hooks;
    TSectionList doc(nullptr, nullptr);
    AddRoot(doc, "one", 10, 10);
    AddRoot(doc, "two", 10, 10);
    AddRoot(doc, "three", 10, 10);
    LayOut(doc);

    doc.SelStart = 12;
    doc.SelEnd = 20;
    doc.CopySelection();
    EXPECT_EQ(hooks.clipboard, "two\r\n");
    EXPECT_EQ(doc.SelSink, nullptr);

    doc.SelStart = 5;
    doc.SelEnd = 25;
    doc.CopySelection();
    EXPECT_EQ(hooks.clipboard, "one\r\ntwo\r\nthree\r\n");

    // Nothing selected leaves the clipboard alone.
    doc.SelStart = doc.SelEnd = 7;
    doc.CopySelection();
    EXPECT_EQ(hooks.clipboardTexts.size(), 2u);
}

TEST(DocumentRoot, HoverRepaintsOncePerChangeOfLink)
{
    ShownPanel shown;
    TSectionList doc(nullptr, &shown.panel);
    EXPECT_EQ(shown.PaintsSinceLastAsked(), 0);
    TFontObj a(nullptr, 0, Font()), a2(nullptr, 5, Font()), b(nullptr, 0, Font());
    a.UrlTarget.LinkId = a2.UrlTarget.LinkId = 10;
    b.UrlTarget.LinkId = 11;
    *doc.LinkFontList = {&a, &a2, &b};
    RootProbe* overA = AddRoot(doc, "A", 20, 1);
    overA->HoverRun = &a;
    overA->Hits = HitLink;
    RootProbe* overB = AddRoot(doc, "B", 20, 1);
    overB->HoverRun = &b;
    overB->Hits = HitLink;
    AddRoot(doc, "C", 20, 1);
    LayOut(doc);

    struct Step
    {
        bool linksActive;
        int32_t y;
        int paints;
        bool aHover, bHover;
    };
    const std::vector<Step> steps = {
        {true, 5, 1, true, false},   {true, 6, 0, true, false},   {true, 25, 1, false, true},
        {true, 45, 1, false, false}, {true, 50, 0, false, false}, {false, 5, 0, false, false},
    };
    for (const Step& s : steps) {
        doc.LinksActive = s.linksActive;
        TUrlTarget* url = nullptr;
        TFormControlObj* control = nullptr;
        std::string title;
        doc.LinkAtPoint(nullptr, 0, s.y, url, control, title);
        EXPECT_EQ(shown.PaintsSinceLastAsked(), s.paints) << s.y;
        EXPECT_EQ(a.Hover, s.aHover) << s.y;
        EXPECT_EQ(a2.Hover, s.aHover) << "the link's other run, at " << s.y;
        EXPECT_EQ(b.Hover, s.bHover) << s.y;
    }
    EXPECT_EQ(doc.HoverLink, &a) << "followed while links are not active";

    doc.ClearHover();
    EXPECT_EQ(doc.HoverLink, nullptr);
    EXPECT_EQ(shown.PaintsSinceLastAsked(), 1);
    doc.ClearHover();
    EXPECT_EQ(shown.PaintsSinceLastAsked(), 0);
}

TEST(DocumentRoot, ScrollingPutsAwayTheControlsTheNextPaintDoesNotPlace)
{
    zel_test::PartsScope scope;
    testing_support::ShownHost host;
    host.control.Widget()->activateWindow();
    TPaintPanel panel;
    panel.SetParent(&host.control);
    panel.SetBounds(0, 0, 300, 200);

    // Three controls with windows at x 10, one without; the paint places the first.
    std::vector<std::unique_ptr<plat::TWinControl>> windows;
    char ids[4] = {};
    std::map<TFormControlObj*, plat::TWinControl*> windowOf;
    std::map<TFormControlObj*, bool> placed;
    auto id = [&](int i) { return reinterpret_cast<TFormControlObj*>(&ids[i]); };
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<plat::TWinControl>());
        windows.back()->SetParent(&panel);
        windows.back()->SetBounds(10, 20 * i, 50, 15);
        windowOf[id(i)] = windows.back().get();
    }
    windowOf[id(3)] = nullptr;
    scope.Parts().ControlWindow = [&](TFormControlObj& c) { return windowOf.at(&c); };
    scope.Parts().ControlPlaced = [&](TFormControlObj& c) { return placed[&c]; };
    scope.Parts().ResetFormPlacedFlags = [&](TDocForm&) {};

    struct Case
    {
        const char* what;
        int focused; // -1 for none
        std::vector<bool> visible;
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"no focus: the unplaced ones are hidden", -1, {true, false, false}, {10, 10, 10}},
        {"focus in the placed one: the others are parked", 0, {true, true, true}, {10, -4000, -4000}},
        {"focus in an unplaced one: it is parked too and keeps the focus", 2, {true, true, true}, {10, -4000, -4000}},
    };
    for (const Case& c : cases) {
        TSectionList doc(nullptr, &panel);
        *doc.FormControlList = {id(0), id(1), id(2), id(3)};
        auto panelAttrs = testing_support::AttributeList({{PanelSy, ""}});
        TPanelObj embedded(doc, *panelAttrs, 0);
        embedded.Panel->Show();
        embedded.Placed = true;
        AddRoot(doc, "A", 20, 1);
        LayOut(doc);
        for (int i = 0; i < 3; ++i) {
            windows[static_cast<size_t>(i)]->SetBounds(10, 20 * i, 50, 15);
            windows[static_cast<size_t>(i)]->Show();
        }
        if (c.focused >= 0)
            windows[static_cast<size_t>(c.focused)]->SetFocus();

        doc.ChangeScrollOffset(40);
        EXPECT_EQ(doc.YOff, 40);
        EXPECT_TRUE(doc.ControlsNeedPlacing);
        EXPECT_FALSE(embedded.Placed) << c.what;
        placed = {{id(0), true}};
        plat::TRecordingCanvas canvas;
        doc.Paint(&canvas, {0, 0, 300, 200}, 6000, 0, -40, 0, 0);
        EXPECT_FALSE(doc.ControlsNeedPlacing);
        EXPECT_FALSE(embedded.Panel->Visible()) << "an unplaced panel is hidden: " << c.what;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(windows[i]->Visible(), c.visible[i]) << c.what << " " << i;
            EXPECT_EQ(windows[i]->Left(), c.left[i]) << c.what << " " << i;
        }
        if (c.focused >= 0) {
            EXPECT_TRUE(windows[static_cast<size_t>(c.focused)]->Focused()) << c.what;
        }
        panel.SetFocus();
        doc.FormControlList->clear();
    }
}

TEST(DocumentRoot, PrintCopyHasNoControlsToPutAway)
{
    zel_test::PartsScope scope;
    int asked = 0;
    scope.Parts().ControlPlaced = [&](TFormControlObj&) { return ++asked, false; };
    scope.Parts().ControlWindow = [&](TFormControlObj&) { return ++asked, nullptr; };
    TSectionList doc(nullptr, nullptr);
    char someControl = 0;
    doc.FormControlList->push_back(reinterpret_cast<TFormControlObj*>(&someControl));
    auto copy = TSectionList::CreateClone(doc);
    copy->HideUnplacedControls();
    EXPECT_EQ(copy->FormControlList, nullptr);
    EXPECT_EQ(asked, 0);
    // The parts of the document reach it through the document state.
    static_cast<TDocState&>(doc).HideUnplacedControls();
    EXPECT_GT(asked, 0);
    doc.FormControlList->clear();
}

TEST(DocumentRoot, FormDataIsNoneWithoutForms)
{
    TSectionList doc(nullptr, nullptr);
    EXPECT_EQ(doc.SaveFormData(), nullptr);
    TFormData data;
    data.Add(std::make_unique<plat::TStringList>());
    doc.RestoreFormData(data); // more saved lists than forms: nothing to give them to
    EXPECT_TRUE(doc.Forms->Empty());
}

TEST(DocumentRoot, PrintCopyTakesSettingsAndSectionsAndStartsItsOwnLists)
{
    plat::TRecordingCanvas canvas;
    TStringBitmapList cache;
    TSectionList doc(nullptr, nullptr);
    doc.ImageCache = &cache;
    doc.PrintTableBackground = true;
    doc.ShowImages = true;
    doc.YOff = 55;
    doc.SetPreFontName("Courier New");
    doc.SetBackgroundImageName("back.png");
    doc.BackgroundDone = true;
    doc.MapList->Add(std::make_unique<TMapItem>());
    AddRoot(doc, "A", 20, 3);
    AddRoot(doc, "B", 20, 4);
    LayOut(doc);

    auto copy = TSectionList::CreateClone(doc);
    EXPECT_TRUE(copy->IsPrintCopy);
    EXPECT_TRUE(copy->PrintTableBackground);
    EXPECT_EQ(copy->ImageCache, &cache);
    EXPECT_EQ(copy->TCellBasic::Document, static_cast<TDocState*>(copy.get()));
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(static_cast<ProbeSection*>(copy->Items(1))->Name, "B'");
    EXPECT_EQ(copy->Items(1)->Document, static_cast<TDocState*>(copy.get()));
    EXPECT_TRUE(copy->ShowImages);
    EXPECT_EQ(copy->YOff, 55);
    EXPECT_EQ(copy->PreFontName, "Courier New");
    EXPECT_TRUE(copy->BackgroundImageName.empty());
    EXPECT_FALSE(copy->BackgroundDone);
    EXPECT_TRUE(copy->MapList && copy->MapList->Empty());
    EXPECT_TRUE(copy->Forms && copy->AnimatedImages && copy->PendingImages && copy->PanelList);
    EXPECT_FALSE(copy->IDNameList);
    EXPECT_EQ(copy->LinkFontList, nullptr);
    EXPECT_FALSE(copy->Styles);
    LayOut(*copy, &canvas);
    EXPECT_FALSE(copy->AnimationTimer) << "a print copy runs no animation";
    EXPECT_EQ(copy->Items(1)->LayoutY, 20);
    EXPECT_EQ(copy->PosCount, 7);
}
