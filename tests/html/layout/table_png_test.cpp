// The forum's two kinds of table, built as the tree builder builds them with real paragraphs in their cells,
// laid out and painted with the project's real fonts on a QImage, saved as a PNG for a person to look at, and
// probed: cell backgrounds, the table colour between the cells, the raised table frame, the sunken cell frames,
// and every cell's text inked inside its own cell.
#include "html/doc/section_list.h"
#include "html/layout/block_kinds.h"
#include "html/layout/table.h"
#include "html/layout/text_layout.h"
#include "html/layout/text_section.h"
#include "platform/gui/colors.h"
#include "platform/gui/qt_canvas.h"
#include "platform/gui/screen_metrics.h"

#include "../doc/root_sections.h"
#include "support/paths.h"
#include "table_fixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;
using zel_test::Attr;
using zel_test::MakeAttributes;

namespace {

constexpr int ImageWidth = 640, ImageHeight = 420;

QRgb Rgb(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

struct TablePage
{
    std::shared_ptr<plat::TAdvanceProvider> qt = plat::QtAdvanceProvider();
    plat::TScreenProviderScope screen{qt};
    TSectionList doc{nullptr, nullptr};
    zel_test::Paragraphs text;
    QImage image{ImageWidth, ImageHeight, QImage::Format_RGB32};
    std::unique_ptr<plat::TCanvas> canvas;

    TablePage()
    {
        doc.SetBackgroundColor(plat::clWhite);
        image.fill(Qt::white);
        canvas = plat::CreateImageCanvas(image, qt);
    }

    // A table in its block, at the end of the document; the same attributes go to both, as the tree builder
    // hands them.
    TDocTable& AddTable(const std::vector<Attr>& attrs)
    {
        auto list = MakeAttributes(attrs);
        auto table = std::make_unique<TDocTable>(&doc, nullptr, nullptr, list.get());
        TDocTable& t = *table;
        TProperties style;
        style.ElementTag = "table";
        doc.AddSection(std::make_unique<TTableBlock>(&doc, style, &doc, std::move(table), list.get(), 1));
        return t;
    }
    TCellList& AddRow(TDocTable& table)
    {
        table.Rows.Add(std::make_unique<TCellList>(MakeAttributes({}).get(), nullptr));
        return *table.Rows.Last();
    }
    // A cell holding one paragraph of words in the style of decls.
    TCellObj& AddCell(TCellList& row, const std::vector<Attr>& attrs, const std::string& words,
                      std::initializer_list<std::pair<const char*, const char*>> decls)
    {
        TProperties style;
        auto cell = std::make_unique<TCellObj>(&doc, &style, MakeAttributes(attrs).get(), AlignKind{0});
        auto paragraph = text.Start(doc, decls);
        text.Put(*paragraph, words);
        paragraph->FinishText();
        cell->Cell->AddSection(std::move(paragraph));
        TCellObj& added = *cell;
        row.AddCell(std::move(cell));
        return added;
    }

    void LayOutAndPaint()
    {
        int32_t maxWidth = 0, curs = 0;
        doc.LayOut(canvas.get(), 0, ImageWidth, ImageHeight, maxWidth, curs);
        doc.Paint(canvas.get(), {0, 0, ImageWidth, ImageHeight}, ImageWidth, 0, 0, 0, 0);
    }

    QRgb At(int x, int y) const { return image.pixel(x, y); }
};

struct Placed
{
    TDocTable* table;
    int row, column;
};

// A cell's box on the page: window X from the rows' X and the widths before it, Y from its row.
plat::TRect CellBox(const Placed& p)
{
    const TDocTable& t = *p.table;
    int32_t x = t.RowsX;
    for (int i = 0; i < p.column; ++i)
        x += t.Widths[i];
    int32_t y = t.RowsY;
    for (int j = 0; j < p.row; ++j)
        y += t.Rows[j]->RowHeight;
    const TCellObj& cell = *t.Rows[p.row]->Items(p.column);
    const int32_t s = t.CellSpacing;
    return {x + s, y + s, x + cell.CellWidth, y + cell.CellHeight};
}

TEST(TablePng, PostAndThreadTablesLookAsTheForumWrote)
{
    TablePage page;
    // The post page's table: the table colour between the cells, a title bar, an info line, the text.
    TDocTable& post = page.AddTable({{WidthSy, 100, "100%"},
                                     {BorderSy, 0, "0"},
                                     {CellSpacingSy, 1, "1"},
                                     {CellPaddingSy, 3, "3"},
                                     {BgColorSy, 0, "#6F8FB0"}});
    page.AddCell(page.AddRow(post), {{BgColorSy, 0, "#6F8FB0"}}, "Frage: Gartenteich",
                 {{"color", "#FFFFFF"}, {"font-weight", "bold"}});
    page.AddCell(page.AddRow(post), {{BgColorSy, 0, "#F0F0F0"}},
                 "Beitrag 7, geschrieben von Sabine am 12. Mai 2004 um 14:05:33 Uhr",
                 {{"color", "#000000"}, {"font-weight", "normal"}});
    page.AddCell(page.AddRow(post), {{BgColorSy, 0, "#FFFFFF"}},
                 "ich habe seit gestern das problem dass die anlage nicht mehr richtig l\xe4uft und wei\xdf nicht "
                 "weiter vielleicht kann mir jemand von euch einen tipp geben wir haben schon alles versucht",
                 {{"color", "#000000"}, {"font-weight", "normal"}});

    // A thread list: BORDER=1 with no spacing, a heading row and two threads.
    TDocTable& thread =
        page.AddTable({{WidthSy, 100, "100%"}, {BorderSy, 1, "1"}, {CellSpacingSy, 0, "0"}, {CellPaddingSy, 2, "2"}});
    const std::vector<std::vector<std::string>> threads = {
        {"Thema", "Autor", "Datum"},
        {"Hilfe! Kaminofen", "J\xfcrgen", "3. M\xe4rz 2004 um 09:12:40 Uhr"},
        {"Kaufberatung: Fahrrad", "Ren\xe9", "27. Juni 2004 um 21:03:05 Uhr"},
    };
    for (size_t r = 0; r < threads.size(); ++r) {
        TCellList& row = page.AddRow(thread);
        for (const std::string& words : threads[r])
            page.AddCell(row, {}, words, {{"color", "#000000"}, {"font-weight", r == 0 ? "bold" : "normal"}});
    }

    page.LayOutAndPaint();
    const std::filesystem::path png = testing_support::FreshTempDir() / "tables.png";
    ASSERT_TRUE(page.image.save(QString::fromStdString(png.string()), "PNG"));
    ASSERT_EQ(post.ColumnCount, 1);
    ASSERT_EQ(thread.ColumnCount, 3);
    ASSERT_GT(post.Rows[2]->RowHeight, post.Rows[1]->RowHeight) << "the post's text takes several lines";

    const QRgb tableBlue = qRgb(0x6F, 0x8F, 0xB0), info = qRgb(0xF0, 0xF0, 0xF0), white = qRgb(255, 255, 255);
    const QRgb shadow = Rgb(plat::GetSysColor(plat::COLOR_BTNSHADOW)), silver = Rgb(plat::clSilver);

    // Cell backgrounds, and the table's colour in the one-pixel spacing around and between them.
    const plat::TRect title = CellBox({&post, 0, 0}), infoBox = CellBox({&post, 1, 0}), body = CellBox({&post, 2, 0});
    EXPECT_EQ(page.At(infoBox.Right - 2, infoBox.Top + 1), info);
    EXPECT_EQ(page.At(body.Right - 2, body.Bottom - 2), white);
    EXPECT_EQ(page.At(title.Right - 2, title.Top + 1), tableBlue);
    EXPECT_EQ(page.At(infoBox.Left + 5, infoBox.Top - 1), tableBlue) << "between title and info";
    EXPECT_EQ(page.At(body.Left + 5, body.Top - 1), tableBlue) << "between info and text";
    EXPECT_EQ(page.At(body.Left - 1, body.Top + 5), tableBlue) << "left of the text";
    EXPECT_EQ(page.At(body.Right, body.Top + 5), tableBlue) << "right of the text";

    // The thread table's raised frame: light at the left, dark at the right; each cell sunken inside it.
    const int32_t frameTop = thread.RowsY, frameBottom = CellBox({&thread, 2, 0}).Bottom;
    const int32_t midY = (frameTop + frameBottom) / 2;
    EXPECT_EQ(page.At(thread.RowsX, midY), silver);
    EXPECT_EQ(page.At(thread.RowsX + thread.TableWidth - 1, midY), shadow);
    // With no spacing a cell's frame lies just outside its box on the left and on its right edge; the next
    // cell's dark line goes down beside it.
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const plat::TRect box = CellBox({&thread, 1, column});
        const int y = (box.Top + box.Bottom) / 2;
        if (column > 0) {
            EXPECT_EQ(page.At(box.Left - 1, y), shadow) << "a sunken cell is dark at its left";
        }
        if (column < 2) {
            EXPECT_EQ(page.At(box.Right, y), silver) << "and light at its right";
        }
        EXPECT_EQ(page.At(box.Left + 1, box.Top - 1), shadow) << "and at its top";
    }

    // Every cell's text is inked, and only inside its own cell's padding box.
    std::vector<Placed> cells = {{&post, 0, 0}, {&post, 1, 0}, {&post, 2, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cells.push_back({&thread, r, c});
    for (const Placed& p : cells) {
        SCOPED_TRACE(std::to_string(p.row) + "," + std::to_string(p.column));
        const TCellObj& cell = *p.table->Rows[p.row]->Items(p.column);
        const plat::TRect box = CellBox(p);
        const QRgb ground = cell.Cell->HasBackground ? Rgb(cell.Cell->BackgroundColor) : white;
        const auto& section = static_cast<const TSection&>(*(*cell.Cell)[0]);
        int inked = 0, stray = 0;
        for (int y = box.Top + 2; y < box.Bottom - 2; ++y)
            for (int x = box.Left + 2; x < box.Right - 2; ++x) {
                if (page.At(x, y) == ground)
                    continue;
                ++inked;
                bool inLine = false;
                for (int i = 0; i < section.Lines->Count(); ++i) {
                    const LineRec& line = *section.Lines->Items(i);
                    inLine = inLine || (x >= line.LeftX && x < line.LeftX + line.LineWidth + 2 && y >= line.TopY &&
                                        y < line.TopY + line.TextHeight);
                }
                stray += inLine ? 0 : 1;
            }
        EXPECT_GT(inked, 20);
        EXPECT_EQ(stray, 0);
    }
}

} // namespace
