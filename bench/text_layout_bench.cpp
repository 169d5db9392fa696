// Laying out one very long post: paragraphs of sentences with bold names and links, as the forum's post pages
// hold them, broken into lines at two window widths with the Qt fonts. Beside it in the same run the lexer reads
// the same page as HTML, the step before layout whose cost per byte is known.
#include "bench_support.h"
#include "html/doc/document_state.h"
#include "html/doc/font_runs.h"
#include "html/layout/cell.h"
#include "html/layout/text_section.h"
#include "html/parser/lexer.h"
#include "html/parser/symbols.h"
#include "html/style/style_list.h"
#include "html/style/style_props.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"
#include "platform/gui/screen_metrics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const Words[] = {"die",        "waschmaschine", "pumpt",   "nicht",   "mehr",      "ab",
                             "und",        "zeigt",         "einen",   "fehler",  "an",        "ich",
                             "habe",       "schon",         "das",     "sieb",    "gereinigt", "aber",
                             "es",         "hilft",         "leider",  "danke",   "f\xFCr",    "schnelle",
                             "antwort",    "geholfen",      "\xFC" "brigens", "funktioniert", "jetzt",
                             "wieder",     "einwandfrei",   "man",     "sollte",  "vorher",    "stecker",
                             "ziehen",     "dichtung",      "pr\xFC" "fen", "meiner", "meinung", "nach",
                             "lohnt",      "sich",          "reparatur", "lieber", "gleich",   "neu",
                             "kaufen"};
const char* const Names[] = {"Gartenfreund", "Heimwerker_77", "Sabine", "Klaus M.", "Oma Erna", "Bastler"};

// One piece of a paragraph: plain text, a bold name, or a link.
struct Piece
{
    enum Kind { Text, Bold, Link } Kind;
    std::string Chars;
    std::string Url;
};
using Paragraph = std::vector<Piece>;

// Paragraphs of one to four sentences of six to sixteen words; some name an author in bold, some link to the post
// they answer, until the page holds about `bytes` bytes of HTML.
std::vector<Paragraph> LongPost(size_t bytes, std::string& html)
{
    std::mt19937 rng(2004);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    html = "<html>\n<head>\n<title>Re: Waschmaschine</title>\n</head>\n<body bgcolor=\"#FFFFFF\">\n";
    std::vector<Paragraph> post;
    while (html.size() < bytes) {
        Paragraph p;
        std::string text;
        for (int s = pick(1, 4); s > 0; --s) {
            const int words = pick(6, 16);
            for (int w = 0; w < words; ++w) {
                std::string word = Words[pick(0, std::size(Words) - 1)];
                if (w == 0)
                    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
                text += word;
                text += w + 1 < words ? " " : ". ";
            }
        }
        html += "<p>";
        if (pick(0, 2) == 0) {
            p.push_back({Piece::Text, "Geschrieben von ", {}});
            p.push_back({Piece::Bold, Names[pick(0, std::size(Names) - 1)], {}});
            p.push_back({Piece::Text, ": ", {}});
            html += "Geschrieben von <b>" + p[1].Chars + "</b>: ";
        }
        p.push_back({Piece::Text, text, {}});
        html += text;
        if (pick(0, 3) == 0) {
            const std::string url = "messages/" + std::to_string(pick(1, 39999)) + ".htm";
            p.push_back({Piece::Text, "Als Antwort auf: ", {}});
            p.push_back({Piece::Link, "Re: Waschmaschine pumpt nicht ab", url});
            html += "Als Antwort auf: <a href=\"" + url + "\">Re: Waschmaschine pumpt nicht ab</a>";
        }
        html += "</p>\n";
        post.push_back(std::move(p));
    }
    html += "</body>\n</html>\n";
    return post;
}

// A document holding the post as one cell of paragraphs, built through the section interface as the tree builder
// will build it.
struct PostDocument
{
    html::TDocState doc;
    html::TStyleList styles{&doc};
    html::TPropStack stack;
    html::TCell cell{&doc};

    explicit PostDocument(const std::vector<Paragraph>& post)
    {
        doc.LinkFontList = std::make_unique<html::TPointerList<html::TFontObj>>();
        styles.LoadDefaults("Times New Roman", "Courier New", 12, 0, 0xCC0000, 0x993366, 0x0000FF, true, 0, 8, 10);
        auto root = std::make_unique<html::TProperties>();
        root->InitFromDefault(*styles.DefaultRule);
        stack.Add(std::move(root));
        html::TProperties& paragraph = Push("p", "");
        html::TProperties& bold = Push("b", "");
        html::TProperties& link = Push("a", "link");
        int32_t source = 0;
        for (const Paragraph& p : post) {
            auto section = std::make_unique<html::TSection>(&doc, nullptr, paragraph, nullptr, &cell, false);
            for (const Piece& piece : p) {
                if (piece.Kind == Piece::Bold)
                    section->StartFontRun(bold);
                if (piece.Kind == Piece::Link) {
                    html::TUrlTarget target;
                    target.SetLink(piece.Url, "");
                    section->StartLinkRun(html::HrefSy, doc, target, link);
                }
                html::TokenObj token;
                for (char c : piece.Chars)
                    token.Append(c, source++);
                section->PutToken(token);
                if (piece.Kind == Piece::Bold)
                    section->StartFontRun(paragraph);
                if (piece.Kind == Piece::Link)
                    section->StartLinkRun(html::AEndSy, doc, html::TUrlTarget(), paragraph);
            }
            cell.AddSection(std::move(section));
        }
    }

    // Each element a child of the paragraph level, as inline elements inside a P are.
    html::TProperties& Push(const char* tag, const char* pseudo)
    {
        auto level = std::make_unique<html::TProperties>();
        html::TProperties& l = *level;
        stack.Add(std::move(level));
        const int top = stack.PropStackTop();
        l.InheritFrom(stack.LevelAt(top > 1 ? 1 : 0));
        l.Cascade(styles, stack, top, tag, "", "", pseudo, "", nullptr);
        return l;
    }
};

void LayOutLongPost(benchmark::State& state)
{
    bench_support::EnsureGuiApplication();
    const int32_t width = static_cast<int32_t>(state.range(0));
    std::string page;
    const std::vector<Paragraph> post = LongPost(2 << 20, page);
    PostDocument document(post);
    auto canvas = plat::CreateScreenCanvas();
    html::THtmlLexer lexer;
    int32_t height = 0;
    bench_support::CompareInTurn(
        state,
        [&] {
            int32_t maxWidth = 0, curs = 0;
            height = document.cell.LayOut(canvas.get(), 0, width, 0, maxWidth, curs);
            benchmark::DoNotOptimize(height);
        },
        [&] {
            lexer.Start(page);
            lexer.NextChar();
            int tokens = 0;
            for (lexer.NextToken(); lexer.CurrentSymbol != html::EofSy; lexer.NextToken())
                ++tokens;
            benchmark::DoNotOptimize(tokens);
        },
        "lexer", 1);
    // Rates of each side alone, from its own mean time per pass over the page.
    const double megabytes = static_cast<double>(page.size()) / (1 << 20);
    const double oursUs = state.counters["ours_us"], lexerUs = state.counters["lexer_us"];
    state.counters["layout_MB_per_s"] = oursUs > 0 ? megabytes / (oursUs * 1e-6) : 0;
    state.counters["lexer_MB_per_s"] = lexerUs > 0 ? megabytes / (lexerUs * 1e-6) : 0;
    state.counters["sections"] = document.cell.Count();
    state.counters["height_px"] = height;
}
BENCHMARK(LayOutLongPost)->Arg(800)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace
