// A forum thread list as one table of 10,000 rows and three columns (subject, author, date), laid out at 800
// pixels with the Qt fonts and one screen painted at its end, beside the lexer reading the same table's HTML. Each
// cell holds one paragraph as the tree builder makes it, the subject a link, as the forum's thread lists write them.
#include "bench_support.h"
#include "html/doc/document_state.h"
#include "html/layout/table.h"
#include "html/layout/text_section.h"
#include "html/parser/lexer.h"
#include "html/support/attributes.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"
#include "long_post.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/screen_metrics.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Both the section tree and the HTML text are built with this count, so layout and lexer work on
// the same table.
constexpr int Rows = 10000;

// The forum's words, in the archive's code page.
constexpr std::array<const char*, 7> Questions = {
    "Frage:", "Probleme:", "Erfahrungen?", "Suche Tipps:", "Wer kennt sich aus?", "Kaufberatung:", "Hilfe!"};
// One literal is split after \xe4 because the c that follows would be read as a further hex digit.
// The same goes for the d after \xfc in the names below.
constexpr std::array<const char*, 13> Topics = {"Heizung",
                                                "Gartenteich",
                                                "Modellbahn",
                                                "Fahrrad",
                                                "Rasenm\xe4her",
                                                "Dachboden",
                                                "Kaminofen",
                                                "Waschmaschine",
                                                "Bohrmaschine",
                                                "Gew\xe4"
                                                "chshaus",
                                                "Wintergarten",
                                                "Regenrinne",
                                                "Holzofen"};
constexpr std::array<const char*, 16> Names = {"J\xfcrgen",
                                               "Bj\xf6rn",
                                               "M\xfcller",
                                               "Andrea",
                                               "Klaus-Dieter",
                                               "Sabine",
                                               "G\xfcnter",
                                               "Heike",
                                               "R\xfc"
                                               "diger",
                                               "Stefan",
                                               "Ute",
                                               "Fr\xe4nzi",
                                               "Wolfgang",
                                               "Petra",
                                               "Ren\xe9",
                                               "Dagmar"};
constexpr std::array<const char*, 12> Months = {"Januar", "Februar", "M\xe4rz",   "April",   "Mai",      "Juni",
                                                "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

struct ThreadRow
{
    std::string Url, Subject, Author, Date;
};

// The row depends on nothing but r, so the tree and the HTML get equal texts without sharing any
// data. Row 100 links to messages/101.htm with the subject "Erfahrungen? Gartenteich", the author
// "Klaus-Dieter" and the date "17. April 2004 um 04:20:40 Uhr".
ThreadRow RowOf(int r)
{
    ThreadRow row;
    row.Url = "messages/" + std::to_string(r + 1) + ".htm";
    // The topic moves on only after all seven questions have had their turn, so a subject repeats
    // after 7 times 13, that is 91 rows.
    row.Subject = std::string(Questions[r % Questions.size()]) + " " + Topics[(r / 7) % Topics.size()];
    row.Author = Names[(r * 5) % Names.size()];
    // The longest date, with a two-digit day in September, takes 34 characters and the closing
    // zero.
    char date[64];
    std::snprintf(date, sizeof date, "%d. %s 2004 um %02d:%02d:%02d Uhr", r % 28 + 1, Months[(r / 28) % 12],
                  (r * 7) % 24, (r * 11) % 60, (r * 13) % 60);
    row.Date = date;
    return row;
}

// The order of the members matters: style and root take the address of doc, so doc comes first and
// is destroyed last. The constructor of style also sets the document's list of link fonts before
// any link run starts.
struct ThreadTable
{
    html::TDocState doc;
    long_post::DocumentStyles style{doc};
    html::TCell root{&doc};
    // Points into the section that root owns, so it must not be deleted here.
    html::TDocTable* table = nullptr;
    int32_t source = 0;

    ThreadTable()
    {
        // The cell's level is pushed first to become the parent of the link's level. In the other
        // order the cell text would inherit from the link.
        html::TProperties& td = style.Push("td", "");
        html::TProperties& link = style.Push("a", "link");

        html::TAttributeList attrs;
        // These four attributes repeat the table tag in ThreadTableHtml; change both together, or
        // the two sides no longer measure the same table.
        attrs.Add(std::make_unique<html::TAttribute>(html::WidthSy, 100, "100%"));
        attrs.Add(std::make_unique<html::TAttribute>(html::BorderSy, 1, "1"));
        attrs.Add(std::make_unique<html::TAttribute>(html::CellSpacingSy, 0, "0"));
        attrs.Add(std::make_unique<html::TAttribute>(html::CellPaddingSy, 2, "2"));
        auto t = std::make_unique<html::TDocTable>(&doc, &root, nullptr, &attrs);
        // The plain pointer is taken before the move, as the rows are added only after root has
        // received the table.
        table = t.get();
        root.AddSection(std::move(t));
        html::TAttributeList none;
        for (int r = 0; r < Rows; ++r) {
            const ThreadRow data = RowOf(r);
            auto row = std::make_unique<html::TCellList>(&none, nullptr);
            for (int column = 0; column < 3; ++column) {
                html::TProperties cellStyle;
                auto cell = std::make_unique<html::TCellObj>(&doc, &cellStyle, &none, html::AlignKind{0});
                // The paragraph is given the inner cell it will be added to, so the cell object
                // has to exist first.
                auto paragraph = std::make_unique<html::TSection>(&doc, nullptr, td, nullptr, cell->Cell.get(), false);
                if (column == 0) {
                    html::TUrlTarget target;
                    target.SetLink(data.Url, "");
                    paragraph->StartLinkRun(html::HrefSy, doc, target, link);
                    Put(*paragraph, data.Subject);
                    // Returns to the cell's level with an empty target, which closes the link at
                    // the end of the subject.
                    paragraph->StartLinkRun(html::AEndSy, doc, html::TUrlTarget(), td);
                } else
                    Put(*paragraph, column == 1 ? data.Author : data.Date);
                // Comes after the last token and run change of the paragraph, before the cell
                // takes it over and leaves the pointer empty.
                paragraph->FinishText();
                cell->Cell->AddSection(std::move(paragraph));
                row->AddCell(std::move(cell));
            }
            table->Rows.Add(std::move(row));
        }
    }

    // Can be called again and again on the same tree, since the offset and both counters are set
    // anew each time. Layout measures on canvas, while painting goes to the bitmap's own canvas.
    int32_t LayOutAndPaintEnd(plat::TCanvas& canvas, plat::TBitmap& screen)
    {
        int32_t maxWidth = 0, curs = 0;
        // The call before left the offset at the end of the table, so it goes back to the top
        // before layout.
        doc.YOff = 0;
        const int32_t height = root.LayOut(&canvas, 0, 800, 0, maxWidth, curs);
        // Scrolls so that the last screenful shows: a height of 250,000 with a 600 pixel screen
        // gives an offset of 249,400.
        doc.YOff = height - screen.Height();
        root.Paint(&screen.Canvas(), {0, 0, screen.Width(), screen.Height()}, 6000, 0, 0, 0, 0);
        return height;
    }

private:
    // Puts the whole text in as one token. The source index runs on through all cells in the order
    // they are built, so every character of the table has its own.
    void Put(html::TSection& section, const std::string& text)
    {
        html::TokenObj token;
        for (char c : text)
            token.Append(c, source++);
        section.PutToken(token);
    }
};

// The counterpart of ThreadTable as text, with the rows and columns in the same order.
std::string ThreadTableHtml()
{
    std::string html = "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
    for (int r = 0; r < Rows; ++r) {
        const ThreadRow row = RowOf(r);
        html += "<tr><td><a href=\"" + row.Url + "\">" + row.Subject + "</a></td><td>" + row.Author + "</td><td>" +
                row.Date + "</td></tr>\n";
    }
    return html + "</table>\n";
}

// "ratio" is the layout's time over the lexer's (below 1 means faster).
void LayOutThreadTable(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    // Building the tree and the HTML happens once, ahead of the comparison, so neither counts
    // towards the times. The application object is ensured first because the canvas and bitmap
    // below are made with the platform's screen.
    ThreadTable table;
    auto canvas = plat::CreateScreenCanvas();
    plat::TBitmap screen(800, 600);
    const std::string page = ThreadTableHtml();
    html::THtmlLexer lexer;
    bench_support::CompareInTurn(
        state, [&] { benchmark::DoNotOptimize(table.LayOutAndPaintEnd(*canvas, screen)); },
        [&] { benchmark::DoNotOptimize(bench_support::LexPage(lexer, page)); }, "lexer", 3);
}
BENCHMARK(LayOutThreadTable)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
