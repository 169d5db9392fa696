// Opening a page as the viewer does: the HTML parsed into a document, laid out at 800 pixels and its first
// 800 by 600 screen painted with the Qt fonts, for a forum index of 10,000 thread rows and a 2 MB post. Beside it,
// in turn in the same run, the lexer reading the same bytes and Qt's rich-text engine doing the same work on them.
#include "bench_support.h"
#include "html/doc/section_list.h"
#include "html/parser/doc_dump.h"
#include "html/parser/lexer.h"
#include "html/parser/tree_builder.h"
#include "long_post.h"
#include "platform/gui/qt_canvas.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <random>
#include <string>

namespace {

constexpr int32_t Width = 800, Height = 600;

// make_forum.py's index page with rows thread rows, its texts in Windows-1252 as the tool writes them.
std::string IndexPage(int rows)
{
    static constexpr std::array<const char*, 16> Names = {
        "J\xFCrgen", "Bj\xF6rn", "M\xFCller", "Andrea", "Klaus-Dieter", "Sabine", "G\xFCnter", "Heike",
        "R\xFC" "diger", "Stefan", "Ute", "Fr\xE4nzi", "Wolfgang", "Petra", "Ren\xE9", "Dagmar"};
    static constexpr std::array<const char*, 13> Topics = {
        "Heizung", "Gartenteich", "Modellbahn", "Fahrrad", "Rasenm\xE4her", "Dachboden", "Kaminofen",
        "Waschmaschine", "Bohrmaschine", "Gew\xE4" "chshaus", "Wintergarten", "Regenrinne", "Holzofen"};
    static constexpr std::array<const char*, 7> Questions = {
        "Frage:", "Probleme:", "Erfahrungen?", "Suche Tipps:", "Wer kennt sich aus?", "Kaufberatung:", "Hilfe!"};
    static constexpr std::array<const char*, 12> Months = {"Januar", "Februar", "M\xE4rz",    "April",
                                                           "Mai",    "Juni",    "Juli",      "August",
                                                           "September", "Oktober", "November", "Dezember"};
    std::mt19937 rng(2004);
    const auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };

    std::string page = "<html>\n<head>\n<title>Heimwerker-Forum</title>\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">\n</head>\n"
                       "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000CC\" vlink=\"#663399\">\n"
                       "<a name=\"oben\"></a>\n"
                       "<img src=\"img/top.gif\" width=\"120\" height=\"40\" alt=\"Forum\" border=\"0\">\n"
                       "<h1>Willkommen im Heimwerker-Forum</h1>\n"
                       "<p>Fragen und Antworten rund um Haus und Garten. Bitte h\xF6" "flich bleiben!</p>\n"
                       "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                       "<tr><th>Thema</th><th>Autor</th><th>Datum</th></tr>\n";
    page.reserve(static_cast<size_t>(rows) * 160);
    for (int r = 0; r < rows; ++r) {
        page += "<tr><td><a href=\"messages/";
        page += std::to_string(pick(1, 200000));
        page += ".htm\">";
        page += Questions[static_cast<size_t>(pick(0, Questions.size() - 1))];
        page += ' ';
        page += Topics[static_cast<size_t>(pick(0, Topics.size() - 1))];
        page += "</a></td><td>";
        page += Names[static_cast<size_t>(pick(0, Names.size() - 1))];
        page += "</td><td>";
        page += std::to_string(pick(1, 28)) + ". " + Months[static_cast<size_t>(pick(0, Months.size() - 1))] +
                " 2004 um " + two(pick(0, 23)) + ":" + two(pick(0, 59)) + ":" + two(pick(0, 59)) + " Uhr";
        page += "</td></tr>\n";
    }
    page += "</table>\n<p>Kontakt: <a href=\"mailto:admin@example.de\">Forumsleitung</a> | "
            "<a href=\"http://www.example.com/\">Startseite</a></p>\n</body>\n</html>\n";
    return page;
}

std::string Page(int64_t which)
{
    if (which == 0)
        return IndexPage(10000);
    std::string page;
    long_post::LongPost(2 << 20, page);
    return page;
}

// Reports "ours_us", "lexer_us", "qt_us", the ratios of ours over each ("ratio_lexer", "ratio_qt"; below 1 means
// ours is faster) and "MB_per_s" from ours. Both sides lay out the whole page (Qt would otherwise lay out only
// as far as the painted screen reaches) and report its height.
void ParseLayOutPaint(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    const std::string page = Page(state.range(0));
    QImage image(Width, Height, QImage::Format_RGB32);
    auto canvas = plat::CreateImageCanvas(image);
    const plat::TRect screen{0, 0, Width, Height};
    html::THtmlParser parser;
    html::THtmlLexer lexer;
    int32_t oursHeight = 0;
    double qtHeight = 0;

    const auto ours = [&] {
        image.fill(Qt::white);
        auto document = html::ParseDocument(parser, page);
        int32_t maxWidth = 0, curs = 0;
        oursHeight = document->LayOut(canvas.get(), 0, Width, Height, maxWidth, curs);
        benchmark::DoNotOptimize(document->Paint(canvas.get(), screen, Width, 0, 0, 0, 0));
    };
    const auto lex = [&] { benchmark::DoNotOptimize(bench_support::LexPage(lexer, page)); };
    const auto qt = [&] {
        image.fill(Qt::white);
        QTextDocument document;
        document.setHtml(QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size())));
        document.setTextWidth(Width);
        qtHeight = document.size().height();
        QPainter painter(&image);
        document.drawContents(&painter, QRectF(0, 0, Width, Height));
    };
    bench_support::MediansInTurn(state, {{"ours", ours}, {"lexer", lex}, {"qt", qt}}, 1);

    // Where our time goes, from one more call split into its steps (freeing the document is the last).
    using Clock = std::chrono::steady_clock;
    const auto us = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    {
        const auto t0 = Clock::now();
        auto document = html::ParseDocument(parser, page);
        const auto t1 = Clock::now();
        int32_t maxWidth = 0, curs = 0;
        document->LayOut(canvas.get(), 0, Width, Height, maxWidth, curs);
        const auto t2 = Clock::now();
        document->Paint(canvas.get(), screen, Width, 0, 0, 0, 0);
        const auto t3 = Clock::now();
        document.reset();
        const auto t4 = Clock::now();
        state.counters["parse_us"] = us(t0, t1);
        state.counters["layout_us"] = us(t1, t2);
        state.counters["paint_us"] = us(t2, t3);
        state.counters["free_us"] = us(t3, t4);
    }

    state.SetLabel(state.range(0) == 0 ? "index, 10000 rows" : "post, 2 MB");
    const double oursUs = state.counters["ours_us"];
    state.counters["MB_per_s"] = oursUs > 0 ? static_cast<double>(page.size()) / (1 << 20) / (oursUs * 1e-6) : 0;
    state.counters["height_px"] = oursHeight;
    state.counters["qt_height_px"] = qtHeight;
}
BENCHMARK(ParseLayOutPaint)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
