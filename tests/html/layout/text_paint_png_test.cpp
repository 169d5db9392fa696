// Paragraphs and a rule painted with the project's real fonts on a QImage, saved as a PNG for a person to look at,
// and probed: the ink stays in the bands the layout gave, the selection and the rule look as they should, and the
// glyphs stand where the caret queries say.
#include "html/layout/small_sections.h"
#include "html/layout/text_layout.h"
#include "html/layout/text_section.h"
#include "html/parser/symbols.h"
#include "html/support/attributes.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include "../style/style_fixture.h"
#include "probe_section.h"
#include "support/paths.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

constexpr int ImageWidth = 420, ImageHeight = 260;

struct Page
{
    style_test::StyleDoc style;
    std::shared_ptr<plat::TAdvanceProvider> qt = plat::QtAdvanceProvider();
    plat::TScreenProviderScope screen{qt};
    zel_test::TestDocument doc;
    QImage image{ImageWidth, ImageHeight, QImage::Format_RGB32};
    std::unique_ptr<plat::TCanvas> canvas;
    IndentManager imgr;
    std::vector<std::unique_ptr<TSectionBase>> sections;
    int32_t y = 10, curs = 0, source = 0;

    Page()
    {
        image.fill(Qt::white);
        canvas = plat::CreateImageCanvas(image, qt);
        doc.BackgroundColor = plat::clWhite;
    }

    TSection& Paragraph(TProperties& prop)
    {
        sections.push_back(std::make_unique<TSection>(&doc, nullptr, prop, nullptr, nullptr, false));
        return static_cast<TSection&>(*sections.back());
    }
    void Put(TSection& s, std::string_view text)
    {
        TokenObj token;
        for (char c : text)
            token.Append(c, source++);
        s.PutToken(token);
    }
    // Every section laid out one under the other in a column from X 20, 380 wide, then painted.
    void LayOutAndPaint()
    {
        imgr.SetEdges(0, 380);
        imgr.Width = 380;
        for (auto& s : sections) {
            int32_t maxWidth = 0;
            y += s->LayOut(canvas.get(), 0, y, 0, 0, 380, 0, imgr, maxWidth, curs) + 8;
        }
        imgr.SetEdges(20, 400);
        imgr.PaintWidth = 380;
        for (auto& s : sections)
            s->Paint(canvas.get(), {0, 0, ImageWidth, ImageHeight}, imgr, 20, 0, 0);
    }

    bool Ink(int x, int y) const { return image.pixel(x, y) != qRgb(255, 255, 255); }
};

TEST(TextPaintPixels, ParagraphsAndARuleLandWhereTheLayoutPutThem)
{
    Page page;
    TSection& justified =
        page.Paragraph(page.style.Push("p", {}, {}, {}, {}, style_test::StyleDoc::Inline({{"text-align", "justify"}})));
    page.Put(justified, "The quick brown dog runs over the lazy cat and then back over the hill again, "
                        "as a good dog does on a Sunday morning.");
    justified.FinishText();

    TSection& linked = page.Paragraph(page.style.stack.LevelAt(0));
    page.Put(linked, "HILL MILL ");
    TUrlTarget link;
    link.SetLink("hill.html", "");
    linked.StartLinkRun(HrefSy, page.doc, link, page.style.Push("a", {}, {}, "link"));
    page.Put(linked, "HIDDEN LINK");
    TUrlTarget none;
    linked.StartLinkRun(AEndSy, page.doc, none, page.style.stack.LevelAt(0));
    page.Put(linked, " END");
    linked.FinishText();

    auto attributes = std::make_unique<TAttributeList>();
    attributes->Add(std::make_unique<TAttribute>(SizeSy, 4, "4"));
    page.sections.push_back(std::make_unique<THorzLine>(&page.doc, page.style.stack.LevelAt(0), attributes.get()));
    auto& rule = static_cast<THorzLine&>(*page.sections.back());

    // "MILL " of the second paragraph is selected.
    page.doc.SelStart = justified.PosCount + 5;
    page.doc.SelEnd = justified.PosCount + 10;
    page.LayOutAndPaint();
    ASSERT_GT(justified.Lines->Count(), 2);

    const std::filesystem::path png = testing_support::FreshTempDir() / "text_paint.png";
    ASSERT_TRUE(page.image.save(QString::fromStdString(png.string()), "PNG"));

    // Every inked pixel lies in a line's band between its left X and the end of its width, or on the rule.
    std::vector<plat::TRect> allowed;
    for (const TSection* s : {&justified, &linked})
        for (int i = 0; i < s->Lines->Count(); ++i) {
            const LineRec& line = *s->Lines->Items(i);
            allowed.push_back({line.LeftX, line.TopY, line.LeftX + line.LineWidth, line.TopY + line.TextHeight});
        }
    const int ruleLeft = 20 + rule.RuleX, ruleTop = rule.LayoutY;
    allowed.push_back({ruleLeft, ruleTop, ruleLeft + rule.RuleWidth, ruleTop + rule.RuleHeight});
    int stray = 0, inked = 0;
    for (int py = 0; py < ImageHeight; ++py)
        for (int px = 0; px < ImageWidth; ++px) {
            if (!page.Ink(px, py))
                continue;
            ++inked;
            bool inside = false;
            for (const plat::TRect& r : allowed)
                inside = inside || r.Contains({px, py});
            stray += inside ? 0 : 1;
        }
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(stray, 0);

    // A justified line but the last reaches the end of its width: its last ink lies in the line's last 3 pixels.
    const LineRec& first = *justified.Lines->First();
    int lastInk = -1;
    for (int px = first.LeftX; px < first.LeftX + first.LineWidth; ++px)
        for (int py = first.TopY; py < first.TopY + first.TextHeight; ++py)
            if (page.Ink(px, py))
                lastInk = px;
    EXPECT_GE(lastInk, first.LeftX + first.LineWidth - 3);

    // The selection's background is the text colour (black) from the caret X of its start to that of its end.
    int32_t selLeft = 0, selRight = 0, lineTop = 0;
    ASSERT_TRUE(linked.CaretToPoint(page.canvas.get(), page.doc.SelStart, selLeft, lineTop));
    ASSERT_TRUE(linked.CaretToPoint(page.canvas.get(), page.doc.SelEnd, selRight, lineTop));
    const LineRec& linkLine = *linked.Lines->First();
    const int baseline = linkLine.TopY + linkLine.TextHeight - linkLine.LineDescent;
    plat::TTextMetric tm{};
    page.canvas->SetFont(*linked.Fonts->First()->TheFont);
    plat::GetTextMetrics(*page.canvas, tm);
    const int bandTop = baseline - tm.tmAscent;
    int black = 0;
    for (int px = selLeft; px < selRight; ++px)
        black += page.image.pixel(px, bandTop) == qRgb(0, 0, 0) ? 1 : 0;
    EXPECT_GE(black, (selRight - selLeft) * 9 / 10);
    EXPECT_NE(page.image.pixel(selLeft - 1, bandTop), qRgb(0, 0, 0));
    EXPECT_NE(page.image.pixel(selRight, bandTop), qRgb(0, 0, 0));

    // The rule's frame: a dark top row, a light grey bottom row on a white page.
    EXPECT_EQ(page.image.pixel(ruleLeft + 50, ruleTop), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(page.image.pixel(ruleLeft + 50, ruleTop + 3), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(page.image.pixel(ruleLeft, ruleTop + 2), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(page.image.pixel(ruleLeft + rule.RuleWidth - 1, ruleTop + 2), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(page.Ink(ruleLeft + 50, ruleTop + 1));

    // Upright capitals with a stem on the left: each one's first ink column is where CaretToPoint puts it (the
    // glyph's side bearing is at most a pixel or two).
    for (int32_t pos = 0; pos < linked.PosCount; ++pos) {
        const char c = linked.Text[static_cast<size_t>(pos)];
        if (c != 'H' && c != 'I' && c != 'L' && c != 'M' && c != 'D' && c != 'E' && c != 'N' && c != 'K')
            continue;
        SCOPED_TRACE(pos);
        int32_t x = 0, x2 = 0, top = 0;
        ASSERT_TRUE(linked.CaretToPoint(page.canvas.get(), linked.FirstPos + pos, x, top));
        ASSERT_TRUE(linked.CaretToPoint(page.canvas.get(), linked.FirstPos + pos + 1, x2, top));
        // In the selection the glyphs are white on black.
        const bool selected = linked.FirstPos + pos >= page.doc.SelStart && linked.FirstPos + pos < page.doc.SelEnd;
        int firstInk = -1;
        for (int px = x; px < x2 && firstInk < 0; ++px)
            for (int py = bandTop + 1; py < baseline && firstInk < 0; ++py)
                if (selected ? page.image.pixel(px, py) == qRgb(255, 255, 255) : page.Ink(px, py))
                    firstInk = px;
        EXPECT_GE(firstInk, x);
        EXPECT_LE(firstInk, x + 2);
    }
}

} // namespace
