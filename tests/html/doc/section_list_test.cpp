/*
 * Checks the document root as the keeper of its sections: positions and tops, the page bottom, the
 * selection, link hover, form controls, resets and print copies. Probe sections stand in for real
 * content, with set heights and position counts, and write their names to a log, which shows the
 * order in which the root called them. A test adds probes and lays out before it asks, since
 * layout gives the sections their tops and positions. The form tests use FormsDoc, which adds a
 * shown panel and an open build state; the hover test counts the paints of a ShownPanel.
 */
#include "html/doc/build_state.h"
#include "html/doc/document_parts.h"
#include "html/doc/font_runs.h"
#include "html/doc/id_names.h"
#include "html/doc/section_list.h"
#include "html/forms/doc_form.h"
#include "html/forms/edit_control.h"
#include "html/forms/form_control.h"
#include "html/images/bitmap_cache.h"
#include "html/layout/panel_obj.h"
#include "html/style/style_list.h"
#include "html/support/map_item.h"
#include "html/view/paint_panel.h"
#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "platform/core/stringlist.h"
#include "platform/gui/control_widget.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/keys.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/timer.h"

#include "gui/control_recorder.h"
#include "html/style/style_fixture.h"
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

// Adds a probe of set height and position count and returns a pointer for later changes. The
// document owns the probe, so the pointer ends with the next reset.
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
    // The host comes first so that the panel, its child, is destroyed before it.
    testing_support::ShownHost host;
    TPaintPanel panel;
    int paints = 0;

    ShownPanel()
    {
        panel.SetParent(&host.control);
        panel.SetBounds(0, 0, 200, 100);
        panel.Show();
        // Lets the paints caused by showing the panel happen now, before the counting bridge is
        // installed.
        QCoreApplication::processEvents();
        // Counts a paint and does not run the function it is given, so nothing is drawn.
        plat::SetCanvasBridge(
            [this](QImage&, const plat::TRect&, const std::function<void(plat::TCanvas&)>&) { ++paints; });
    }
    ~ShownPanel() { plat::SetCanvasBridge(nullptr); }
    int PaintsSinceLastAsked()
    {
        // Update carries out a pending repaint at once; without it a repaint just asked for might
        // not be counted yet.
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
    // Source position 77 is looked up in A, then in B, which answers 12; both are then asked for
    // the caret point of that position. Neither has one, so the Y falls back to 0.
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
    // A has 10 positions and B has 5, so the fallback is 15 + 1 = 16. Forwards, A's 4 is found
    // first; with AtEnd the search starts at B, which gives 13.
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
    // A pass over the sections adds "A B". The first layout makes two passes, one to lay out and
    // one to register; the second, at another width, makes one.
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
    // The sections are 20 high, from 10 on. 9 lies above the first; 29 is the last row of A and 30
    // the first of B; 5000 is far below the end at 70 and still gives C, since the last section
    // has no lower limit.
    const std::vector<Case> cases = {
        {9, -1, 0}, {10, 0, 10}, {29, 0, 10}, {30, 1, 30}, {50, 2, 50}, {5000, 2, 50},
    };
    for (const Case& c : cases) {
        // Values that no case expects, so a result left unwritten is noticed.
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
    // Both events share this counter, so the 0 and the 1 below speak of requests of either kind.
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
    // Painting and laying out again are further occasions to start the timer or fetch the
    // background; neither may happen while images are off.
    doc.Paint(&canvas, {0, 0, 600, 400}, 6000, 0, 0, 0, 0);
    LayOut(doc);
    EXPECT_EQ(doc.AnimationTimer.get(), timer) << "made once";
    EXPECT_FALSE(timer->Enabled());

    EXPECT_EQ(doc.LoadPageBackground(), nullptr);
    EXPECT_EQ(requests, 0);
    // With images shown the background is asked for once per document, even when nothing comes.
    TStringBitmapList cache;
    // The refusal above must not have marked the background as done, or no request would follow
    // once images are turned on.
    doc.ImageCache = &cache;
    doc.ShowImages = true;
    EXPECT_EQ(doc.LoadPageBackground(), nullptr);
    EXPECT_EQ(doc.LoadPageBackground(), nullptr);
    EXPECT_EQ(requests, 1);
}

TEST(DocumentRoot, ResetEmptiesTheListsButKeepsThem)
{
    TSectionList doc(nullptr, nullptr);
    // These lists are filled first, so that finding them empty later shows the reset at work.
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
    // The list object has to survive the reset, because the next document adds to it without
    // making one.
    ASSERT_TRUE(doc.MapList);
    EXPECT_TRUE(doc.MapList->Empty());
    ASSERT_TRUE(doc.Forms);
    EXPECT_TRUE(doc.Forms->Empty());
    EXPECT_EQ(doc.PendingImages->Count(), 0);
    EXPECT_EQ(doc.Styles->Count(), 0);
    // The timer, unlike the lists, is not kept; a later layout makes it again.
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
    // Of the 40 characters passed, the document keeps the first 33.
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

    // The sections cover positions 0 to 9, 10 to 19 and 20 to 29. The end is exclusive: 20 is the
    // first position of "three", which is not copied.
    doc.SelStart = 12;
    doc.SelEnd = 20;
    doc.CopySelection();
    EXPECT_EQ(hooks.clipboard, "two\r\n");
    // The sink must be gone after the copy, since a probe writes to it whenever it is set.
    EXPECT_EQ(doc.SelSink, nullptr);

    doc.SelStart = 5;
    doc.SelEnd = 25;
    doc.CopySelection();
    EXPECT_EQ(hooks.clipboard, "one\r\ntwo\r\nthree\r\n");

    // Nothing selected leaves the clipboard alone.
    doc.SelStart = doc.SelEnd = 7;
    doc.CopySelection();
    // The number of texts shows that nothing was sent, which a look at the last text could not
    // tell from sending the same again.
    EXPECT_EQ(hooks.clipboardTexts.size(), 2u);
}

TEST(DocumentRoot, HoverRepaintsOncePerChangeOfLink)
{
    ShownPanel shown;
    TSectionList doc(nullptr, &shown.panel);
    EXPECT_EQ(shown.PaintsSinceLastAsked(), 0);
    TFontObj a(nullptr, 0, Font()), a2(nullptr, 5, Font()), b(nullptr, 0, Font());
    // a and a2 are two runs of one link: the shared LinkId makes them light up together.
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
    // The sections lie at 0, 20 and 40. 5 enters the link in A and 6 is still in it; 25 goes
    // straight from one link to the other, two changes but one paint; 45 leaves for C, which has
    // no link; 50 changes nothing. The last step is over A again, but with links inactive no run
    // is lit and nothing is painted.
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

    // The link followed while links were inactive still counts as a change when it is cleared, so
    // this paints once; the second call finds nothing to clear.
    doc.ClearHover();
    EXPECT_EQ(doc.HoverLink, nullptr);
    EXPECT_EQ(shown.PaintsSinceLastAsked(), 1);
    doc.ClearHover();
    EXPECT_EQ(shown.PaintsSinceLastAsked(), 0);
}

namespace {

// A document on a shown paint panel, with an open parse in which tests make form controls as the tree builder does.
struct FormsDoc
{
    style_test::StyleDoc styles;
    testing_support::ShownHost host;
    TPaintPanel panel;
    TBuildState build;
    std::unique_ptr<TSectionList> doc;

    FormsDoc()
    {
        // Qt gives the keyboard focus to widgets in the active window, and the scrolling test
        // depends on which control has it.
        host.control.Widget()->activateWindow();
        panel.SetParent(&host.control);
        panel.SetBounds(0, 0, 300, 200);
        panel.Show();
        doc = std::make_unique<TSectionList>(nullptr, &panel);
        // Controls are not handed their form when they are made; the open one is kept in this
        // build state, so it has to be set first.
        doc->BuildState = &build;
    }
    ~FormsDoc()
    {
        // The document holds pointers to the panel and to build, so it is freed before either. The
        // panel then leaves the host while both still exist.
        doc.reset();
        panel.SetParent(nullptr);
    }
    TDocForm& OpenForm()
    {
        // The new form takes the place of the open one, which the document keeps. Controls made
        // from here on belong to the new form.
        build.PendingForm = &TDocForm::Create(*doc, nullptr);
        return *build.PendingForm;
    }
    TEditFormControlObj& Edit(const std::string& name, const std::string& value)
    {
        auto attributes = testing_support::AttributeList({{NameSy, name}, {ValueSy, value}});
        return AddFormControl<TEditFormControlObj>(*doc, styles.Push("input"), "text", *attributes, 0);
    }
    THiddenFormControlObj& Hidden(const std::string& name, const std::string& value)
    {
        auto attributes = testing_support::AttributeList({{NameSy, name}, {ValueSy, value}});
        return AddFormControl<THiddenFormControlObj>(*doc, *attributes, 0);
    }
};

std::vector<std::string> Lines(const plat::TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

} // namespace

TEST(DocumentRoot, ScrollingPutsAwayTheControlsTheNextPaintDoesNotPlace)
{
    struct Case
    {
        const char* what;
        int focused; // -1 for none
        std::vector<bool> visible;
        std::vector<int> left;
    };
    // Without focus in the controls the unplaced ones are hidden where they are, so Left stays 10.
    // With the focus in one of them, placed or not, the unplaced ones are moved to -4000 and stay
    // visible, because hiding a window would take the focus from it.
    const std::vector<Case> cases = {
        {"no focus: the unplaced ones are hidden", -1, {true, false, false}, {10, 10, 10}},
        {"focus in the placed one: the others are parked", 0, {true, true, true}, {10, -4000, -4000}},
        {"focus in an unplaced one: it is parked too and keeps the focus", 2, {true, true, true}, {10, -4000, -4000}},
    };
    for (const Case& c : cases) {
        FormsDoc f;
        TSectionList& doc = *f.doc;
        f.OpenForm();
        std::vector<TFormControlObj*> controls = {&f.Edit("a", "1"), &f.Edit("b", "2"), &f.Edit("c", "3")};
        f.Hidden("h", "4"); // has no window
        auto panelAttrs = testing_support::AttributeList({{PanelSy, ""}});
        TPanelObj embedded(doc, *panelAttrs, 0);
        RootProbe* text = AddRoot(doc, "A", 20, 1);
        LayOut(doc);

        // The last paint showed them all; then the view scrolls, and the next paint reaches only the first.
        for (size_t i = 0; i < controls.size(); ++i) {
            controls[i]->WinCtl->SetBounds(10, 20 * static_cast<int>(i), 50, 15);
            controls[i]->WinCtl->Show();
            controls[i]->Placed = true;
        }
        embedded.Panel->Show();
        embedded.Placed = true;
        if (c.focused >= 0)
            controls[static_cast<size_t>(c.focused)]->WindowControl()->SetFocus();
        // Scrolling withdraws the Placed marks and notes that work is due; the hiding waits until
        // the paint has had its chance to place controls again.
        doc.ChangeScrollOffset(40);
        EXPECT_EQ(doc.YOff, 40);
        EXPECT_TRUE(doc.ControlsNeedPlacing);
        for (TFormControlObj* control : controls)
            EXPECT_FALSE(control->Placed) << c.what;
        EXPECT_FALSE(embedded.Placed) << c.what;

        // Runs inside the section's Paint, so the mark is set before the document puts away what
        // is left unplaced.
        text->OnPaint = [&] { controls[0]->Placed = true; };
        plat::TRecordingCanvas canvas;
        doc.Paint(&canvas, {0, 0, 300, 200}, 6000, 0, -40, 0, 0);
        EXPECT_FALSE(doc.ControlsNeedPlacing);
        EXPECT_FALSE(embedded.Panel->Visible()) << "an unplaced panel is hidden: " << c.what;
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i]->WinCtl->Visible(), c.visible[i]) << c.what << " " << i;
            EXPECT_EQ(controls[i]->WinCtl->Left(), c.left[i]) << c.what << " " << i;
        }
        if (c.focused >= 0) {
            EXPECT_TRUE(controls[static_cast<size_t>(c.focused)]->WindowControl()->Focused()) << c.what;
        }
        // Takes the focus out of the controls before they are destroyed with f.
        f.panel.SetFocus();
    }
}

TEST(DocumentRoot, PrintCopyHasNoControlsToPutAway)
{
    FormsDoc f;
    f.OpenForm();
    TEditFormControlObj& edit = f.Edit("a", "1");
    edit.WinCtl->Show();
    auto copy = TSectionList::CreateClone(*f.doc);
    // With no list the call below has nothing to walk through, and it must leave the screen
    // document's control alone.
    EXPECT_EQ(copy->FormControlList, nullptr);
    copy->HideUnplacedControls();
    EXPECT_TRUE(edit.WinCtl->Visible());
    // The parts of the document reach the screen document's answer through the document state.
    static_cast<TDocState&>(*f.doc).HideUnplacedControls();
    // The control was shown by hand and not placed by a paint, so the screen document counts it as
    // unplaced and hides it.
    EXPECT_FALSE(edit.WinCtl->Visible());
}

TEST(DocumentRoot, FormDataIsSavedAndRestoredFormByForm)
{
    FormsDoc f;
    EXPECT_EQ(f.doc->SaveFormData(), nullptr) << "no forms, no data";
    f.OpenForm();
    TEditFormControlObj& first = f.Edit("name", "Anna");
    f.Hidden("id", "7");
    f.OpenForm();
    TEditFormControlObj& second = f.Edit("q", "");
    // Typed text, as against the value attribute: the save has to take what the control holds now.
    second.Edit()->SetText("zip archives");

    const std::unique_ptr<TFormData> saved = f.doc->SaveFormData();
    ASSERT_NE(saved, nullptr);
    // One list per form, in the order the forms were opened; the hidden control's value is saved
    // with the others.
    ASSERT_EQ(saved->Count(), 2);
    EXPECT_EQ(Lines(*(*saved)[0]), (std::vector<std::string>{"name=Anna", "id=7"}));
    EXPECT_EQ(Lines(*(*saved)[1]), (std::vector<std::string>{"q=zip archives"}));

    // The values come back into the forms of the same page, loaded again.
    first.Edit()->SetText("Bert");
    second.Edit()->SetText("");
    f.doc->RestoreFormData(*saved);
    EXPECT_EQ(first.Edit()->Text(), "Anna");
    EXPECT_EQ(second.Edit()->Text(), "zip archives");

    // More saved lists than forms: the forms there are take theirs.
    TFormData more;
    // Three lists for two forms. They are matched by position, so the first form gets "Cora" and
    // the third list has no form and is left over.
    auto one = std::make_unique<plat::TStringList>();
    one->Add("name=Cora");
    more.Add(std::move(one));
    more.Add(std::make_unique<plat::TStringList>());
    more.Add(std::make_unique<plat::TStringList>());
    f.doc->RestoreFormData(more);
    EXPECT_EQ(first.Edit()->Text(), "Cora");
}

TEST(DocumentRoot, LayoutSizesTheControlsForItsCanvas)
{
    FormsDoc f;
    f.OpenForm();
    TEditFormControlObj& edit = f.Edit("a", "1");
    // Far too narrow for an edit control, so a larger width afterwards shows that the layout has
    // sized it.
    edit.WinCtl->SetWidth(1);
    plat::TRecordingCanvas canvas;
    LayOut(*f.doc, &canvas);
    EXPECT_GT(edit.WinCtl->Width(), 1);
}

TEST(DocumentRoot, ResetFreesTheFormsAndTheirWindows)
{
    FormsDoc f;
    f.OpenForm();
    f.Edit("a", "1");
    f.Edit("b", "2");
    ASSERT_EQ(f.doc->FormControlList->size(), 2u);
    const int windows = f.panel.ControlCount();
    // Points to a form that the reset is about to free.
    f.build.PendingForm = nullptr;
    f.doc->ResetDocument();
    EXPECT_TRUE(f.doc->Forms->Empty());
    EXPECT_TRUE(f.doc->FormControlList->empty());
    EXPECT_EQ(f.panel.ControlCount(), windows - 2);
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
    // The apostrophe is the mark a probe's clone adds to its name, which tells copied sections
    // from the originals.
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
    // A is 20 high, so B starts at 20 again: the clones take over the heights and the copy works
    // out its own tops.
    EXPECT_EQ(copy->Items(1)->LayoutY, 20);
    // 3 positions from A and 4 from B.
    EXPECT_EQ(copy->PosCount, 7);
}
