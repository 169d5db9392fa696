/*
 * Lays out paragraphs on a recording canvas, paints them and checks the recorded calls: which
 * pieces were drawn, where and in which colours. Painting also writes back where things ended up,
 * such as a line's LeftX and TopY, an image's PlacedX and the place of a control, and the caret
 * and link queries work from those values. Tests of such queries therefore lay out first, paint
 * next and ask last. The rest covers queries on the text and its positions, such as search,
 * copying and the mapping to source positions. Numbers rest on bytes of 8 pixels and lines of 21.
 */
#include "html/layout/text_paint.h"

#include "html/doc/font_runs.h"
#include "html/forms/form_control.h"
#include "html/forms/image_control.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/parser/symbols.h"
#include "html/support/map_item.h"
#include "html/support/sel_text.h"
#include "html/support/url_target.h"
#include "platform/gui/controls.h"

#include "paint_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace html;
using paint_test::Fixture;

namespace {

// The drawn strings in drawing order. A line comes out as several strings where a font run, a
// selection edge or an object splits it, so the list also shows how the painter cut it.
std::vector<std::string> Texts(plat::TRecordingCanvas& canvas)
{
    std::vector<std::string> out;
    for (const plat::TDrawCall& c : canvas.TextCalls())
        out.push_back(c.Text);
    return out;
}

// The filled rectangles in drawing order, which is how text backgrounds, the selection and the
// dummy caret show up in the recording.
std::vector<plat::TDrawCall> Fills(std::vector<plat::TDrawCall>& calls)
{
    std::vector<plat::TDrawCall> out;
    for (const plat::TDrawCall& c : calls)
        if (c.Kind == plat::TDrawKind::FillRect)
            out.push_back(c);
    return out;
}

using Strings = std::vector<std::string>;

// What LinkAtPoint answers, with the link target it hands over owned.
struct LinkAnswer
{
    // The hit flags tell which of the other members mean something; Url stays null and Title empty
    // where the point hit neither.
    LinkHits Hits = 0;
    std::unique_ptr<TUrlTarget> Url;
    TFormControlObj* Control = nullptr;
    std::string Title;

    // A null target reads as an empty string, so a table row without a link can expect "".
    std::string UrlText() const { return Url ? Url->Url : ""; }
};

// LinkAtPoint hands over a raw pointer that the caller has to delete. It starts as null and goes
// straight into the answer's unique_ptr, so a call without a link leaves an empty one.
LinkAnswer AskLink(TSection& section, plat::TCanvas& canvas, int32_t x, int32_t y)
{
    LinkAnswer a;
    TUrlTarget* url = nullptr;
    a.Hits = section.LinkAtPoint(&canvas, x, y, url, a.Control, a.Title);
    a.Url.reset(url);
    return a;
}

// The lines stand at 100, 121, 142, 163 and 184, and the section ends at 205. In the band from 142
// to 143 "bbb" is drawn as well, because its bottom equals the band's top.
TEST(TextPaint, DrawsOnlyTheLinesInTheClipBandAndReturnsTheSectionBottom)
{
    struct Case
    {
        const char* Name;
        plat::TRect Rect;
        int32_t YOff;
        Strings Drawn;
    };
    // Five lines of 21 pixels from document Y 100.
    const std::vector<Case> cases = {
        {"everything", {0, 0, 800, 600}, 0, {"aaa", "bbb", "ccc", "ddd", "eee"}},
        {"a band across the second and third line", {0, 130, 800, 150}, 0, {"bbb", "ccc"}},
        {"a line whose bottom touches the band's top counts", {0, 142, 800, 143}, 0, {"bbb", "ccc"}},
        {"scrolled: the band is in window coordinates", {0, 30, 800, 50}, 100, {"bbb", "ccc"}},
        {"wholly above the section", {0, 0, 800, 50}, 0, {}},
        {"wholly below the section", {0, 206, 800, 300}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = f.Paragraph("aaa bbb ccc ddd eee");
        // In 40 pixels "aaa " takes 32 and no second word fits, which gives one word a line. The
        // positions of the rows above depend on this.
        f.LayOut(*s, 40, 100);
        ASSERT_EQ(s->Lines->Count(), 5);
        f.doc.YOff = c.YOff;
        // The section's bottom is returned in document coordinates, 100 + 5 * 21, also when no
        // line was drawn and when the view is scrolled, so a caller can go on from it.
        EXPECT_EQ(f.Paint(*s, c.Rect), 205);
        EXPECT_EQ(Texts(f.canvas), c.Drawn);
    }
}

// The paint's X of 5 is added to the indent of 8, and the scroll offset is taken off the baselines
// alone: the first is 100 + 21 - 4 - 90 = 27 and the second 48.
TEST(TextPaint, PlacesEachLineOnItsBaselineAndRecordsWhereItsTextStarted)
{
    Fixture f;
    auto s = f.Paragraph("aaa bbb", {{"text-align", "center"}});
    f.LayOut(*s, 40, 100);
    f.doc.YOff = 90;
    f.Paint(*s, {0, 0, 800, 600}, 5);
    const auto calls = f.canvas.TextCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Centred: 24 pixels of text in 40 leave an indent of 8.
    EXPECT_EQ(calls[0].X, 13);
    EXPECT_EQ(calls[0].Baseline, 100 + 21 - 4 - 90);
    EXPECT_EQ(calls[1].Baseline, 100 + 42 - 4 - 90);
    const LineRec& second = *(*s->Lines)[1];
    EXPECT_EQ(second.LeftX, 13);
    // The recorded top is a document position, 100 + 21, with no scroll offset taken off. The
    // caret queries return this value as their Y.
    EXPECT_EQ(second.TopY, 121);
    EXPECT_EQ(s->PaintX, 5);
}

// The positions start at 10, so a selection from 11 to 13 covers "bc" and cuts the line into three
// pieces.
TEST(TextPaint, SelectedTextIsDrawnInTheInverseOfItsColourOnItsColour)
{
    struct Case
    {
        const char* Name;
        plat::TColor Color, Back; // of the run's font
        plat::TColor SelectedText, SelectedBack;
    };
    // The inverse is taken from each colour byte: 0xFFFFFF - 0x102030 = 0xEFDFCF. A system colour
    // has no such bytes of its own, so it must be resolved to a real colour first.
    const std::vector<Case> cases = {
        {"no text background: the inverse colour", 0x102030, plat::clNone, 0xEFDFCF, 0x102030},
        {"with a text background: the two change places", 0x102030, plat::clYellow, plat::clYellow, 0x102030},
        {"a system colour is resolved first", plat::clWindowText, plat::clNone, plat::clWhite, plat::clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = f.Paragraph("abc def");
        s->Fonts->First()->TheFont->SetColor(c.Color);
        s->Fonts->First()->TheFont->TextBackColor = c.Back;
        f.LayOut(*s, 200, 0, 10);
        f.doc.SelStart = 11;
        f.doc.SelEnd = 13;
        f.Paint(*s);
        const auto texts = f.canvas.TextCalls();
        ASSERT_EQ(Texts(f.canvas), (Strings{"a", "bc", " def"}));
        EXPECT_EQ(texts[1].Color, c.SelectedText);
        EXPECT_EQ(texts[1].X, 8);
        // The selected piece alone has an opaque background, unless the run has one of its own.
        std::vector<plat::TDrawCall> fills = Fills(f.canvas.Calls());
        // A run with a background of its own gets one fill for each of its three pieces, and the
        // selected piece is the middle one. Without it only the selection is filled.
        const size_t expectedFills = c.Back == plat::clNone ? 1 : 3;
        ASSERT_EQ(fills.size(), expectedFills);
        const plat::TDrawCall& selected = fills[expectedFills == 1 ? 0 : 1];
        EXPECT_EQ(selected.Color, c.SelectedBack);
        // Two bytes from X 8 reach to 24. The fill covers the font's 20 rows, which stand at the
        // bottom of the 21 of the line, so it starts at row 1.
        EXPECT_EQ(selected.Rect, (plat::TRect{8, 1, 24, 21}));
        EXPECT_EQ(texts[0].Color, plat::PixelColor(c.Color));
    }
}

// An empty selection still has a position, and the painter cuts the line there.
TEST(TextPaint, DummyCaretStandsBeforeTheCharacterAtAnEmptySelection)
{
    Fixture f;
    auto s = f.Paragraph("abc def");
    f.LayOut(*s, 200);
    f.doc.SelStart = f.doc.SelEnd = 2;
    f.doc.ShowDummyCaret = true;
    f.Paint(*s);
    // With the caret shown, the character behind it is painted as a piece of its own, so the line
    // has three pieces here and two in the second half of the test.
    EXPECT_EQ(Texts(f.canvas), (Strings{"ab", "c", " def"}));
    const std::vector<plat::TDrawCall> fills = Fills(f.canvas.Calls());
    ASSERT_EQ(fills.size(), 1u);
    // The caret is a filled bar one pixel wide at 2 * 8 = 16, over the full height of the line.
    EXPECT_EQ(fills[0].Rect, (plat::TRect{16, 0, 17, 21}));
    EXPECT_EQ(fills[0].Color, plat::clBlack);

    // Without the dummy caret an empty selection paints the line in one piece.
    Fixture g;
    auto t = g.Paragraph("abc def");
    g.LayOut(*t, 200);
    g.doc.SelStart = g.doc.SelEnd = 2;
    g.Paint(*t);
    // The piece still ends where the selection starts.
    EXPECT_EQ(Texts(g.canvas), (Strings{"ab", "c def"}));
    EXPECT_TRUE(Fills(g.canvas.Calls()).empty());
}

// The shift belongs to the run and is measured from the line's baseline, not from the run before
// it, so the last run is back at 17 with nothing to undo.
TEST(TextPaint, SuperscriptRisesAndSubscriptSinksThenTheBaselineReturns)
{
    Fixture f;
    auto s = f.Make(f.Root());
    f.Put(*s, "a");
    // Each letter gets a run of its own although the three styles are the same. The count is
    // asserted below, because the shifts are set by run index.
    for (const char* text : {"b", "c", "d"}) {
        s->StartFontRun(f.Styled({{"color", "black"}}));
        f.Put(*s, text);
    }
    s->FinishText();
    ASSERT_EQ(s->Fonts->Count(), 4);
    // The shifts are set after FinishText but before the layout, so both the layout and the
    // painting see them.
    s->Fonts->Items(1)->Shift = 2; // superscript
    s->Fonts->Items(2)->Shift = 1; // subscript
    f.LayOut(*s, 200);
    f.Paint(*s);
    const auto calls = f.canvas.TextCalls();
    ASSERT_EQ(calls.size(), 4u);
    const int base = 21 - 4;
    EXPECT_EQ(calls[0].Baseline, base);
    // A superscript rises by a third of the 21 pixels, from 17 to 10; the subscript sinks by half
    // the descent and one more, from 17 to 20.
    EXPECT_EQ(calls[1].Baseline, base - 21 / 3);
    EXPECT_EQ(calls[2].Baseline, base + 4 / 2 + 1);
    EXPECT_EQ(calls[3].Baseline, base);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calls[static_cast<size_t>(i)].X, 8 * i);
}

// The blank at the line's end is neither stretched nor drawn. If it counted, the extra pixels
// would be split over two blanks and the last word would miss the right edge.
TEST(TextPaint, JustifiedLinesSpreadTheirExtraPixelsAndLeaveTheTrailingBlankUndrawn)
{
    Fixture f;
    auto s = f.Paragraph("aa bb cc dd", {{"text-align", "justify"}});
    f.LayOut(*s, 60);
    f.Paint(*s);
    const auto calls = f.canvas.TextCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Text, "aa bb");
    // 40 pixels of text in 60: the one blank takes the other 20.
    EXPECT_EQ(calls[0].GlyphX, (std::vector<int>{0, 8, 16, 44, 52}));
    // The last line keeps its natural spacing.
    EXPECT_EQ(calls[1].Text, "cc dd");
    EXPECT_EQ(calls[1].GlyphX, (std::vector<int>{0, 8, 16, 24, 32}));
}

// The lines end at 21, 42 and 63. With the page's end at 30 the second one would be cut, so
// painting stops before it and sets PageBottom to 21, where the next page has to begin.
TEST(TextPaint, PrintingMovesALineThatCrossesThePageBottomToTheNextPage)
{
    struct Case
    {
        const char* Name;
        // A page of 20 is lower than a line, and moving the line on would never find it a page
        // with room, so it is drawn across the end and PageBottom keeps its 30. The same holds
        // where a table row has fixed the end.
        int32_t PageHeight;
        bool ByRow;
        Strings Drawn;
        int32_t PageBottom;
    };
    // Lines of 21 pixels; the page ends at 30, inside the second.
    const std::vector<Case> cases = {
        {"the page ends above the crossing line", 30, false, {"aaa"}, 21},
        {"lines taller than the page are printed where they are", 20, false, {"aaa", "bbb", "ccc"}, 30},
        {"a table row has set the page's end", 30, true, {"aaa", "bbb", "ccc"}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = f.Paragraph("aaa bbb ccc");
        f.LayOut(*s, 40);
        f.doc.Printing = true;
        f.doc.PageBottom = 30;
        f.doc.PageBottomByRow = c.ByRow;
        // The rectangle's bottom gives the height of the page. It does not leave out lines while
        // printing: "ccc" at 42 is drawn in the rows with heights of 20 and 30.
        f.Paint(*s, {0, 0, 800, c.PageHeight});
        EXPECT_EQ(Texts(f.canvas), c.Drawn);
        EXPECT_EQ(f.doc.PageBottom, c.PageBottom);
    }
}

// Two rules can change a printed colour: very light text turns grey when no backgrounds are
// printed, and other colours than white turn black on a device of one bit if the setting asks for
// it.
TEST(TextPaint, PrintedTextTakesTheLightAndMonochromeColourRules)
{
    struct Case
    {
        const char* Name;
        plat::TColor Color;
        bool MonoBlack;
        int DeviceBits;
        bool TableBackground;
        plat::TColor Printed;
    };
    const plat::TColor lightYellow = plat::RGB(0xF0, 0xE8, 0x00);
    // The rows about device depth print backgrounds too. This switches the grey rule off, so a
    // changed colour there can come only from the monochrome rule.
    const std::vector<Case> cases = {
        {"ordinary colours stay", plat::clRed, false, 24, false, plat::clRed},
        {"very light text turns grey", lightYellow, false, 24, false, 0xA0A0A0},
        {"unless backgrounds are printed", lightYellow, false, 24, true, lightYellow},
        {"black on a monochrome printer", plat::clRed, true, 1, true, plat::clBlack},
        {"but white stays white there", plat::clWhite, true, 1, true, plat::clWhite},
        {"a monochrome printer without the setting", plat::clRed, false, 1, true, plat::clRed},
        {"a 16-colour device keeps colours", plat::clRed, true, 4, true, plat::clRed},
        {"so does a true-colour device", plat::clRed, true, 24, true, plat::clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto device = std::make_unique<paint_test::DepthDevice>(c.DeviceBits);
        // The canvas takes the device over, so a plain pointer is kept to read its calls. It is
        // valid as long as the printer canvas lives.
        paint_test::DepthDevice* recorder = device.get();
        plat::TCanvas printer(std::move(device), f.provider);
        auto s = f.Paragraph("abc");
        s->Fonts->First()->TheFont->SetColor(c.Color);
        f.LayOut(*s, 200);
        f.doc.Printing = true;
        // The page's end is far below the text, so no line is moved to a next page and the one
        // call is surely there.
        f.doc.PageBottom = 1000;
        f.doc.PrintMonoBlack = c.MonoBlack;
        f.doc.PrintTableBackground = c.TableBackground;
        f.Paint(*s, {0, 0, 800, 600}, 0, &printer);
        const std::vector<plat::TDrawCall>& calls = recorder->Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Color, c.Printed);
    }
}

// An inline image is a step in the line that the text has to move past, while a float takes no
// room in the run of text and only indents the line.
TEST(TextPaint, InlineImagesMoveTheTextAndFloatsWaitInTheDrawList)
{
    Fixture f;
    auto s = f.Make(f.Root());
    TImageObj* floating = f.PutImage(*s, {{AlignSy, "left"}, {WidthSy, "20"}, {HeightSy, "30"}});
    f.Put(*s, "ab");
    TImageObj* inlined = f.PutImage(*s, {{WidthSy, "24"}, {HeightSy, "10"}});
    f.Put(*s, "cd");
    s->FinishText();
    f.LayOut(*s, 300, 50);
    f.Paint(*s, {0, 0, 800, 600}, 7);

    // The placeholder boxes may draw text of their own: the paragraph's pieces are found by their text.
    std::vector<plat::TDrawCall> pieces;
    for (const plat::TDrawCall& c : f.canvas.TextCalls())
        if (c.Text == "ab" || c.Text == "cd")
            pieces.push_back(c);
    ASSERT_EQ(pieces.size(), 2u);
    const LineRec& line = *s->Lines->First();
    EXPECT_EQ(pieces[0].X, 7 + line.Indent);
    // The second piece starts after two bytes of 8 pixels and the image with its space on both
    // sides. PlacedX marks the box itself, so it leaves out the space on the right.
    EXPECT_EQ(pieces[1].X, pieces[0].X + 16 + inlined->LeftSpace + inlined->BoxWidth + inlined->RightSpace);
    EXPECT_EQ(inlined->PlacedX, pieces[0].X + 16 + inlined->LeftSpace);

    // The float at the line's start is queued with the line's top, to be drawn over the text.
    TDrawList& list = *f.doc.DrawList;
    ASSERT_EQ(list.Count(), 1);
    const TImageRec& rec = *list.First();
    EXPECT_EQ(rec.Image, floating);
    // FloatX is counted from the paint's X, hence the 7, and not from the line's indent, which
    // already makes room for this float.
    EXPECT_EQ(rec.X, 7 + floating->FloatX);
    EXPECT_EQ(rec.Y, 50);
    // The baseline is found from the line's top: down past the gap above and the text's height,
    // then up by the descent.
    EXPECT_EQ(rec.BaselineY, 50 + line.GapAbove + line.TextHeight - line.LineDescent);
    // The record keeps a pointer to the canvas, so the list has to be drawn while that canvas
    // still exists.
    EXPECT_EQ(rec.Canvas, &f.canvas);
}

// A position is returned for points in the line's height and width, and -1 otherwise. The caret
// goes to the nearer side of the character: the first one runs from 64 to 72, so 67 gives position
// 100 and 69 gives 101.
TEST(TextPaint, CaretAtPointFindsTheNearestCharacterBoundary)
{
    struct Case
    {
        const char* Name;
        int32_t X, Y;
        int32_t Pos, CaretX;
        bool InText;
    };
    // "abcd efgh" centred in 200: 72 pixels of text from X 64, one line 21 high at Y 40; positions from 100.
    const std::vector<Case> cases = {
        {"left of the text: its first position", 30, 50, 100, -7, false},
        {"before a character's middle", 64 + 3, 50, 100, 64, true},
        {"past a character's middle", 64 + 5, 50, 101, 72, true},
        {"past the middle of the last character", 64 + 69, 50, 109, 136, true},
        {"right of the text but within the line", 64 + 80, 50, 109, 136, false},
        {"beyond the line's width", 64 + 201, 50, -1, -7, true},
        {"below the section", 70, 61, -1, -7, true},
        {"left of the paint's X", 1, 50, -1, -7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = f.Paragraph("abcd efgh", {{"text-align", "center"}});
        f.LayOut(*s, 200, 40, 100);
        f.Paint(*s, {0, 0, 800, 600}, 2);
        // The outputs start with a value no caret can have here, so a query that leaves them alone
        // is told from one that sets them.
        int32_t caretX = -7, caretY = -7, caretHeight = -7;
        bool inText = true;
        // The paint started at 2: the text stands 2 further right.
        const int32_t x = c.X < 30 ? c.X : c.X + 2;
        // A CaretX below 0 in the table means untouched, so the shift of the paint's X is not
        // added to it.
        EXPECT_EQ(s->CaretAtPoint(&f.canvas, x, c.Y, caretX, caretY, caretHeight, inText), c.Pos);
        EXPECT_EQ(inText, c.InText);
        EXPECT_EQ(caretX, c.CaretX < 0 ? c.CaretX : c.CaretX + 2);
        // Also left of the text, where the X is not set, the caret gets the line's top and height.
        if (c.Pos >= 0) {
            EXPECT_EQ(caretY, 40);
            EXPECT_EQ(caretHeight, 21);
        }
    }
}

// The position at a break belongs to the line that follows: 54 stands at X 3 of the second line
// and not behind the blank of the first. The end of the section, 57, is still accepted and gives 3
// + 3 * 8 = 27.
TEST(TextPaint, CaretToPointGivesTheLineTopAndTheXBeforeThePosition)
{
    struct Case
    {
        int32_t Pos;
        bool WithCanvas;
        bool Found;
        int32_t X, Y;
    };
    // Lines "aaa " and "bbb" of 21 pixels from Y 10, positions from 50, painted at X 3.
    const std::vector<Case> cases = {
        {50, true, true, 3, 10}, {52, true, true, 19, 10}, {54, true, true, 3, 31},  {57, true, true, 27, 31},
        {58, true, false, 0, 0}, {49, true, false, 0, 0},  {56, false, true, 3, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pos);
        Fixture f;
        auto s = f.Paragraph("aaa bbb");
        f.LayOut(*s, 40, 10, 50);
        f.Paint(*s, {0, 0, 800, 600}, 3);
        int32_t x = 0, y = 0;
        // Without a canvas nothing can be measured, so position 56 gets the left end of its line
        // instead of X 19, while the line's top is still right.
        EXPECT_EQ(s->CaretToPoint(c.WithCanvas ? &f.canvas : nullptr, c.Pos, x, y), c.Found);
        EXPECT_EQ(x, c.X);
        EXPECT_EQ(y, c.Y);
    }
}

// The three characters have the positions 20 to 22. Unlike the caret query, this one refuses the
// position behind the last character, since no character stands there.
TEST(TextPaint, CharAtAnswersInsideTheSectionOnly)
{
    Fixture f;
    auto s = f.Paragraph("xyz");
    f.LayOut(*s, 200, 0, 20);
    char ch = 0;
    TSectionBase* obj = nullptr;
    EXPECT_TRUE(s->CharAt(22, ch, obj));
    EXPECT_EQ(ch, 'z');
    EXPECT_EQ(obj, s.get());
    EXPECT_FALSE(s->CharAt(23, ch, obj));
    EXPECT_FALSE(s->CharAt(19, ch, obj));
}

// The link's run covers the bytes 4 to 7, which is X 32 up to 64. Rows count from just below the
// line's top at 30 through 51.
TEST(TextPaint, LinkAtPointGivesTheLinkAndTitleOfTheCharacterUnderThePoint)
{
    Fixture f;
    auto s = f.Make(f.Root());
    f.Put(*s, "see ");
    TUrlTarget link;
    link.SetLink("page.html", "main");
    // This opens a font run of its own for the link, and the empty target further down closes it
    // with another one. That makes run 1 the link, which the title and the hover check rely on.
    s->StartLinkRun(HrefSy, f.doc, link, f.style.Push("a", {}, {}, "link"));
    f.Put(*s, "here");
    TUrlTarget none;
    s->StartLinkRun(AEndSy, f.doc, none, f.Root());
    f.Put(*s, " now");
    s->FinishText();
    // The title is set on the run and comes back with the link; text outside of the run returns
    // none.
    s->Fonts->Items(1)->Title = "a hint";
    f.LayOut(*s, 400, 30);
    f.Paint(*s);

    struct Case
    {
        int32_t X, Y;
        LinkHits Hits;
        std::string Url;
    };
    const std::vector<Case> cases = {
        {4 * 8 + 3, 40, HitLink | HitTitle, "page.html"},
        {7 * 8 + 7, 51, HitLink | HitTitle, "page.html"}, // the line's bottom row
        {2 * 8, 40, 0, ""},
        {9 * 8, 40, 0, ""},
        {4 * 8 + 3, 30, 0, ""}, // above: the line's top is not part of it
        {20 * 8, 40, 0, ""},    // past the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        // The hover link is cleared before each query, so a miss must leave it null and a hit must
        // set it anew.
        f.doc.HoverLink = nullptr;
        const LinkAnswer answer = AskLink(*s, f.canvas, c.X, c.Y);
        EXPECT_EQ(answer.Hits, c.Hits);
        EXPECT_EQ(answer.UrlText(), c.Url);
        if (c.Hits) {
            EXPECT_EQ(answer.Url->Target, "main");
            // The target handed over carries the window name and the id of the link as well as its
            // address, so a caller can tell which link it came from.
            EXPECT_EQ(answer.Url->LinkId, link.LinkId);
            EXPECT_EQ(answer.Title, "a hint");
            EXPECT_EQ(f.doc.HoverLink, s->Fonts->Items(1));
        } else
            EXPECT_EQ(f.doc.HoverLink, nullptr);
    }
}

// The image stands inside a link, and its attributes decide what a click means: with ISMAP the
// point within the image is appended to the link, as in "map.cgi?5,7", and with USEMAP the area
// under the point gives the address instead. A point outside of every area gives no link, not even
// the surrounding one.
TEST(TextPaint, LinkAtPointOverAnImageUsesItsMapOrItsLink)
{
    struct Case
    {
        const char* Name;
        std::vector<testing_support::AttrSpec> Image;
        int32_t DX, DY;
        LinkHits Hits;
        std::string Url, Title;
    };
    const std::vector<Case> cases = {
        {"a server-side map gets the point",
         {{IsMapSy, ""}, {AltSy, "pic"}},
         5,
         7,
         HitLink | HitTitle,
         "map.cgi?5,7",
         "pic"},
        {"the title wins over ALT", {{AltSy, "pic"}, {TitleSy, "tip"}}, 5, 7, HitLink | HitTitle, "map.cgi", "tip"},
        {"a client-side map's area", {{UseMapSy, "#nav"}}, 5, 7, HitLink, "area.html", ""},
        {"outside every area of the map", {{UseMapSy, "#nav"}}, 30, 7, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.doc.MapList = std::make_unique<TFreeList<TMapItem>>();
        auto map = std::make_unique<TMapItem>();
        // The image asks for "#nav", so the lookup has to drop the # and ignore case to find this
        // name.
        map->MapName = "NAV";
        map->AppendArea(
            *testing_support::AttributeList({{ShapeSy, "rect"}, {CoordsSy, "0,0,9,9"}, {HrefSy, "area.html"}}));
        f.doc.MapList->Add(std::move(map));

        auto s = f.Make(f.Root());
        f.Put(*s, "x");
        TUrlTarget link;
        link.SetLink("map.cgi", "");
        s->StartLinkRun(HrefSy, f.doc, link, f.style.Push("a", {}, {}, "link"));
        std::vector<testing_support::AttrSpec> attrs = c.Image;
        attrs.push_back({WidthSy, "40"});
        attrs.push_back({HeightSy, "30"});
        // The link's run is still open here, so the image belongs to it.
        TImageObj* image = f.PutImage(*s, attrs);
        s->FinishText();
        f.LayOut(*s, 400);
        f.Paint(*s);

        // PlacedX and PlacedY are set by the paint above. Adding the row's offset makes a point
        // whose distance from the image's corner is known.
        const LinkAnswer answer = AskLink(*s, f.canvas, image->PlacedX + c.DX, image->PlacedY + c.DY);
        EXPECT_EQ(answer.Hits, c.Hits);
        EXPECT_EQ(answer.UrlText(), c.Url);
        EXPECT_EQ(answer.Title, c.Title);
        // The image under the point is noted even when its map has no area there and the answer is
        // empty.
        EXPECT_EQ(f.doc.HoverImage, image);

        TImageObj* hit = nullptr;
        int32_t ix = -1, iy = -1;
        // This query looks for the image alone, so it succeeds in the row without a link too, and
        // gives the point relative to the image's corner.
        EXPECT_TRUE(s->ImageAtPoint(image->PlacedX + c.DX, image->PlacedY + c.DY, hit, ix, iy));
        EXPECT_EQ(hit, image);
        EXPECT_EQ(ix, c.DX);
        EXPECT_EQ(iy, c.DY);
    }
}

// The steps run in order against the same sections, since an answer kept from an earlier step is
// exactly what a later one could wrongly get back.
TEST(TextPaint, CountFittingAnswersForTheSectionPieceAndLayoutAsked)
{
    Fixture f;
    auto narrow = f.Paragraph("aaaaaaaa");
    auto wide = f.Paragraph("aaaaaaaa", {{"font-size", "24pt"}});
    f.LayOut(*narrow, 400);
    f.LayOut(*wide, 400);

    struct Step
    {
        const char* Name;
        std::function<void()> Before;
        TSection* Section;
        int32_t Width, Start, Count;
        int32_t Fitted;
    };
    // At 8 pixels 40 / 8 = 5 characters fit. After the widths change to 10 and then to 12 the same
    // question must give 4 and 3, and the count asked for is an upper limit.
    const std::vector<Step> steps = {
        {"8-pixel characters", [] {}, narrow.get(), 40, 0, 8, 5},
        {"the same question of another section is not answered for the first", [] {}, wide.get(), 40, 0, 8, 2},
        {"asked again", [] {}, narrow.get(), 40, 0, 8, 5},
        {"never more than asked for", [] {}, narrow.get(), 40, 0, 3, 3},
        {"from another start", [] {}, narrow.get(), 40, 6, 2, 2},
        {"a width of 0 fits nothing", [] {}, narrow.get(), 0, 0, 8, 0},
        {"after a relayout with wider characters",
         [&] {
             f.provider->SetCustomizer([](const plat::TFont&, plat::TFixedMetrics& m) {
                 std::fill(std::begin(m.Widths), std::end(m.Widths), 10);
             });
             // Laying the section out again has to make a kept answer invalid, as the question
             // itself is the same as in the first step.
             f.LayOut(*narrow, 300);
         },
         narrow.get(), 40, 0, 8, 4},
        {"in a new layout pass of the document",
         [&] {
             f.provider->SetCustomizer([](const plat::TFont&, plat::TFixedMetrics& m) {
                 std::fill(std::begin(m.Widths), std::end(m.Widths), 12);
             });
             // Here the section is not laid out again. The new pass number alone has to be enough
             // to drop what was kept.
             ++f.doc.LayoutPass;
         },
         narrow.get(), 40, 0, 8, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Before();
        EXPECT_EQ(step.Section->CountFitting(f.canvas, step.Width, step.Start, step.Count), step.Fitted);
    }
}

// The text has 18 characters at the positions 100 to 117, with "World" at 106 and the second
// "hello" at 113. A start before the section is moved up to its first character, and one at 118
// finds nothing.
TEST(TextPaint, SearchTextFindsTheFirstMatchAtOrAfterThePosition)
{
    Fixture f;
    auto s = f.Paragraph("Hello World, hello");
    f.LayOut(*s, 1000, 0, 100);
    const std::string longSub = std::string("hello world") + std::string(300, 'Q');

    struct Case
    {
        const char* Name;
        int32_t Pos;
        std::string Sub;
        bool MatchCase;
        int32_t Found;
    };
    const std::vector<Case> cases = {
        {"exact", 100, "World", true, 106},
        {"exact misses another case", 100, "world", true, -1},
        {"without case every letter may differ", 100, "wORLD", false, 106},
        {"from a later position", 101, "hello", false, 113},
        {"from a position before the section", 50, "hello", false, 100},
        {"at the end of the section", 118, "o", false, -1},
        {"the match must fit in the text", 100, "hello!", false, -1},
        {"only 255 characters of a long text count", 100, longSub, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(s->SearchText(c.Pos, c.Sub, c.MatchCase), c.Found);
    }

    // 255 characters that match, then more that do not.
    auto wide = f.Paragraph(std::string(255, 'k') + "z");
    f.LayOut(*wide, 100000);
    EXPECT_EQ(wide->SearchText(0, std::string(255, 'K') + "yyy", false), 0);
    EXPECT_EQ(wide->SearchText(0, std::string(255, 'K') + "yyy", true), -1);
}

// A marker takes a place in the text like a letter: "bc" does not match across it, while a search
// string that holds the same marker matches at 1.
TEST(TextPaint, SearchTextStopsAtControlsObjectsAndForcedBreaks)
{
    for (const char special : {sectionchar::FormControl, sectionchar::Object, sectionchar::LineBreak}) {
        SCOPED_TRACE(static_cast<int>(special));
        Fixture f;
        auto s = f.Paragraph("ab_cd");
        // The byte is replaced in the finished text, so the length and the positions of the other
        // letters stay as they were.
        s->Text[2] = special;
        f.LayOut(*s, 1000);
        EXPECT_EQ(s->SearchText(0, "bc", false), -1);
        EXPECT_EQ(s->SearchText(0, "b" + std::string(1, special) + "C", false), 1);
    }
}

// The two words have the positions 10 to 12 and 13 to 14, with a gap of three in the source
// between them. AtEnd chooses the last character at or before the index, otherwise the first one
// at or after it.
TEST(TextPaint, SourcePositionsOfMarkupMapToTheNearestTextOnTheSideAsked)
{
    Fixture f;
    auto s = f.Make(f.Root());
    f.Put(*s, "ab "); // source 0..2
    // Moving the counter on without putting text leaves the hole in the source that a tag would.
    f.source += 3;    // a tag at 3..5
    f.Put(*s, "cd");  // source 6..7
    s->FinishText();
    f.LayOut(*s, 400, 0, 10);

    struct Case
    {
        int32_t SourceIndex;
        bool AtEnd;
        int32_t Pos;
    };
    const std::vector<Case> toDoc = {
        {4, true, 12},  // inside the tag: the end of the first word (its blank)
        {4, false, 13}, // and the start of the second
        {1, true, 11},  {1, false, 11},  {6, true, 13},
        {7, false, 14}, {9, true, 14},   {9, false, -1}, // past the last character
        {-1, true, -1}, {-1, false, 10},                 // before the first
    };
    for (const Case& c : toDoc) {
        SCOPED_TRACE(std::to_string(c.SourceIndex) + (c.AtEnd ? " at end" : ""));
        EXPECT_EQ(s->SourceToDocPos(c.SourceIndex, c.AtEnd), c.Pos);
    }

    struct Back
    {
        int32_t Pos, SourceIndex;
    };
    // The way back has no side to choose, because a character has one source index. Positions
    // before the first character or behind the last give -1.
    for (const Back& b : std::vector<Back>{{10, 0}, {12, 2}, {13, 6}, {14, 7}, {15, -1}, {9, -1}}) {
        SCOPED_TRACE(b.Pos);
        EXPECT_EQ(s->DocToSourcePos(b.Pos), b.SourceIndex);
    }
}

// The indent is written only if the selection includes the line's start, 72 pixels coming out as
// six blanks. A line end is written when the selection runs to the end of a line, but not when it
// begins there: 12 to 14 gives "a " with a line end and 14 to 15 only "b".
TEST(TextPaint, CopySelectedTextWritesIndentBlanksAndLineEnds)
{
    struct Case
    {
        const char* Name;
        int32_t SelStart, SelEnd;
        std::string Copied;
    };
    // Lines "aaa " (indented by 72 pixels) and "bbb ccc"; positions from 10.
    const std::vector<Case> cases = {
        {"the whole paragraph", 10, 21, "      aaa \r\nbbb ccc\r\n"},
        {"from the middle of a line: no indent", 11, 16, "aa \r\nbb"},
        {"from the start of an unindented line", 14, 17, "bbb"},
        {"up to a line's end", 12, 14, "a \r\n"},
        {"beginning where a line ends", 14, 15, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = f.Paragraph("aaa bbb ccc", {{"text-indent", "72px"}});
        // The first line holds 72 pixels of indent and "aaa ", 104 of the 120, so "bbb" moves down
        // and "bbb ccc" fills the second line with the positions 14 to 20.
        f.LayOut(*s, 120, 0, 10);
        ASSERT_EQ(s->Lines->Count(), 2);
        // Each row has a sink of its own, so the copied text of one row is not added to that of
        // the next. The document only points to it.
        ClipBuffer sink;
        f.doc.SelSink = &sink;
        f.doc.SelStart = c.SelStart;
        f.doc.SelEnd = c.SelEnd;
        s->CopySelectedText();
        EXPECT_EQ(sink.Text(), c.Copied);
    }
}

// The result is an index into the whole text, not a distance from the start: a scan of "xxaxA"
// from 3 gives 4. When neither byte is found, as in an empty text, it is npos.
TEST(TextPaint, ScanEitherFindsTheEarlierOfTwoBytes)
{
    struct Case
    {
        std::string_view Text;
        size_t From;
        size_t Found;
    };
    const std::vector<Case> cases = {
        {"xxAxa", 0, 2},
        {"xxaxA", 0, 2},
        {"xxaxA", 3, 4},
        {"xxx", 0, std::string_view::npos},
        {"", 0, std::string_view::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanEither(c.Text, c.From, 'a', 'A'), c.Found) << c.Text;
}

// A checkbox is a real window control, so painting moves it to its place instead of drawing it,
// and the text resumes behind its width and right margin.
TEST(TextPaint, FormControlsArePlacedInTheLineAndTheTextGoesOnBehindThem)
{
    Fixture f;
    auto s = f.Make(f.Root());
    f.Put(*s, "ab");
    TFormControlObj* box = f.PutControl(*s, {{TypeSy, "checkbox"}});
    ASSERT_NE(box, nullptr);
    f.Put(*s, "cd");
    s->FinishText();
    f.LayOut(*s, 400, 30);
    // The focus is set before painting, because the frame is drawn by the paint itself.
    box->HasFocus = true;
    f.doc.YOff = 10;
    f.Paint(*s, {0, 0, 800, 600}, 4);

    const LineRec& line = *s->Lines->First();
    const int32_t left = 4 + 16 + box->MarginLeft;
    const int32_t baseline = 30 + line.GapAbove + line.TextHeight - line.LineDescent;
    ASSERT_NE(box->WinCtl, nullptr);
    EXPECT_TRUE(box->Placed);
    EXPECT_EQ(box->WinCtl->Left(), left);
    // The control's bottom stands on the baseline. Its top is a window coordinate, so the scroll
    // offset of 10 is taken off, while LineRec's values stay in the document.
    EXPECT_EQ(box->WinCtl->Top(), baseline - box->ControlHeight() - 10);
    const auto calls = f.canvas.TextCalls();
    ASSERT_EQ(Texts(f.canvas), (Strings{"ab", "cd"}));
    EXPECT_EQ(calls[1].X, left + box->ControlWidth() + box->MarginRight);

    // The focused box gets its focus frame around it.
    int minX = 1 << 30, maxX = -(1 << 30);
    for (const plat::TDrawCall& c : f.canvas.Calls())
        if (c.Kind == plat::TDrawKind::Pixels)
            for (const plat::TPoint& p : c.Points) {
                minX = std::min(minX, p.X);
                maxX = std::max(maxX, p.X);
            }
    // The frame reaches from 3 pixels left of the box to 15 right of its left edge, so it is 19
    // columns wide.
    EXPECT_EQ(minX, left - 3);
    EXPECT_EQ(maxX, left + 15);

    // Behind the box the caret counts it as one position.
    int32_t caretX = 0, caretY = 0, caretHeight = 0;
    bool inText = false;
    const int32_t afterBox = left + box->ControlWidth() + box->MarginRight;
    // The letters are 0 and 1 and the box is 2, so a point just behind its right margin gives 3,
    // and the caret stands exactly where the text goes on.
    EXPECT_EQ(s->CaretAtPoint(&f.canvas, afterBox + 1, 40, caretX, caretY, caretHeight, inText), 3);
    EXPECT_EQ(caretX, afterBox);
}

// The control is returned in place of a link, and the point within its picture is stored in the
// control itself, from where the form can later send it.
TEST(TextPaint, AnImageInputUnderThePointTakesTheClickAndItsPoint)
{
    Fixture f;
    auto s = f.Make(f.Root());
    f.Put(*s, "x");
    auto* input =
        dynamic_cast<TImageFormControlObj*>(f.PutControl(*s, {{TypeSy, "image"}, {WidthSy, "40"}, {HeightSy, "30"}}));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->Image, nullptr);
    s->FinishText();
    f.LayOut(*s, 400);
    f.Paint(*s);

    // The offsets are added to the place of the control's own image, which exists only after
    // painting, so the expected HitX and HitY are simply 6 and 9.
    const LinkAnswer answer = AskLink(*s, f.canvas, input->Image->PlacedX + 6, input->Image->PlacedY + 9);
    EXPECT_TRUE(answer.Hits & HitFormControl);
    EXPECT_FALSE(answer.Hits & HitLink);
    EXPECT_EQ(answer.Url, nullptr);
    EXPECT_EQ(answer.Control, input);
    EXPECT_EQ(input->HitX, 6);
    EXPECT_EQ(input->HitY, 9);
}

// The same panel is placed in three ways, and every expected top has the scroll offset taken off,
// since a panel is a window and not part of the drawing.
TEST(TextPaint, PanelsArePlacedByTheirAlignmentAndShownAsTheyAsk)
{
    struct Case
    {
        const char* Name;
        std::vector<testing_support::AttrSpec> Attributes;
        bool Shown;
        // Where the panel goes, from the line's top, its text's left and the text after it.
        std::function<void(const TPanelObj&, const LineRec&, int32_t textLeft, int32_t after)> Check;
    };
    const int32_t yOff = 5;
    const std::vector<Case> cases = {
        {"bottom-aligned: on the baseline",
         {},
         true,
         [&](const TPanelObj& p, const LineRec& line, int32_t textLeft, int32_t after) {
             EXPECT_EQ(p.Panel->Left(), textLeft + 16 + p.LeftSpace);
             EXPECT_EQ(p.Panel->Top(), line.TopY + line.TextHeight - line.LineDescent - p.BoxHeight - yOff);
             EXPECT_EQ(after, p.Panel->Left() + p.BoxWidth + p.RightSpace);
         }},
        {"top-aligned: at the text's top",
         {{AlignSy, "top"}},
         true,
         [&](const TPanelObj& p, const LineRec& line, int32_t, int32_t) {
             EXPECT_EQ(p.Panel->Top(), line.TopY - yOff);
         }},
        {"floating at the line's start: at the line's top below its top space",
         {{AlignSy, "left"}},
         true,
         [&](const TPanelObj& p, const LineRec& line, int32_t, int32_t) {
             EXPECT_EQ(p.Panel->Left(), 3 + p.FloatX);
             EXPECT_EQ(p.Panel->Top(), line.TopY - line.GapAbove + p.TopSpace - yOff);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = f.Make(f.Root());
        std::vector<testing_support::AttrSpec> specs = c.Attributes;
        specs.push_back({WidthSy, "50"});
        specs.push_back({HeightSy, "40"});
        auto attributes = testing_support::AttributeList(specs);
        // The floating panel must be the first thing in its line to be placed at the line's top,
        // so no text is put before it. The row is known by its first attribute, and the size is
        // added behind it.
        const bool floating = !c.Attributes.empty() && c.Attributes[0].Text == "left";
        if (!floating)
            f.Put(*s, "ab");
        s->PutPanel(f.doc, *attributes, nullptr, f.source++);
        f.Put(*s, "cd");
        s->FinishText();
        f.LayOut(*s, 400, 20);
        f.doc.YOff = yOff;
        f.Paint(*s, {0, 0, 800, 600}, 3);
        auto& panel = dynamic_cast<TPanelObj&>(*s->Images->First());
        ASSERT_NE(panel.Panel, nullptr);
        EXPECT_EQ(panel.Panel->Visible(), c.Shown);
        // The place kept for later queries is the window's own left edge, not that of the space
        // around it.
        EXPECT_EQ(panel.PlacedX, panel.Panel->Left());
        const auto calls = f.canvas.TextCalls();
        const LineRec& line = *s->Lines->First();
        // The last text drawn is "cd" behind the panel, so its X tells how far the panel has moved
        // the text on.
        c.Check(panel, line, line.LeftX, calls.back().X);
    }
}

} // namespace
