// A forum thread list as one table of 10,000 rows and three columns (subject, author, date), laid out at 800
// pixels and one screen painted at its end, beside the lexer reading the same table's HTML. Text sections are
// stood in for by lines of a fixed height and width range, so that the figure is the table's own work.
#include "bench_support.h"
#include "html/doc/document_state.h"
#include "html/layout/table.h"
#include "html/parser/lexer.h"
#include "html/support/attributes.h"
#include "platform/gui/bitmap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int Rows = 10000;

// One line of text: 16 pixels high, its longest word a third of its width.
class LineSection : public html::TSectionBase
{
public:
    LineSection(html::TDocState* document, int32_t width, int32_t chars)
        : TSectionBase(document), width_(width), chars_(chars)
    {
    }
    std::unique_ptr<html::TSectionBase> CreateClone(html::TDocState* document) const override
    {
        return std::make_unique<LineSection>(document, width_, chars_);
    }
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, html::IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override
    {
        FlowHeight = aWidth >= width_ ? 16 : 32;
        TSectionBase::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
        curs += chars_;
        PosCount = chars_;
        return FlowHeight;
    }
    void WidthRange(plat::TCanvas*, int32_t& min, int32_t& max) override
    {
        min = width_ / 3;
        max = width_;
    }

private:
    int32_t width_, chars_;
};

struct ThreadTable
{
    html::TDocState doc;
    html::TCell root{&doc};
    html::TDocTable* table = nullptr;

    ThreadTable()
    {
        html::TAttributeList attrs;
        attrs.Add(std::make_unique<html::TAttribute>(html::BorderSy, 1, "1"));
        attrs.Add(std::make_unique<html::TAttribute>(html::CellPaddingSy, 3, "3"));
        auto t = std::make_unique<html::TDocTable>(&doc, &root, nullptr, &attrs);
        table = t.get();
        root.AddSection(std::move(t));
        html::TAttributeList none;
        for (int r = 0; r < Rows; ++r) {
            auto row = std::make_unique<html::TCellList>(&none, nullptr);
            const int32_t widths[] = {300 + (r * 37) % 200, 60 + (r * 13) % 40, 120};
            for (int32_t w : widths) {
                html::TProperties style;
                auto cell = std::make_unique<html::TCellObj>(&doc, &style, &none, html::AlignKind{0});
                cell->Cell->AddSection(std::make_unique<LineSection>(&doc, w, w / 7));
                row->AddCell(std::move(cell));
            }
            table->Rows.Add(std::move(row));
        }
    }

    int32_t LayOutAndPaintEnd(plat::TBitmap& screen)
    {
        int32_t maxWidth = 0, curs = 0;
        const int32_t height = root.LayOut(nullptr, 0, 800, 0, maxWidth, curs);
        doc.YOff = height - screen.Height();
        root.Paint(&screen.Canvas(), {0, 0, screen.Width(), screen.Height()}, 6000, 0, 0, 0, 0);
        return height;
    }
};

std::string ThreadTableHtml()
{
    std::string html = "<table border=1 cellpadding=3>\r\n";
    for (int r = 0; r < Rows; ++r)
        html += "<tr><td><a href=\"messages/" + std::to_string(r) + ".htm\">Re: Frage zum Thema " + std::to_string(r) +
                "</a></td><td>Jemand</td><td>19.12.2004 10:" + std::to_string(r % 60) + "</td></tr>\r\n";
    return html + "</table>\r\n";
}

int LexOnce(html::THtmlLexer& lexer, const std::string& page)
{
    lexer.Start(page);
    lexer.NextChar();
    int tokens = 0;
    for (lexer.NextToken(); lexer.CurrentSymbol != html::EofSy; lexer.NextToken())
        ++tokens;
    return tokens;
}

// "ratio" is the layout's time over the lexer's (below 1 means faster).
void LayOutThreadTable(benchmark::State& state)
{
    ThreadTable table;
    plat::TBitmap screen(800, 600);
    const std::string page = ThreadTableHtml();
    html::THtmlLexer lexer;
    bench_support::CompareInTurn(
        state, [&] { benchmark::DoNotOptimize(table.LayOutAndPaintEnd(screen)); },
        [&] { benchmark::DoNotOptimize(LexOnce(lexer, page)); }, "lexer", 3);
}
BENCHMARK(LayOutThreadTable)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
