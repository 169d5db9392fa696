// Real fonts (the project's font list: Liberation, DejaVu, IPA Gothic) through the Qt provider.
#include "platform/core/codepage.h"
#include "platform/gui/qt_canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace plat;

namespace {

struct FontCase
{
    const char* name;
    TFontStyles style;
    int points;
};

// Three names by three styles by three sizes, 27 cases in all. Bold and italic are taken one at a
// time, so bold italic is not among them.
std::vector<FontCase> LiberationCases()
{
    std::vector<FontCase> cases;
    for (const char* name : {"Times New Roman", "Arial", "Courier New"})
        for (TFontStyles style : {TFontStyles(0), fsBold, fsItalic})
            for (int points : {8, 10, 12})
                cases.push_back({name, style, points});
    return cases;
}

// Changes the canvas's own font in place. Name, style and size are all set, so nothing of these is
// left over from the case before; the colour stays as it was.
void SelectFont(TCanvas& canvas, const FontCase& c)
{
    canvas.Font().SetName(c.name);
    canvas.Font().SetStyle(c.style);
    canvas.Font().SetSize(c.points);
}

std::string Describe(const FontCase& c)
{
    return std::string(c.name) + " style " + std::to_string(c.style) + " " + std::to_string(c.points) + "pt";
}

// Couples a white image with a canvas that draws on it. The canvas works on the image member, so
// image must be declared first: members are destroyed in reverse order, and the canvas has to go
// before its image.
struct ImageCanvas
{
    QImage image;
    std::unique_ptr<TCanvas> canvas;
    explicit ImageCanvas(int w = 400, int h = 60) : image(w, h, QImage::Format_RGB32)
    {
        // A QImage of a given size starts with undefined pixels, and the ink checks take anything
        // but white for ink.
        image.fill(Qt::white);
        canvas = CreateImageCanvas(image);
    }
};

// 12-point Arial in black on a clear brush.
TCanvas& PlainBlackText(ImageCanvas& ic, TFontStyles style)
{
    SelectFont(*ic.canvas, {"Arial", style, 12});
    ic.canvas->Font().SetColor(clBlack);
    // A clear brush draws no text background, so pixels that are not white come from glyphs and
    // lines alone.
    ic.canvas->Brush().SetStyle(bsClear);
    return *ic.canvas;
}

// Contains five bytes above 0x7F. Every byte here is one character, so the string may be cut at
// any offset.
const std::string Sample = "The quick brown fox, jumps over: the lazy dog 0123456789 \xE4\xF6\xFC\xDF \x80";

} // namespace

// Relies on advances that are whole pixels and do not depend on the neighbouring character.
// Kerning, or fractional advances rounded after summing, could make some split differ from the
// whole.
TEST(QtText, ExtentOfAStringIsTheSumOverAnySplit)
{
    ImageCanvas ic;
    for (const auto& c : LiberationCases()) {
        TCanvas& canvas = *ic.canvas;
        SelectFont(canvas, c);
        const int whole = canvas.TextWidth(Sample);
        EXPECT_GT(whole, static_cast<int>(Sample.size())) << Describe(c);
        for (size_t split = 0; split <= Sample.size(); ++split) {
            const std::string_view s(Sample);
            const int sum = canvas.TextWidth(s.substr(0, split)) + canvas.TextWidth(s.substr(split));
            ASSERT_EQ(sum, whole) << Describe(c) << " split at " << split;
        }
        // The per-byte positions end at the extent and never go back.
        std::vector<int> dx(Sample.size());
        int fit = 0;
        TSize size;
        // Half the extent puts the limit inside the run, so that dx[fit - 1] and dx[fit] below
        // both exist. The positions are filled for the whole text, not just for the part that
        // fits.
        GetTextExtentExPoint(canvas, Sample, whole / 2, &fit, dx.data(), size);
        EXPECT_EQ(dx.back(), whole);
        EXPECT_TRUE(std::is_sorted(dx.begin(), dx.end()));
        EXPECT_LE(dx[fit - 1], whole / 2);
        EXPECT_GT(dx[fit], whole / 2);
    }
}

TEST(QtText, UpdateCpAdvancesByExactlyTheExtentAndJustificationIsCounted)
{
    ImageCanvas ic;
    for (const auto& c : LiberationCases()) {
        TCanvas& canvas = *ic.canvas;
        SelectFont(canvas, c);
        SetTextAlign(canvas, TA_BASELINE | TA_UPDATECP);
        for (int extra : {0, 7, 13}) {
            // The text has three blanks, matching the count, so all extra pixels must turn up in
            // the extent; 7 falls as 3 + 2 + 2.
            SetTextJustification(canvas, extra, 3);
            TSize size;
            GetTextExtentPoint32(canvas, "one two three four", size);
            // The plain width is taken with justification off, so it holds no extra pixels;
            // justification is set again before drawing.
            SetTextJustification(canvas, 0, 0);
            const int plain = canvas.TextWidth("one two three four");
            EXPECT_EQ(size.cx, plain + extra) << Describe(c) << " extra " << extra;

            SetTextJustification(canvas, extra, 3);
            MoveToEx(canvas, 5, 40, nullptr);
            // With TA_UPDATECP the text starts at the pen, here x = 5, and the coordinates passed
            // are ignored.
            TextOut(canvas, 0, 0, "one two three four");
            EXPECT_EQ(canvas.PenPos().X, 5 + size.cx) << Describe(c);
            SetTextJustification(canvas, 0, 0);
        }
    }
}

TEST(QtText, MetricsAreReportedAsGdiDoes)
{
    ImageCanvas ic;
    for (const auto& c : LiberationCases()) {
        TCanvas& canvas = *ic.canvas;
        SelectFont(canvas, c);
        TTextMetric tm;
        GetTextMetrics(canvas, tm);
        const int px = PointsToPixels(c.points);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << Describe(c);
        // Internal leading is the cell height less the em. For 12 points the em is 16 pixels, so a
        // 19 pixel cell would leave 3.
        EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - px) << Describe(c);
        EXPECT_GE(tm.tmInternalLeading, 0) << Describe(c);
        EXPECT_GE(tm.tmExternalLeading, 0) << Describe(c);
        EXPECT_EQ(tm.tmExternalLeading, std::max(0, QFontMetrics(MakeQFont(canvas.Font())).leading())) << Describe(c);
        EXPECT_GE(tm.tmMaxCharWidth, canvas.TextWidth("W")) << Describe(c);
        EXPECT_EQ(tm.tmItalic, (c.style & fsItalic) != 0);
        EXPECT_EQ(canvas.TextHeight("x"), tm.tmHeight);
        // Larger sizes are taller.
        if (c.points > 8) {
            TFont smaller(canvas.Font());
            smaller.SetSize(c.points - 2);
            canvas.SetFont(smaller);
            TTextMetric small;
            GetTextMetrics(canvas, small);
            EXPECT_LT(small.tmHeight, tm.tmHeight) << Describe(c);
        }
    }
}

TEST(QtText, FontsResolveToTheProjectsFaces)
{
    struct Case
    {
        const char* name;
        const char* family;
        bool fixed;
    };
    const std::vector<Case> cases = {
        {"Times New Roman", "Liberation Serif", false},
        {"Arial", "Liberation Sans", false},
        {"Courier New", "Liberation Mono", true},
        {"MS Sans Serif", "Liberation Sans", false},
        {"Verdana", "DejaVu Sans", false},
        {"Tahoma", "DejaVu Sans", false},
        {"Georgia", "DejaVu Serif", false},
        {"No Such Face", "Liberation Sans", false}, // the font list's default family, never the Japanese face
    };
    for (const auto& c : cases) {
        TFont font;
        font.SetName(c.name);
        font.SetSize(10);
        const QFont q = MakeQFont(font);
        EXPECT_EQ(QFontInfo(q).family().toStdString(), c.family) << c.name;
        // 10 points at 96 dpi are 13.33 pixels, rounded to 13.
        EXPECT_EQ(QFontInfo(q).pixelSize(), 13) << c.name;
        // Kerning would make an advance depend on the next character and break the sums over
        // splits.
        EXPECT_FALSE(q.kerning());
        ImageCanvas ic;
        ic.canvas->SetFont(font);
        // Four narrow and four wide letters are expected to measure the same just in the
        // fixed-pitch face.
        EXPECT_EQ(ic.canvas->TextWidth("iiii") == ic.canvas->TextWidth("MMMM"), c.fixed) << c.name;
    }
}

TEST(QtText, FitCountNeverSplitsADoubleBytePair)
{
    ImageCanvas ic;
    TCanvas& canvas = *ic.canvas;
    canvas.Font().SetName("IPAGothic");
    // The charset decides how bytes are grouped: under Shift-JIS a lead byte and the byte after it
    // form one character.
    canvas.Font().SetCharset(SHIFTJIS_CHARSET);
    canvas.Font().SetSize(12);
    // "aa" then four kanji and kana, then "b".
    const std::string text = "aa\x88\x9F\x88\x9F\x82\xA0\x82\xA2"
                             "b";
    const int whole = canvas.TextWidth(text);
    std::vector<int> dx(text.size());
    TSize size;
    int fit = 0;
    GetTextExtentExPoint(canvas, text, -1, &fit, dx.data(), size);
    EXPECT_EQ(dx.back(), whole);
    // The pairs begin at offsets 2, 4, 6 and 8; the bound leaves out the single b at 10.
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        EXPECT_EQ(dx[i], dx[i + 1]) << i; // both bytes of a pair end at the same place
        EXPECT_GT(dx[i], dx[i - 1]) << i;
    }
    // Trying each pixel limit up to the full width covers the limits that fall inside a wide
    // character, where the whole pair has to be left out.
    for (int limit = 0; limit <= whole; ++limit) {
        GetTextExtentExPoint(canvas, text, limit, &fit, nullptr, size);
        // Offsets 3, 5, 7 and 9 are between the bytes of a pair.
        EXPECT_TRUE(fit != 3 && fit != 5 && fit != 7 && fit != 9) << "limit " << limit << " fit " << fit;
    }
    // The extent still adds up over splits at character boundaries.
    for (size_t split : {0, 1, 2, 4, 6, 8, 10, 11})
        EXPECT_EQ(canvas.TextWidth(std::string_view(text).substr(0, split)) +
                      canvas.TextWidth(std::string_view(text).substr(split)),
                  whole)
            << split;
}

TEST(QtText, PaintedInkStaysInsideTheMeasuredBox)
{
    ImageCanvas ic(300, 40);
    TCanvas& canvas = PlainBlackText(ic, 0);
    const std::string left = "Hello ", right = "World";
    SetTextAlign(canvas, TA_BASELINE | TA_UPDATECP);
    MoveToEx(canvas, 10, 25, nullptr);
    TextOut(canvas, 0, 0, left);
    const int split = canvas.PenPos().X;
    canvas.Font().SetColor(clRed);
    TextOut(canvas, 0, 0, right);
    const int end = canvas.PenPos().X;
    EXPECT_EQ(split, 10 + canvas.TextWidth(left));
    EXPECT_EQ(end, split + canvas.TextWidth(right));

    // Black ink only left of the split, red only right of it, nothing past the end.
    int black = 0, red = 0;
    for (int y = 0; y < ic.image.height(); ++y)
        for (int x = 0; x < ic.image.width(); ++x) {
            const QRgb p = ic.image.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            // Anti-aliased edges of black ink are grey, those of red ink stay reddish.
            const bool isRed = qRed(p) > qGreen(p);
            (isRed ? red : black)++;
            // One pixel of overlap is allowed on either side of the split, as an anti-aliased edge
            // may reach over it.
            if (isRed)
                EXPECT_GE(x, split - 1) << x << "," << y;
            else
                EXPECT_LT(x, split + 1) << x << "," << y << " " << std::hex << p;
            EXPECT_LT(x, end + 1);
            EXPECT_GE(x, 10);
        }
    // Without ink the bounds above would hold trivially.
    EXPECT_GT(black, 20);
    EXPECT_GT(red, 20);
}

// Drawn whole, a run puts every glyph where the measured advances put it: Qt drawing the characters one by one at
// those positions gives the same pixels.
TEST(QtText, GlyphsStandExactlyAtTheMeasuredPositions)
{
    for (TFontStyles style : {TFontStyles(0), TFontStyles(fsBold | fsItalic)}) {
        ImageCanvas ic(300, 40);
        TCanvas& canvas = PlainBlackText(ic, style);
        SetTextAlign(canvas, TA_BASELINE);
        const std::string text = "Hello, World 0123";
        TextOut(canvas, 10, 25, text);

        QImage reference(ic.image.size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter p(&reference);
        p.setFont(MakeQFont(canvas.Font()));
        p.setPen(Qt::black);
        // Each character is placed at 10 plus the width of the text before it, the same sum the
        // canvas is expected to use.
        for (size_t i = 0; i < text.size(); ++i)
            p.drawText(QPoint(10 + canvas.TextWidth(text.substr(0, i)), 25), QString(QChar::fromLatin1(text[i])));
        p.end();

        int differing = 0, ink = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                differing += ic.image.pixel(x, y) != reference.pixel(x, y);
                ink += reference.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_EQ(differing, 0) << int(style);
        // Two blank images would also be equal, so real ink is asked for.
        EXPECT_GT(ink, 100) << int(style);
    }
}

TEST(QtText, UnderlineSpansTheWholeExtent)
{
    ImageCanvas ic(200, 40);
    TCanvas& canvas = PlainBlackText(ic, fsUnderline);
    SetTextAlign(canvas, TA_BASELINE);
    TextOut(canvas, 20, 25, "a b");
    const int width = canvas.TextWidth("a b");
    // Some row below the baseline is dark across the whole run, blank included.
    bool found = false;
    // Rows 26 to 31 lie just under the baseline at 25; one matching row is enough.
    for (int y = 26; y < 32 && !found; ++y) {
        bool full = true;
        for (int x = 20; x < 20 + width; ++x)
            full = full && qRed(ic.image.pixel(x, y)) < 128;
        // The pixel right after the extent must be light, so the line may not run past the text
        // width.
        found = full && qRed(ic.image.pixel(20 + width, y)) > 128;
    }
    EXPECT_TRUE(found);
}

TEST(QtText, PointSizesBecomePixelSizesOfTheQtFont)
{
    struct Case
    {
        int points, pixels;
    };
    // Pixels are points * 96 / 72, rounded: 8 gives 10.67 and so 11, 10 gives 13.33 and so 13, 12
    // gives exactly 16.
    for (const Case& c : std::vector<Case>{{8, 11}, {10, 13}, {12, 16}}) {
        for (const char* name : {"Times New Roman", "Arial", "Courier New"}) {
            TFont font;
            font.SetName(name);
            font.SetSize(c.points);
            EXPECT_EQ(QFontInfo(MakeQFont(font)).pixelSize(), c.pixels) << name << " " << c.points;
            TTextMetric tm = QtAdvanceProvider()->Realize(font)->Metrics();
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.pixels) << name << " " << c.points;
        }
    }
    // A positive height asks for the cell: the largest em whose ascent plus descent fits.
    TFont cell;
    cell.SetName("Arial");
    cell.SetHeight(20);
    const TTextMetric tm = QtAdvanceProvider()->Realize(cell)->Metrics();
    EXPECT_LE(tm.tmHeight, 20);
    EXPECT_GE(tm.tmHeight, 18);
    // One em more would not fit.
    TFont larger(cell);
    // A negative height asks for the em itself. Height less internal leading is the em chosen for
    // the cell, and one more pixel must give a cell over 20, which shows the choice was the
    // largest.
    larger.SetHeight(-(tm.tmHeight - tm.tmInternalLeading + 1));
    EXPECT_GT(QtAdvanceProvider()->Realize(larger)->Metrics().tmHeight, 20);
}
