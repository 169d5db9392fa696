// The text functions over the fixed provider: known widths make every extent and position checkable by hand.
#include "platform/core/codepage.h"
#include "platform/gui/recording_canvas.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// 'i' 3, 'm' 11, ' ' 4, everything else 8; ascent 12, descent 4.
std::shared_ptr<TFixedAdvanceProvider> Widths()
{
    // Built anew on each call, so a test that changes widths or metrics does not affect another.
    auto p = std::make_shared<TFixedAdvanceProvider>();
    p->SetWidth('i', 3);
    p->SetWidth('m', 11);
    p->SetWidth(' ', 4);
    return p;
}

} // namespace

TEST(TextCore, ExtentIsTheSumOfTheByteAdvances)
{
    TRecordingCanvas canvas(Widths());
    struct Case
    {
        const char* text;
        int width;
    };
    const std::vector<Case> cases = {{"", 0}, {"i", 3}, {"mi", 14}, {"a m i", 8 + 4 + 11 + 4 + 3}, {"xxxx", 32}};
    for (const auto& c : cases) {
        TSize size;
        GetTextExtentPoint32(canvas, c.text, size);
        EXPECT_EQ(size.cx, c.width) << c.text;
        // The height is ascent plus descent, 12 + 4, even for an empty text.
        EXPECT_EQ(size.cy, 16) << c.text;
        EXPECT_EQ(canvas.TextWidth(c.text), c.width);
    }
    EXPECT_EQ(canvas.TextHeight("A"), 16);
}

// The fit count is the number of leading bytes whose end position does not exceed the limit: with
// 13, the first ends at 11 and the second at 14, so 1 fits; with 14 both do.
TEST(TextCore, FitCountAndPositionsPerByte)
{
    TRecordingCanvas canvas(Widths());
    struct Case
    {
        int maxExtent;
        int fit;
    };
    // "mim i": positions 11 14 25 29 32
    const std::vector<Case> cases = {{0, 0}, {10, 0}, {11, 1}, {13, 1}, {14, 2}, {28, 3}, {29, 4}, {32, 5}, {99, 5}};
    for (const auto& c : cases) {
        int fit = -1;
        int dx[5] = {};
        TSize size;
        GetTextExtentExPoint(canvas, "mim i", c.maxExtent, &fit, dx, size);
        EXPECT_EQ(fit, c.fit) << c.maxExtent;
        EXPECT_EQ(std::vector<int>(dx, dx + 5), (std::vector<int>{11, 14, 25, 29, 32}));
        EXPECT_EQ(size.cx, 32); // the whole text, whatever fits
    }
    int fit = -1;
    TSize size;
    // A limit of -1 sets no limit, so all three bytes count; the position array may be null.
    GetTextExtentExPoint(canvas, "mim", -1, &fit, nullptr, size);
    EXPECT_EQ(fit, 3);
}

TEST(TextCore, DoubleBytePairsMeasureOnceAndAreNeverSplit)
{
    auto provider = Widths();
    // Metrics() gives access to the provider's own values, and Touch() follows such a direct edit.
    // SetWidth is used elsewhere without it.
    provider->Metrics().PairWidth = 16;
    provider->Touch();
    TRecordingCanvas canvas(provider);
    canvas.Font().SetCharset(SHIFTJIS_CHARSET);
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one:
    // joined to the 9F before it, it would be read as part of that escape.
    const std::string text = "a\x88\x9F"
                             "b\x82\xA0"; // a, pair, b, pair
    int dx[6] = {};
    int fit = 0;
    TSize size;
    GetTextExtentExPoint(canvas, text, 1000, &fit, dx, size);
    // Traced: a ends at 8, the first pair at 8 + 16 = 24 for both its bytes, b at 32, the second
    // pair at 48 for both.
    EXPECT_EQ(std::vector<int>(dx, dx + 6), (std::vector<int>{8, 24, 24, 32, 48, 48}));
    EXPECT_EQ(size.cx, 48);
    for (int limit = 0; limit <= 50; ++limit) {
        GetTextExtentExPoint(canvas, text, limit, &fit, nullptr, size);
        EXPECT_NE(fit, 2) << limit; // would end between the bytes of the first pair
        EXPECT_NE(fit, 5) << limit;
    }
    // One pixel short of the pair's end at 24, so just the a fits; at 24 the count jumps to 3.
    GetTextExtentExPoint(canvas, text, 23, &fit, nullptr, size);
    EXPECT_EQ(fit, 1);
    GetTextExtentExPoint(canvas, text, 24, &fit, nullptr, size);
    EXPECT_EQ(fit, 3);
    // A lone lead byte at the end is one single-byte character.
    EXPECT_EQ(canvas.TextWidth("a\x88"), 16);
}

TEST(TextCore, JustificationSpreadsOverTheBlanksOfEachCallAndIsMeasured)
{
    TRecordingCanvas canvas(Widths());
    struct Case
    {
        int extra, count;
        const char* text;
        int width;
    };
    // The blanks share the extra pixels by count, the remainder going to the first ones. A
    // negative extra narrows them, -2 over 2 taking one pixel from each, and a text without blanks
    // stays at its plain width.
    const std::vector<Case> cases = {
        {0, 0, "x x x", 32},         {6, 2, "x x x", 38}, {7, 2, "x x x", 39}, // one more for the first blank
        {7, 3, "x x x", 32 + 2 + 3},                                           // blanks 1 and 2 of 3: 3 and 2 pixels
        {-2, 2, "x x x", 30},        {5, 1, "xx", 16},
    };
    for (const auto& c : cases) {
        SetTextJustification(canvas, c.extra, c.count);
        TSize size;
        GetTextExtentPoint32(canvas, c.text, size);
        EXPECT_EQ(size.cx, c.width) << c.extra << "/" << c.count << " " << c.text;
        canvas.Calls().clear();
        SetTextAlign(canvas, TA_BASELINE | TA_UPDATECP);
        MoveToEx(canvas, 100, 50, nullptr);
        TextOut(canvas, 0, 0, c.text);
        EXPECT_EQ(canvas.PenPos().X, 100 + c.width) << c.extra << "/" << c.count;
    }
    // Positions carry the extra pixels: "x x x" with 7 over 2 blanks puts the last x at 8+4+4+8+4+3.
    SetTextJustification(canvas, 7, 2);
    // Without TA_UPDATECP the x given to TextOut counts again, so the positions start at 0.
    SetTextAlign(canvas, TA_TOP);
    canvas.Calls().clear();
    TextOut(canvas, 0, 0, "x x x");
    ASSERT_EQ(canvas.TextCalls().size(), 1u);
    EXPECT_EQ(canvas.TextCalls()[0].GlyphX, (std::vector<int>{0, 8, 16, 24, 31}));
    SetTextJustification(canvas, 0, 0);
    EXPECT_EQ(canvas.TextWidth("x x x"), 32);
}

TEST(TextCore, UpdateCpAdvancesByExactlyTheExtentAcrossPieces)
{
    TRecordingCanvas canvas(Widths());
    SetTextAlign(canvas, TA_BASELINE | TA_UPDATECP);
    MoveToEx(canvas, 10, 40, nullptr);
    const std::vector<std::string> pieces = {"mi", "x i", "mmm"};
    int expected = 10;
    for (const auto& piece : pieces) {
        TextOut(canvas, 999, 999, piece); // x and y are ignored
        // The widths are 14, 15 and 33, so the pieces start at 10, 24 and 39.
        expected += canvas.TextWidth(piece);
        EXPECT_EQ(canvas.PenPos().X, expected);
        EXPECT_EQ(canvas.PenPos().Y, 40);
    }
    const auto calls = canvas.TextCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].X, 10);
    EXPECT_EQ(calls[1].X, 24);
    EXPECT_EQ(calls[2].X, 24 + 15);
    for (const auto& c : calls)
        EXPECT_EQ(c.Baseline, 40);
}

// Right alignment goes back by the full 22 pixels and centring by half, 11. The baseline is 50 +
// 12 for the top and 50 - 4 for the bottom. With TA_UPDATECP the pen ends behind left-aligned text
// at 122, at the left edge of right-aligned text at 78, and stays at 100 for centred text.
TEST(TextCore, AlignmentPlacesTheTextAroundTheReferencePoint)
{
    struct Case
    {
        int align;
        int left, baseline;
        int penX; // pen position after the call (TA_UPDATECP only moves it)
        const char* text = "mm";
    };
    // "mm" is 22 wide; ascent 12, descent 4; reference (100, 50).
    const std::vector<Case> cases = {
        {TA_TOP | TA_LEFT, 100, 62, 0},
        {TA_BASELINE | TA_LEFT, 100, 50, 0},
        {TA_BOTTOM | TA_LEFT, 100, 46, 0},
        {TA_TOP | TA_RIGHT, 78, 62, 0},
        {TA_TOP | TA_CENTER, 89, 62, 0},
        {TA_BASELINE | TA_UPDATECP, 100, 50, 122},
        {TA_BASELINE | TA_RIGHT | TA_UPDATECP, 78, 50, 78},
        {TA_BASELINE | TA_CENTER | TA_UPDATECP, 89, 50, 100},
        {TA_TOP | TA_CENTER, 95, 62, 0, "m"}, // 11 wide: the odd pixel goes right of the reference
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas(Widths());
        SetTextAlign(canvas, c.align);
        // With TA_UPDATECP the pen supplies the reference point. Otherwise it is put at the
        // origin, and a plain TextOut must not move it from there.
        canvas.MoveTo(c.align & TA_UPDATECP ? 100 : 0, c.align & TA_UPDATECP ? 50 : 0);
        TextOut(canvas, 100, 50, c.text);
        const auto calls = canvas.TextCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].X, c.left) << c.align << " " << c.text;
        EXPECT_EQ(calls[0].Baseline, c.baseline) << c.align << " " << c.text;
        EXPECT_EQ(canvas.PenPos().X, c.penX) << c.align << " " << c.text;
    }
}

// The member function moves the pen without TA_UPDATECP being set: 5 + 11 + 3 = 19, with y
// unchanged at the top of the text.
TEST(TextCore, ClassLibraryTextOutMovesThePenBehindTheText)
{
    TRecordingCanvas canvas(Widths());
    canvas.TextOut(5, 7, "mi");
    EXPECT_EQ(canvas.PenPos(), (TPoint{19, 7}));
}

TEST(TextCore, OpaqueBackgroundFillsTheTextCellInTheBrushColour)
{
    TRecordingCanvas canvas(Widths());
    canvas.Brush().SetColor(clYellow);
    canvas.TextOut(10, 20, "mi");
    auto calls = canvas.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Kind, TDrawKind::FillRect);
    // The cell is the text's extent from its top left corner: 10 + 14 by 20 + 16.
    EXPECT_EQ(calls[0].Rect, (TRect{10, 20, 24, 36}));
    EXPECT_EQ(calls[0].Color, clYellow);
    EXPECT_EQ(calls[1].Kind, TDrawKind::Text);

    canvas.Calls().clear();
    canvas.Brush().SetStyle(bsClear); // a clear brush makes the background transparent
    canvas.TextOut(10, 20, "mi");
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Kind, TDrawKind::Text);

    canvas.Calls().clear();
    SetBkMode(canvas, OPAQUE);
    SetBkColor(canvas, clBtnFace); // system colours are resolved for the pixels
    canvas.TextOut(10, 20, "i");
    ASSERT_EQ(canvas.Calls().size(), 2u);
    EXPECT_EQ(canvas.Calls()[0].Color, 0xC0C0C0u);
}

TEST(TextCore, ExtTextOutClipsToItsRectangleAndOpaqueFillsIt)
{
    TRecordingCanvas canvas(Widths());
    // With transparent mode the single fill can come from ETO_OPAQUE alone.
    SetBkMode(canvas, TRANSPARENT);
    SetBkColor(canvas, clAqua);
    // Smaller than the text, which is 33 by 16, so the clip matters.
    const TRect r{0, 0, 15, 10};
    ExtTextOut(canvas, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &r, "mmm");
    auto calls = canvas.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Kind, TDrawKind::FillRect);
    EXPECT_EQ(calls[0].Rect, r);
    EXPECT_EQ(calls[0].Color, clAqua);
    EXPECT_TRUE(calls[1].Clipped);
    EXPECT_EQ(calls[1].Clip, r);
    // The clip lasts for the call only.
    canvas.Calls().clear();
    ExtTextOut(canvas, 0, 0, 0, nullptr, "m");
    EXPECT_FALSE(canvas.Calls()[0].Clipped);
}

TEST(TextCore, GivenAdvancesPlaceTheGlyphs)
{
    TRecordingCanvas canvas(Widths());
    const int dx[3] = {5, 6, 7};
    // The given advances replace the measured ones: the glyphs stand at 1, 1 + 5 and 6 + 6. The
    // last advance, 7, moves no glyph.
    ExtTextOut(canvas, 1, 0, 0, nullptr, "abc", dx);
    EXPECT_EQ(canvas.TextCalls()[0].GlyphX, (std::vector<int>{1, 6, 12}));
}

TEST(TextCore, RecordsTheFontOfEachCall)
{
    TRecordingCanvas canvas(Widths());
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(12);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(0x02123456);
    canvas.TextOut(0, 0, "x");
    const auto call = canvas.TextCalls().at(0);
    EXPECT_EQ(call.FontName, "Arial");
    // 12 points at 96 dpi make 16 pixels; the minus sign marks an em height rather than a cell
    // height.
    EXPECT_EQ(call.FontHeight, -16);
    EXPECT_EQ(call.FontStyle, fsBold);
    EXPECT_EQ(call.Color, 0x123456u); // the palette flag is dropped
    EXPECT_EQ(call.Text, "x");
}

TEST(TextCore, FixedProviderCustomisesFontsAndReportsGdiMetrics)
{
    auto provider = Widths();
    // The customizer adjusts the metrics for the font in use. Its bold width for x must not leak
    // into the plain font, which still measures 8.
    provider->SetCustomizer([](const TFont& font, TFixedMetrics& m) {
        if (font.Style() & fsBold)
            m.Widths[static_cast<unsigned char>('x')] = 10;
        m.Ascent = -font.Height();
    });
    TRecordingCanvas canvas(provider);
    canvas.Font().SetHeight(-20);
    TTextMetric tm;
    GetTextMetrics(canvas, tm);
    EXPECT_EQ(tm.tmAscent, 20);
    EXPECT_EQ(tm.tmHeight, 24);
    EXPECT_EQ(tm.tmMaxCharWidth, 11);
    EXPECT_EQ(canvas.TextWidth("x"), 8);
    canvas.Font().SetStyle(fsBold);
    EXPECT_EQ(canvas.TextWidth("x"), 10);
    GetTextMetrics(canvas, tm);
    EXPECT_EQ(tm.tmWeight, 700);
    // A change to the widths reaches a canvas that measured before.
    provider->SetWidth('m', 2);
    EXPECT_EQ(canvas.TextWidth("m"), 2);
}

TEST(TextCore, SetTextColorHoldsUntilTheFontChanges)
{
    TRecordingCanvas canvas(Widths());
    canvas.Font().SetColor(clRed);
    canvas.TextOut(0, 0, "a");
    // The call returns the colour in force before it; b is then drawn in blue, until the font's
    // own colour is set again.
    EXPECT_EQ(SetTextColor(canvas, clBlue), clRed);
    canvas.TextOut(0, 0, "b");
    canvas.Font().SetColor(clLime);
    canvas.TextOut(0, 0, "c");
    const auto calls = canvas.TextCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Color, clRed);
    EXPECT_EQ(calls[1].Color, clBlue);
    EXPECT_EQ(calls[2].Color, clLime);
}

TEST(TextCore, ACopiedBrushLeavesTheCanvasAlone)
{
    TRecordingCanvas canvas(Widths());
    // The copy has no tie to the canvas, so clearing it leaves the background mode opaque. Setting
    // the style through canvas.Brush() would take effect at once.
    TBrush copy = canvas.Brush();
    copy.SetStyle(bsClear);
    EXPECT_EQ(canvas.BkMode(), OPAQUE);
    canvas.SetBrush(copy); // assigning into the canvas's brush does reach it
    EXPECT_EQ(canvas.BkMode(), TRANSPARENT);
}

TEST(TextCore, TextRectClipsAndFillsUnlessTheBrushIsClear)
{
    struct Case
    {
        TBrushStyle style;
        size_t calls; // the box fill, the cell fill, the text
    };
    for (const Case& c : std::vector<Case>{{bsSolid, 3}, {bsClear, 1}}) {
        TRecordingCanvas canvas(Widths());
        canvas.Brush().SetColor(clSilver);
        canvas.Brush().SetStyle(c.style);
        const TRect box{5, 5, 20, 15};
        // The text is 44 pixels wide in a box of 15, so it has to be clipped. A solid brush first
        // fills the box, then the text's own cell.
        canvas.TextRect(box, 5, 5, "mmmm");
        const auto& calls = canvas.Calls();
        ASSERT_EQ(calls.size(), c.calls) << c.style;
        if (c.style == bsSolid) {
            EXPECT_EQ(calls[0].Rect, box);
            EXPECT_EQ(calls[0].Color, clSilver);
        }
        EXPECT_EQ(calls.back().Kind, TDrawKind::Text);
        EXPECT_TRUE(calls.back().Clipped);
        EXPECT_EQ(calls.back().Clip, box);
        // Unlike the member TextOut, TextRect leaves the pen where it was.
        EXPECT_EQ(canvas.PenPos(), (TPoint{}));
    }
}
